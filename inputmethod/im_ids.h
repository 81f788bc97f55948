#pragma once

// The input method's identifiers and registration names.

#include "platform/com_types.h"

namespace sirwand::inputmethod {

// Class ArbIM.
inline constexpr platform::CLSID kArbImClassId{
    0x6E3A91D2u, 0x4C58u, 0x4F07u, {0x8B, 0x2E, 0xD1, 0x4C, 0x7A, 0x9F, 0x3B, 0x60}};
// Its own dual interface IArbIM (no methods beyond dispatch).
inline constexpr platform::IID kIArbImId{
    0xB7D1F3A5u, 0x2C86u, 0x4E40u, {0xA9, 0xF2, 0x18, 0xE6, 0xC5, 0xB3, 0xD0, 0x7A}};
// Its type library VLMRRCGNLib.
inline constexpr platform::GUID kTypeLibraryId{
    0x5F8B2C71u, 0xE3D4u, 0x4A69u, {0x8C, 0x0B, 0x63, 0xA9, 0xE4, 0xD2, 0xF1, 0xB7}};

inline constexpr char16_t kProgId[] = u"ZizAdez.ArbIM";
inline constexpr char16_t kVersionedProgId[] = u"ZizAdez.ArbIM.1";
inline constexpr char16_t kDisplayName[] = u"Sirwand";
inline constexpr char16_t kLibraryPath[] = u"\\Windows\\VlmrRcgn.dll";

}  // namespace sirwand::inputmethod
