#pragma once

// Files of the device by device path, with the handheld's sharing rules: an
// open says what it will do (read, write) and what it lets others do while it
// holds the file (share read, write, delete). Opens conflict across every
// device program, this one included; a library that some device program has
// loaded counts as an open for reading that shares reading only, so it can
// be neither written, deleted nor moved while loaded (ERROR_SHARING_VIOLATION).
//
// A file's creation time is the time its content was made: set when a file
// is created, kept by CopyFile and MoveFile (the host keeps no settable birth
// time, so it is the host file's modification time).

#include <cstdint>
#include <string_view>

namespace sirwand::platform {

class FileObject;
using HANDLE = FileObject*;
inline FileObject* const INVALID_HANDLE_VALUE = reinterpret_cast<FileObject*>(~uintptr_t{0});

// Access.
inline constexpr uint32_t GENERIC_READ = 0x80000000u;
inline constexpr uint32_t GENERIC_WRITE = 0x40000000u;
// Share modes.
inline constexpr uint32_t FILE_SHARE_READ = 0x1;
inline constexpr uint32_t FILE_SHARE_WRITE = 0x2;
inline constexpr uint32_t FILE_SHARE_DELETE = 0x4;
// Creation dispositions.
inline constexpr uint32_t CREATE_NEW = 1;
inline constexpr uint32_t CREATE_ALWAYS = 2;
inline constexpr uint32_t OPEN_EXISTING = 3;
inline constexpr uint32_t OPEN_ALWAYS = 4;
inline constexpr uint32_t TRUNCATE_EXISTING = 5;
// Attributes.
inline constexpr uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

// The file errors of GetLastError (beside ERROR_FILE_NOT_FOUND 2,
// ERROR_ACCESS_DENIED 5 for a path that leaves the device folder, and
// ERROR_ALREADY_EXISTS 183 of platform/window_types.h).
inline constexpr uint32_t ERROR_PATH_NOT_FOUND = 3;
inline constexpr uint32_t ERROR_WRITE_FAULT = 29;
inline constexpr uint32_t ERROR_READ_FAULT = 30;
inline constexpr uint32_t ERROR_SHARING_VIOLATION = 32;
inline constexpr uint32_t ERROR_FILE_EXISTS = 80;

// 100-nanosecond steps since 1601-01-01 UTC.
using FILETIME = uint64_t;

struct WIN32_FILE_ATTRIBUTE_DATA {
  uint32_t dwFileAttributes = 0;
  FILETIME ftCreationTime = 0;
  FILETIME ftLastWriteTime = 0;
  uint64_t nFileSize = 0;
};

// Opens or creates a file. INVALID_HANDLE_VALUE and the last error on
// failure: ERROR_SHARING_VIOLATION when an open or a loaded library of any
// device program conflicts; ERROR_FILE_NOT_FOUND for a missing file with
// OPEN_EXISTING or TRUNCATE_EXISTING; ERROR_FILE_EXISTS for an existing one
// with CREATE_NEW; ERROR_PATH_NOT_FOUND when its folder is missing;
// ERROR_ACCESS_DENIED for a path that leaves the device folder, a folder, or
// a file the host will not open. CREATE_ALWAYS and OPEN_ALWAYS on an
// existing file succeed with the last error ERROR_ALREADY_EXISTS.
HANDLE CreateFile(std::u16string_view device_path, uint32_t access, uint32_t share_mode, uint32_t disposition,
                  uint32_t attributes = FILE_ATTRIBUTE_NORMAL);
// Ends the open; false for a handle that is not open.
bool CloseHandle(HANDLE file);
// Reads or writes at the file's position; *done is the count moved.
bool ReadFile(HANDLE file, void* buffer, uint32_t size, uint32_t* done);
bool WriteFile(HANDLE file, const void* buffer, uint32_t size, uint32_t* done);

// Removes a file; ERROR_SHARING_VIOLATION while it is open without
// FILE_SHARE_DELETE or loaded as a library.
bool DeleteFile(std::u16string_view device_path);
// Copies a file's content and time onto another (replacing it unless
// fail_if_exists, ERROR_FILE_EXISTS then). The copy is written beside the
// target and then put in its place, so a failed copy leaves an existing
// target as it was.
bool CopyFile(std::u16string_view source, std::u16string_view target, bool fail_if_exists);
// Renames a file; ERROR_ALREADY_EXISTS when the target exists.
bool MoveFile(std::u16string_view source, std::u16string_view target);
// INVALID_FILE_ATTRIBUTES (and the last error) when the path names nothing.
uint32_t GetFileAttributes(std::u16string_view device_path);
bool GetFileAttributesEx(std::u16string_view device_path, WIN32_FILE_ATTRIBUTE_DATA* data);
// Sets a file's creation time (the installer keeps a package's file times).
bool SetFileCreationTime(std::u16string_view device_path, FILETIME time);
bool CreateDirectory(std::u16string_view device_path);

}  // namespace sirwand::platform
