// SetupRecord: Kestrel's setup file, KESTREL.CTL: one record of
// kSetupRecordSize bytes. Strings are a length byte and room for 66
// characters (code page 437); the two switches are one character each.
//   0 quickBbsDirectory   67 asciiEditor   134 ansiEditor
//   201 directVideo       202 flagsEditModeDefault
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "config/BbsConfig.h"

namespace kestrel {

inline constexpr std::size_t kSetupRecordSize = 203;

inline constexpr std::size_t kSetupStringWidth = 67;
inline constexpr std::size_t kSetupStringRoom = kSetupStringWidth - 1;
inline constexpr std::size_t kSetupQuickBbsDirectoryAt = 0;
inline constexpr std::size_t kSetupAsciiEditorAt = 67;
inline constexpr std::size_t kSetupAnsiEditorAt = 134;
inline constexpr std::size_t kSetupDirectVideoAt = 201;
inline constexpr std::size_t kSetupFlagsEditModeAt = 202;
static_assert(kSetupFlagsEditModeAt + 1 == kSetupRecordSize);

// The record's bytes: strings longer than 66 characters are cut, the bytes
// after a string's characters are zero.
std::string EncodeSetupRecord(const SetupConfig& setup);

// The settings in a record. A length byte beyond 66 is taken as 66. The
// caller checks that the file holds a whole record; bytes missing from a
// shorter one read as zero.
SetupConfig DecodeSetupRecord(std::string_view bytes);

// What a record cut short still holds: each field that lies whole within
// `bytes` (a string with all the characters its length byte counts), and
// the defaults for the others.
SetupConfig DecodeSetupPrefix(std::string_view bytes);

}  // namespace kestrel
