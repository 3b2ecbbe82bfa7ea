#include "batch/BatchOptions.h"

#include <functional>
#include <map>

#include "batch/BatchValues.h"
#include "imaging/PictureFormat.h"

namespace velmora {
namespace {

using TValueHandler = std::function<bool(const std::string& value, TBatchOptions& options)>;

struct TOperationName {
  const char* Name;
  TBatchOperation Operation;
};

constexpr TOperationName kOperations[] = {
    {"correct-image", TBatchOperation::CorrectImage},
    {"correct-layer", TBatchOperation::CorrectLayer},
    {"replace-color", TBatchOperation::ReplaceColor},
    {"fill-layer", TBatchOperation::FillLayer},
    {"transfer-layer", TBatchOperation::TransferLayer},
    {"filter", TBatchOperation::Filter},
    {"gray", TBatchOperation::Gray},
    {"rotate90", TBatchOperation::Rotate90},
    {"rotate180", TBatchOperation::Rotate180},
    {"rotate270", TBatchOperation::Rotate270},
    {"resize", TBatchOperation::Resize},
    {"cut", TBatchOperation::Cut},
};

bool ParseOperation(const std::string& value, TBatchOptions& options) {
  const auto equals = value.find('=');
  const std::string name = value.substr(0, equals);
  const std::string argument = equals == std::string::npos ? "" : value.substr(equals + 1);
  for (const TOperationName& entry : kOperations) {
    if (name != entry.Name) continue;
    options.Operation = entry.Operation;
    if (entry.Operation == TBatchOperation::Resize)
      return ParseSize(argument, options.ResizeWidth, options.ResizeHeight);
    if (entry.Operation == TBatchOperation::Cut) return ParseRectangle(argument, options.CutRect);
    return equals == std::string::npos;
  }
  return false;
}

TValueHandler Region(TRegionKind kind) {
  return [kind](const std::string& value, TBatchOptions& options) {
    TBatchRegion region;
    region.Kind = kind;
    const bool ok = kind == rkColor ? ParseColorRegion(value, region.Rect, region.Color)
                                    : ParseRectangle(value, region.Rect);
    if (ok) options.Regions.push_back(region);
    return ok;
  };
}

template <typename Field>
TValueHandler OnOff(Field field) {
  return [field](const std::string& value, TBatchOptions& options) {
    bool on = false;
    if (!ParseOnOff(value, on)) return false;
    options.Settings.*field = on;
    return true;
  };
}

template <typename Field>
TValueHandler Level(Field field) {
  return [field](const std::string& value, TBatchOptions& options) {
    std::uint8_t level = 0;
    if (!ParseLevel(value, level)) return false;
    options.Settings.*field = level;
    return true;
  };
}

template <typename T, typename Field>
TValueHandler Integer(Field field, long long min, long long max) {
  return [field, min, max](const std::string& value, TBatchOptions& options) {
    long long parsed = 0;
    if (!ParseInteger(value, min, max, parsed)) return false;
    options.Settings.*field = static_cast<T>(parsed);
    return true;
  };
}

bool ParseGamma(const std::string& value, TBatchOptions& options) {
  long double gamma = 0;
  if (!ParseDecimal(value, 0.01L, 9.99L, gamma)) return false;
  options.Settings.Gamma = static_cast<float>(gamma);
  return true;
}

bool ParseBackgroundLevel(const std::string& value, TBatchOptions& options) {
  long double level = 0;
  if (!ParseDecimal(value, 0.01L, 9.99L, level)) return false;
  options.Settings.BackgroundLevel = level;
  return true;
}

bool ParseColorSetting(const std::string& value, TBatchOptions& options) {
  TRGBPixel color;
  if (!ParseHexColor(value, color)) return false;
  options.Settings.Color = color;
  return true;
}

bool ParseColorMode(const std::string& value, TBatchOptions& options) {
  if (value != "color" && value != "brightness") return false;
  options.Settings.ColorMode = value == "brightness" ? 1 : 0;
  return true;
}

bool ParseQuestionAnswer(const std::string& value, TBatchOptions& options) {
  if (value != "yes" && value != "no") return false;
  options.AnswerYes = value == "yes";
  return true;
}

bool ParseBackgroundAnswer(const std::string& value, TBatchOptions& options) {
  if (value == "special") options.Background = TBackgroundAnswer::Special;
  else if (value == "usual") options.Background = TBackgroundAnswer::Usual;
  else if (value == "cancel") options.Background = TBackgroundAnswer::Cancel;
  else return false;
  return true;
}

bool ParseFormat(const std::string& value, TBatchOptions& options) {
  if (value != "bmp" && value != "jpg" && value != "tif") return false;
  options.Format = "." + value;
  return true;
}

bool ParseJobs(const std::string& value, TBatchOptions& options) {
  long long jobs = 0;
  if (!ParseInteger(value, 1, 1024, jobs)) return false;
  options.Jobs = static_cast<int>(jobs);
  return true;
}

const std::map<std::string, TValueHandler>& ValueOptions() {
  using S = TSettingOverrides;
  static const std::map<std::string, TValueHandler> handlers = {
      {"--operation", ParseOperation},
      {"--white", Region(rkWhite)},
      {"--black", Region(rkBlack)},
      {"--gray", Region(rkGray)},
      {"--region", Region(rkColor)},
      {"--internal-area", Region(rkInternalArea)},
      {"--external-area", Region(rkExternalArea)},
      {"--config",
       [](const std::string& value, TBatchOptions& options) {
         options.ConfigFile = value;
         return !value.empty();
       }},
      {"--auto", OnOff(&S::Auto)},
      {"--white-level", Level(&S::WhiteLevel)},
      {"--black-level", Level(&S::BlackLevel)},
      {"--contrast-white", OnOff(&S::ContrastWhite)},
      {"--contrast-black", OnOff(&S::ContrastBlack)},
      {"--white-sheet", OnOff(&S::WhiteSheet)},
      {"--black-paint", OnOff(&S::BlackPaint)},
      {"--gamma", ParseGamma},
      {"--layer-range", Integer<std::int32_t>(&S::LayerRange, -99, 100)},
      {"--filter-range", Integer<std::int32_t>(&S::FilterRange, -99, 100)},
      {"--passes", Integer<std::uint16_t>(&S::FilterPasses, 1, 10)},
      {"--color", ParseColorSetting},
      {"--color-mode", ParseColorMode},
      {"--background-level", ParseBackgroundLevel},
      {"--jpeg-quality", Integer<std::uint8_t>(&S::JpegQuality, 1, 100)},
      {"--on-question", ParseQuestionAnswer},
      {"--on-background", ParseBackgroundAnswer},
      {"--format", ParseFormat},
      {"-o",
       [](const std::string& value, TBatchOptions& options) {
         options.OutputFile = value;
         return !value.empty();
       }},
      {"-d",
       [](const std::string& value, TBatchOptions& options) {
         options.OutputFolder = value;
         return !value.empty();
       }},
      {"-j", ParseJobs},
  };
  return handlers;
}

TParseResult UsageError(std::string text) { return {TParseStatus::UsageError, std::move(text)}; }

bool HasPictureExtension(const std::filesystem::path& path) {
  return PictureFormatOf(path) != TPictureFormat::None;
}

// The rules between options, checked once everything is read.
TParseResult CheckCombination(const TBatchOptions& options) {
  if (options.Inputs.empty()) return UsageError("no input files");
  if (options.OutputFile.has_value() == options.OutputFolder.has_value())
    return UsageError("give exactly one of -o OUTPUT_FILE and -d OUTPUT_FOLDER");
  if (options.OutputFile && options.Inputs.size() != 1)
    return UsageError("-o takes exactly one input; use -d for several");
  if (options.OutputFile && !options.Format.empty())
    return UsageError("--format goes with -d; with -o the extension chooses the format");
  if (options.OutputFile && !HasPictureExtension(*options.OutputFile))
    return UsageError("the output file must end in .bmp, .jpg or .tif");
  for (const auto& input : options.Inputs)
    if (!HasPictureExtension(input))
      return UsageError("not a .bmp, .jpg or .tif file: " + input.string());
  return {};
}

// Splits "--name=value" and fetches the value of "--name value".
bool TakeValue(const std::vector<std::string>& arguments, std::size_t& index, std::string& name,
               std::string& value) {
  const std::string& argument = arguments[index];
  const auto equals = argument.find('=');
  if (argument.rfind("--", 0) == 0 && equals != std::string::npos) {
    name = argument.substr(0, equals);
    value = argument.substr(equals + 1);
    return true;
  }
  name = argument;
  if (index + 1 >= arguments.size()) return false;
  value = arguments[++index];
  return true;
}

}  // namespace

const char* BatchOperationName(TBatchOperation operation) {
  for (const TOperationName& entry : kOperations)
    if (entry.Operation == operation) return entry.Name;
  return "";
}

TParseResult ParseBatchArguments(const std::vector<std::string>& arguments,
                                 TBatchOptions& options) {
  bool onlyInputs = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (onlyInputs || argument == "-" || argument.empty() || argument[0] != '-') {
      options.Inputs.emplace_back(argument);
      continue;
    }
    if (argument == "--") onlyInputs = true;
    else if (argument == "--help" || argument == "-h") return {TParseStatus::Help, {}};
    else if (argument == "--overwrite") options.Overwrite = true;
    else if (argument == "--quiet" || argument == "-q") options.Quiet = true;
    else {
      std::string name, value;
      const bool hasValue = TakeValue(arguments, i, name, value);
      const auto handler = ValueOptions().find(name);
      if (handler == ValueOptions().end()) return UsageError("unknown option " + name);
      if (!hasValue) return UsageError(name + " needs a value");
      if (!handler->second(value, options))
        return UsageError("invalid value for " + name + ": " + value);
    }
  }
  return CheckCombination(options);
}

std::filesystem::path OutputPathFor(const TBatchOptions& options,
                                    const std::filesystem::path& input) {
  if (options.OutputFile) return *options.OutputFile;
  std::filesystem::path name = input.filename();
  if (!options.Format.empty()) name.replace_extension(options.Format);
  return *options.OutputFolder / name;
}

}  // namespace velmora
