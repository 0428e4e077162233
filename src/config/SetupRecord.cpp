/*
 * Turns a SetupConfig into the fixed 203-byte setup record and back, both directions using the
 * same offsets. DecodeSetupRecord fills missing bytes with zeros, and DecodeSetupPrefix builds on
 * it, taking over just the fields that the bytes really cover.
 */
#include "config/SetupRecord.h"

#include <algorithm>
#include <cstdint>

#include "dos/LengthPrefixed.h"

namespace kestrel {
namespace {

void PutString(std::string& bytes, std::size_t at, const std::string& s) {
  PutLengthPrefixed(bytes, at, kSetupStringRoom, s);
}

std::string GetString(const std::string& record, std::size_t at) {
  return GetLengthPrefixed(record, at, kSetupStringRoom);
}

}  // namespace

std::string EncodeSetupRecord(const SetupConfig& setup) {
  std::string bytes(kSetupRecordSize, '\0');
  PutString(bytes, kSetupQuickBbsDirectoryAt, setup.quickBbsDirectory);
  PutString(bytes, kSetupAsciiEditorAt, setup.asciiEditor);
  PutString(bytes, kSetupAnsiEditorAt, setup.ansiEditor);
  bytes[kSetupDirectVideoAt] = setup.directVideo;
  bytes[kSetupFlagsEditModeAt] = setup.flagsEditModeDefault;
  return bytes;
}

SetupConfig DecodeSetupRecord(std::string_view bytes) {
  std::string record(bytes.substr(0, kSetupRecordSize));
  // Padding first keeps the fixed offsets below, up to 202, inside the string whatever the input's
  // length.
  record.resize(kSetupRecordSize, '\0');
  SetupConfig setup;
  setup.quickBbsDirectory = GetString(record, kSetupQuickBbsDirectoryAt);
  setup.asciiEditor = GetString(record, kSetupAsciiEditorAt);
  setup.ansiEditor = GetString(record, kSetupAnsiEditorAt);
  setup.directVideo = record[kSetupDirectVideoAt];
  setup.flagsEditModeDefault = record[kSetupFlagsEditModeAt];
  return setup;
}

SetupConfig DecodeSetupPrefix(std::string_view bytes) {
  const SetupConfig decoded = DecodeSetupRecord(bytes);
  SetupConfig setup;  // the defaults
  auto whole = [&](std::size_t at) {
    if (at >= bytes.size()) return false;
    // A length byte above 66 counts as 66, as in DecodeSetupRecord. In a 150-byte file the string
    // at 134 is whole with up to 15 characters (134 + 15 < 150); with 16 it falls back to the
    // default.
    const std::size_t length = std::min<std::size_t>(static_cast<std::uint8_t>(bytes[at]), kSetupStringRoom);
    return at + length < bytes.size();
  };
  if (whole(kSetupQuickBbsDirectoryAt)) setup.quickBbsDirectory = decoded.quickBbsDirectory;
  if (whole(kSetupAsciiEditorAt)) setup.asciiEditor = decoded.asciiEditor;
  if (whole(kSetupAnsiEditorAt)) setup.ansiEditor = decoded.ansiEditor;
  if (kSetupDirectVideoAt < bytes.size()) setup.directVideo = decoded.directVideo;
  if (kSetupFlagsEditModeAt < bytes.size()) setup.flagsEditModeDefault = decoded.flagsEditModeDefault;
  return setup;
}

}  // namespace kestrel
