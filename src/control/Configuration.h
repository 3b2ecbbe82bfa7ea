#pragma once
// Every setting that outlives a run: one global record, stored in the
// configuration file "Velmora.cfg" and, without its two strings, in every
// example file.

#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <string>

namespace velmora {

// Each field of the block has its one row in control/SettingsTable.h:
// offset, default, limits and velmora-batch option.
struct TProgramConfiguration {
  bool CreateNewWindow = false;
  std::uint8_t CollectionRed = 0;
  std::uint8_t CollectionGreen = 0;
  std::uint8_t CollectionBlue = 0;
  std::uint8_t ColorMode = 0;  // 0 colour, 1 colour && brightness
  std::uint8_t LayerOperation = 0;
  std::int32_t LayerRange = 0;
  float Gamma = 0;
  bool AutoCorrection = false;
  bool ParamsWindowVisible = false;
  std::int32_t ParamsWindowLeft = 0;
  std::int32_t ParamsWindowTop = 0;
  std::uint8_t WhiteLevel = 0;  // 0 none .. 4 deep
  std::uint8_t BlackLevel = 0;
  bool ContrastWhite = false;
  bool ContrastBlack = false;
  bool WhiteSheet = false;
  bool BlackPaint = false;
  std::int32_t FilterRange = 0;
  std::uint16_t FilterPasses = 0;
  std::uint8_t PrintFontCharset = 0;
  std::int32_t PrintFontColor = 0;  // top bit set: a system colour
  std::string PrintFontName;        // at most 255 characters
  std::uint8_t PrintFontPitch = 0;
  std::int32_t PrintFontSize = 0;
  std::uint8_t PrintFontStyle = 0;  // bit 0 bold, 1 italic, 2 underline, 3 strike-out
  std::int32_t PrintCopies = 0;
  std::uint8_t PrintUnits = 0;  // 0 mm, 1 inches
  long double BackgroundLevel = 0;
  std::int32_t ResizeUnits = 0;  // 0 pixels, 1 inches, 2 cm
  bool ResizeProportions = false;
  std::int32_t ResolutionMode = 0;  // 0 display, 1 printer, 2 user-defined
  bool PromptToSave = false;
  bool SaveCollectionOnExit = false;
  bool AdjustSizeAfterZoom = false;
  std::int32_t ProgressDelay = 0;  // seconds
  std::int32_t OpenFilterIndex = 0;
  std::int32_t SaveFilterIndex = 0;
  std::uint8_t JpegQuality = 0;
  std::int32_t ExampleSpeed = 0;
  std::int32_t TechniqueNumber = 0;
  bool ShowTechniquesAtStartup = false;
  std::int32_t MainLeft = 0;
  std::int32_t MainTop = 0;
  std::uint8_t MainWindowState = 0;  // 0 normal, 1 minimised, 2 maximised
  std::string ImagesFolder;
  std::string CollectionFile;

  friend bool operator==(const TProgramConfiguration&, const TProgramConfiguration&) = default;
};

// The one record of the running program; zero until LoadConfiguration.
extern TProgramConfiguration ProgramConfig;

inline constexpr const char* kConfigurationMagic = "QVC0037";
inline constexpr const char* kConfigurationFileName = "Velmora.cfg";
inline constexpr int kConfigurationBlockSize = 404;
// Length prefix and magic before the block.
inline constexpr int kConfigurationHeaderSize = 11;

// What WriteConfiguration takes from the user interface just before it
// writes: the window positions, and the current collection file name. The
// main window installs them; unset hooks leave the record's values alone.
struct TConfigurationHooks {
  std::function<void(TProgramConfiguration&)> CaptureWindows;
  std::function<std::string()> CurrentCollectionFile;
};
void SetConfigurationHooks(TConfigurationHooks hooks);

// The defaults of a fresh start. The collection colour has none and keeps
// its contents.
void SetDefaultConfiguration(TProgramConfiguration& config);

// Reads magic, block and, when `full`, the two strings. Without `full` the
// strings and ExampleSpeed keep their values. Any failure (wrong magic, a
// short stream) gives the whole record the defaults and returns false;
// nothing is shown. Values outside their ranges are brought into them.
bool ReadConfiguration(std::istream& in, bool full,
                       TProgramConfiguration& config = ProgramConfig);

// Captures the window positions and writes magic, block and, when `full`,
// the strings (capturing the collection file name first). A write failure
// shows "Write error." and returns false.
bool WriteConfiguration(std::ostream& out, bool full,
                        TProgramConfiguration& config = ProgramConfig);

// Reads the configuration file; a missing or unreadable file gives the
// defaults. True when the file was read.
bool LoadConfiguration(TProgramConfiguration& config = ProgramConfig);

// Writes the configuration file through a temporary file, so a failed save
// keeps the previous file. A file that cannot be created is skipped
// silently; a failed write shows "Write error.". True when saved.
bool SaveConfiguration(TProgramConfiguration& config = ProgramConfig);

}  // namespace velmora
