/*
 * Keeps the program settings in the global ProgramConfig and moves them to and from a binary
 * record. The record holds a magic string and a fixed settings block, and in its full form two
 * strings for the images folder and the collection file. Optional hooks let the window layer store
 * its window state and the current collection file into the configuration just before it is
 * written. Reading works on a copy and falls back to defaults on any failure. Loading and saving
 * apply this to the program's data file.
 */
#include "control/Configuration.h"

#include <fstream>
#include <utility>

#include "control/ConfigurationBlock.h"
#include "control/SettingsTable.h"
#include "imaging/StreamString.h"
#include "platform/ProgramFolder.h"
#include "platform/SafeFile.h"
#include "platform/UserChannel.h"

namespace velmora {

TProgramConfiguration ProgramConfig;

namespace {

// No folder or file name comes near this; a longer string is damage.
constexpr std::int32_t kMaxPathLength = 1 << 16;

TConfigurationHooks& Hooks() {
  static TConfigurationHooks hooks;
  return hooks;
}

bool ReadBlock(std::istream& in, TConfigurationBlock& block) {
  return static_cast<bool>(
      in.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(block.size())));
}

bool ReadRecord(std::istream& in, bool full, TProgramConfiguration& record) {
  std::string magic;
  TConfigurationBlock block;
  if (!ReadStreamString(in, magic, kMaxPathLength) || magic != kConfigurationMagic ||
      !ReadBlock(in, block))
    return false;
  DecodeConfigurationBlock(block, record);
  if (full)
    return ReadStreamString(in, record.ImagesFolder, kMaxPathLength) &&
           ReadStreamString(in, record.CollectionFile, kMaxPathLength);
  return true;
}

}  // namespace

void SetConfigurationHooks(TConfigurationHooks hooks) { Hooks() = std::move(hooks); }

void SetDefaultConfiguration(TProgramConfiguration& c) {
  ForEachSetting([&](const auto& setting) {
    // Settings without a default keep the value they had.
    if (setting.Default) c.*setting.Field = *setting.Default;
  });
  c.ImagesFolder = (ProgramFolder() / "Images").string();
  c.CollectionFile.clear();
}

bool ReadConfiguration(std::istream& in, bool full, TProgramConfiguration& config) {
  // Read into a copy so that a failure halfway leaves nothing of the file.
  TProgramConfiguration record = config;
  if (!ReadRecord(in, full, record)) {
    // A failure resets the whole configuration to defaults, not only the part that was read.
    SetDefaultConfiguration(config);
    return false;
  }
  ClampConfigurationRanges(record);
  // A short record keeps the running ExampleSpeed instead of taking the stored one.
  if (!full) record.ExampleSpeed = config.ExampleSpeed;
  config = std::move(record);
  return true;
}

bool WriteConfiguration(std::ostream& out, bool full, TProgramConfiguration& config) {
  // Runs before encoding, so captured window state lands in the block.
  if (Hooks().CaptureWindows) Hooks().CaptureWindows(config);
  WriteStreamString(out, kConfigurationMagic);
  const TConfigurationBlock block = EncodeConfigurationBlock(config);
  out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
  if (full) {
    WriteStreamString(out, config.ImagesFolder);
    if (Hooks().CurrentCollectionFile) config.CollectionFile = Hooks().CurrentCollectionFile();
    WriteStreamString(out, config.CollectionFile);
  }
  // The stream's failure state persists, so this one check covers all the writes above.
  if (!out) {
    ShowError("Write error.");
    return false;
  }
  return true;
}

bool LoadConfiguration(TProgramConfiguration& config) {
  std::ifstream in(DataFileForReading(kConfigurationFileName), std::ios::binary);
  if (!in.is_open()) {
    SetDefaultConfiguration(config);
    return false;
  }
  return ReadConfiguration(in, true, config);
}

bool SaveConfiguration(TProgramConfiguration& config) {
  SafeFileWriter writer(WritableDataFile(kConfigurationFileName));
  // A file that cannot be opened returns false without a message, unlike a failed commit.
  if (!writer.IsOpen()) return false;
  if (!WriteConfiguration(writer.Stream(), true, config)) return false;
  if (!writer.Commit()) {
    ShowError("Write error.");
    return false;
  }
  return true;
}

}  // namespace velmora
