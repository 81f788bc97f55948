/*
 * Packs named byte strings into a cabinet file and unpacks one into memory, through gcab and GIO.
 * Writing puts all the files into one compressed folder and then streams the cabinet to disk.
 * Reading goes in a fixed order: the raw file within a size limit, the cabinet's headers, the
 * totals they declare, the extraction, and a comparison of each file's length with its declared
 * size. The two directions share no state, and a failure gives a reason through Tell and no
 * partial result.
 */
#include "devicesetup/packages/cabinet.h"

#include <gio/gio.h>
#include <libgcab.h>

#include <memory>

#include "platform/binary_file.h"

namespace sirwand::devicesetup {
namespace {

template <typename T>
struct GObjectUnref {
  void operator()(T* object) const {
    if (object != nullptr) g_object_unref(object);
  }
};
template <typename T>
using GPtr = std::unique_ptr<T, GObjectUnref<T>>;

struct ErrorFree {
  void operator()(GError* error) const {
    if (error != nullptr) g_error_free(error);
  }
};

// The cause's message is copied into *error, so the GError may be freed right afterwards. A null
// `error` drops the reason.
void Tell(std::string* error, const std::string& why, GError* cause = nullptr) {
  if (error != nullptr) *error = cause != nullptr ? why + ": " + cause->message : why;
}

}  // namespace

bool WriteCabinet(const std::filesystem::path& path, const std::vector<CabinetFile>& files, std::string* error) {
  GPtr<GCabCabinet> cabinet(gcab_cabinet_new());
  GCabFolder* folder = gcab_folder_new(GCAB_COMPRESSION_MSZIP);
  GError* raw = nullptr;
  for (const CabinetFile& file : files) {
    // g_bytes_new copies the data. The local references to bytes and entry are dropped within the
    // loop, and the folder keeps its own.
    GBytes* bytes = g_bytes_new(file.bytes.data(), file.bytes.size());
    GPtr<GCabFile> entry(gcab_file_new_with_bytes(file.name.c_str(), bytes));
    g_bytes_unref(bytes);
    if (!gcab_folder_add_file(folder, entry.get(), FALSE, nullptr, &raw)) {
      // Takes the GError over before its message is read, so it is freed on return.
      std::unique_ptr<GError, ErrorFree> owned(raw);
      g_object_unref(folder);
      Tell(error, "cannot add " + file.name, raw);
      return false;
    }
  }
  const bool added = gcab_cabinet_add_folder(cabinet.get(), folder, &raw);
  g_object_unref(folder);
  if (!added) {
    std::unique_ptr<GError, ErrorFree> owned(raw);
    Tell(error, "cannot make the cabinet", raw);
    return false;
  }
  GPtr<GFile> out(g_file_new_for_path(path.c_str()));
  // The file is replaced through GIO without an etag check or a backup copy.
  GPtr<GFileOutputStream> stream(
      g_file_replace(out.get(), nullptr, FALSE, G_FILE_CREATE_NONE, nullptr, &raw));
  if (!stream) {
    std::unique_ptr<GError, ErrorFree> owned(raw);
    Tell(error, "cannot write " + path.string(), raw);
    return false;
  }
  // Closing is part of the write, because errors can first show up there. The || skips the close
  // after a failed write, so raw is set once at most.
  if (!gcab_cabinet_write_simple(cabinet.get(), G_OUTPUT_STREAM(stream.get()), nullptr, nullptr, nullptr, &raw) ||
      !g_output_stream_close(G_OUTPUT_STREAM(stream.get()), nullptr, &raw)) {
    std::unique_ptr<GError, ErrorFree> owned(raw);
    Tell(error, "cannot write " + path.string(), raw);
    return false;
  }
  return true;
}

std::optional<std::vector<CabinetFile>> ReadCabinet(const std::filesystem::path& path, std::string* error) {
  std::vector<uint8_t> whole;
  std::string why;
  if (!platform::ReadWholeFile(path, whole, &why, kMaxCabinetBytes)) {
    Tell(error, "cannot read the package: " + why);
    return std::nullopt;
  }
  GBytes* bytes = g_bytes_new(whole.data(), whole.size());
  GPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
  g_bytes_unref(bytes);
  GPtr<GCabCabinet> cabinet(gcab_cabinet_new());
  GError* raw = nullptr;
  if (!gcab_cabinet_load(cabinet.get(), stream.get(), nullptr, &raw)) {
    std::unique_ptr<GError, ErrorFree> owned(raw);
    Tell(error, "the package is no cabinet or is damaged", raw);
    return std::nullopt;
  }
  // The sizes the cabinet declares, before anything is unpacked.
  GPtrArray* folders = gcab_cabinet_get_folders(cabinet.get());
  // The declared sizes are 32-bit, so this 64-bit sum over a limited file cannot wrap.
  uint64_t declared = 0;
  size_t count = 0;
  for (guint i = 0; i < folders->len; ++i) {
    GSList* files = gcab_folder_get_files(GCAB_FOLDER(g_ptr_array_index(folders, i)));
    for (GSList* item = files; item != nullptr; item = item->next) {
      declared += gcab_file_get_size(GCAB_FILE(item->data));
      ++count;
    }
    // Frees the list only; the file objects still belong to the folder.
    g_slist_free(files);
  }
  // Must come before the extraction: a small cabinet can declare far more than it occupies. 4096
  // files pass, 4097 are refused.
  if (declared > kMaxUnpackedBytes || count > kMaxCabinetFiles) {
    Tell(error, "the package holds more than a device package may");
    return std::nullopt;
  }
  // Without a target path gcab unpacks into memory, where gcab_file_get_bytes finds the content
  // below.
  if (!gcab_cabinet_extract(cabinet.get(), nullptr, nullptr, nullptr, nullptr, nullptr, &raw)) {
    std::unique_ptr<GError, ErrorFree> owned(raw);
    Tell(error, "the package is damaged", raw);
    return std::nullopt;
  }
  std::vector<CabinetFile> result;
  for (guint i = 0; i < folders->len; ++i) {
    GSList* files = gcab_folder_get_files(GCAB_FOLDER(g_ptr_array_index(folders, i)));
    for (GSList* item = files; item != nullptr; item = item->next) {
      GCabFile* file = GCAB_FILE(item->data);
      GBytes* content = gcab_file_get_bytes(file);
      CabinetFile unpacked;
      unpacked.name = gcab_file_get_name(file);
      if (content != nullptr) {
        gsize size = 0;
        const auto* data = static_cast<const char*>(g_bytes_get_data(content, &size));
        // An empty GBytes may return a null pointer, which assign must not be given.
        unpacked.bytes.assign(data == nullptr ? "" : data, data == nullptr ? 0 : size);
      }
      // With 100 bytes declared and 60 unpacked, the whole package is refused. Missing content
      // counts as 0 bytes, so it passes only for a file declared empty.
      if (unpacked.bytes.size() != gcab_file_get_size(file)) {
        g_slist_free(files);
        Tell(error, "the package is cut short: " + unpacked.name);
        return std::nullopt;
      }
      result.push_back(std::move(unpacked));
    }
    g_slist_free(files);
  }
  return result;
}

}  // namespace sirwand::devicesetup
