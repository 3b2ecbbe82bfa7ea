#pragma once
// The command line of velmora-batch: what to run, on which files, with
// which marks and settings, and where the results go.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "batch/BatchSchedulingOptions.h"
#include "control/Configuration.h"
#include "imaging/Procs.h"
#include "model/RefRegionList.h"

namespace velmora {

enum class TBatchOperation {
  CorrectImage,
  CorrectLayer,
  ReplaceColor,
  FillLayer,
  TransferLayer,
  Filter,
  Gray,
  Rotate90,
  Rotate180,
  Rotate270,
  Resize,
  Cut,
};

// One rectangle given on the command line, in picture pixels.
struct TBatchRegion {
  TRegionKind Kind = rkWhite;
  TRect Rect;
  // For colour regions: the collection colour it stands for; none means the
  // current collection colour.
  std::optional<TRGBPixel> Color;
};

// Single settings given on the command line, applied in command-line order
// over the start record (each option comes from the settings table).
struct TSettingOverrides {
  std::vector<std::function<void(TProgramConfiguration&)>> Changes;
  // The three fields of the current collection colour, given as one.
  std::optional<TRGBPixel> Color;
};

enum class TBackgroundAnswer { Special, Usual, Cancel };

struct TBatchOptions {
  TBatchOperation Operation = TBatchOperation::CorrectImage;
  std::int32_t ResizeWidth = 0;
  std::int32_t ResizeHeight = 0;
  TRect CutRect;
  std::vector<TBatchRegion> Regions;  // in command-line order
  std::optional<std::filesystem::path> ConfigFile;
  TSettingOverrides Settings;
  bool AnswerYes = false;
  TBackgroundAnswer Background = TBackgroundAnswer::Usual;
  // Extension of the results with -d (".bmp", ".jpg", ".tif"); empty keeps
  // the input's own.
  std::string Format;
  std::optional<std::filesystem::path> OutputFile;
  std::optional<std::filesystem::path> OutputFolder;
  bool Overwrite = false;
  int Jobs = 0;  // 0: one per core
  bool Quiet = false;
  std::vector<std::filesystem::path> Inputs;
  TBatchScheduling Scheduling;
};

enum class TParseStatus { Run, Help, UsageError };

struct TParseResult {
  TParseStatus Status = TParseStatus::Run;
  std::string Error;  // for UsageError
};

TParseResult ParseBatchArguments(const std::vector<std::string>& arguments, TBatchOptions& options);

// The text of --help.
std::string BatchUsageText();

// The operation's name as given on the command line.
const char* BatchOperationName(TBatchOperation operation);

// The defaults, or the --config file, with the overrides applied. False
// (with `error`) when the configuration file cannot be read.
bool BuildJobConfiguration(const TBatchOptions& options, TProgramConfiguration& config,
                           std::string& error);

// Where the result of `input` goes.
std::filesystem::path OutputPathFor(const TBatchOptions& options,
                                    const std::filesystem::path& input);

}  // namespace velmora
