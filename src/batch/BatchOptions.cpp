/*
 * Parses the batch command line into TBatchOptions. Arguments that do not begin with a dash are
 * inputs, and flags are matched directly. Every other option is looked up by name in a table of
 * value handlers, built once from the fixed options, the settings table and the scheduling
 * options. Each handler parses its value into the options; changes to settings are stored as
 * callbacks to apply to a configuration later. After the last argument, the scheduling options are
 * finished and the rules between options are checked.
 */
#include "batch/BatchOptions.h"

#include <functional>
#include <limits>
#include <map>
#include <type_traits>

#include "batch/BatchScheduling.h"
#include "batch/BatchValues.h"
#include "control/SettingsTable.h"
#include "imaging/PictureFormat.h"

namespace velmora {
namespace {

using TValueHandler = std::function<bool(const std::string& value, TBatchOptions& options)>;

struct TOperationName {
  const char* Name;
  TBatchOperation Operation;
};

// The names --operation accepts; only resize and cut take an argument after '='.
// BatchOperationName searches the same table the other way.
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
  // The name is the text before the first '='. For "gray=" the name is "gray", and the result is
  // false because an '=' was given to an operation that takes no argument.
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
    // Only --region takes a colour along with its rectangle; the other kinds parse a plain
    // rectangle. A region is added only when its value parses.
    const bool ok = kind == rkColor ? ParseColorRegion(value, region.Rect, region.Color)
                                    : ParseRectangle(value, region.Rect);
    if (ok) options.Regions.push_back(region);
    return ok;
  };
}

template <typename T>
bool ParseNumber(const TSetting<T>& setting, const std::string& text, T& value) {
  // A setting without limits accepts the whole range of T.
  const TLimits<T> limits = setting.Limits.value_or(
      TLimits<T>{std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max()});
  if constexpr (std::is_floating_point_v<T>) {
    // The limits hold for the stored type: "9.99" is in 0.01..9.99 although
    // the float nearest to it is below the decimal.
    long double parsed = 0;
    // The decimal is parsed without bounds, converted to T and only then checked. The check
    // therefore compares the stored value with the stored limits.
    if (!ParseDecimal(text, -std::numeric_limits<long double>::max(),
                      std::numeric_limits<long double>::max(), parsed))
      return false;
    value = static_cast<T>(parsed);
    return value >= limits.Min && value <= limits.Max;
  } else {
    long long parsed = 0;
    // Integers are checked against the limits while parsing, which also keeps the cast to T within
    // range.
    if (!ParseInteger(text, limits.Min, limits.Max, parsed)) return false;
    value = static_cast<T>(parsed);
    return true;
  }
}

// A setting's value as its option gives it, within the setting's limits.
template <typename T>
bool ParseSettingValue(const TSetting<T>& setting, const std::string& text, T& value) {
  // Only arithmetic setting types can be given on the command line; a setting of any other type is
  // refused.
  if constexpr (!std::is_arithmetic_v<T>) {
    return false;
  } else {
    switch (setting.Batch) {
      case TBatchValue::OnOff: {
        bool on = false;
        if (!ParseOnOff(text, on)) return false;
        value = static_cast<T>(on);
        return true;
      }
      case TBatchValue::Level: {
        std::uint8_t level = 0;
        if (!ParseLevel(text, level)) return false;
        value = static_cast<T>(level);
        return true;
      }
      case TBatchValue::ColorMode:
        if (text != "color" && text != "brightness") return false;
        // "brightness" is stored as 1 and "color" as 0.
        value = static_cast<T>(text == "brightness" ? 1 : 0);
        return true;
      case TBatchValue::Number: return ParseNumber(setting, text, value);
      // A setting marked None has no command-line form, and it falls through to the refusal below.
      case TBatchValue::None: break;
    }
    return false;
  }
}

bool ParseColorSetting(const std::string& value, TBatchOptions& options) {
  TRGBPixel color;
  if (!ParseHexColor(value, color)) return false;
  options.Settings.Color = color;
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
  // The format is stored with its dot, ready for replace_extension in OutputPathFor.
  options.Format = "." + value;
  return true;
}

bool ParseJobs(const std::string& value, TBatchOptions& options) {
  long long jobs = 0;
  // Values outside 1 to 1024 are refused.
  if (!ParseInteger(value, 1, 1024, jobs)) return false;
  options.Jobs = static_cast<int>(jobs);
  return true;
}

// One handler for every setting the table gives an option.
void AddSettingOptions(std::map<std::string, TValueHandler>& handlers) {
  // Settings without a batch option name are skipped. The handler and the change it queues hold
  // references to the table's setting, so the table must outlive both.
  ForEachSetting([&]<typename T>(const TSetting<T>& setting) {
    if (!setting.BatchOption) return;
    handlers.emplace(setting.BatchOption, [&setting](const std::string& text,
                                                     TBatchOptions& options) {
      T value{};
      if (!ParseSettingValue(setting, text, value)) return false;
      // The value is checked now but applied later. The queued callback writes it into a
      // configuration through the setting's member pointer.
      options.Settings.Changes.push_back(
          [&setting, value](TProgramConfiguration& config) { config.*setting.Field = value; });
      return true;
    });
  });
}

std::map<std::string, TValueHandler> MakeValueOptions() {
  // The fixed options go in first. Because emplace never replaces an entry, a setting or
  // scheduling option with the same name as one of them is not added.
  std::map<std::string, TValueHandler> handlers = {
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
         // An empty path is refused; the same holds for -o and -d.
         return !value.empty();
       }},
      {"--color", ParseColorSetting},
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
  AddSettingOptions(handlers);
  for (const auto& [name, handler] : SchedulingValueOptions()) handlers.emplace(name, handler);
  return handlers;
}

const std::map<std::string, TValueHandler>& ValueOptions() {
  // Built on first use and kept for the life of the process. Function-local static initialization
  // is thread-safe from C++11 on.
  static const std::map<std::string, TValueHandler> handlers = MakeValueOptions();
  return handlers;
}

TParseResult UsageError(std::string text) { return {TParseStatus::UsageError, std::move(text)}; }

bool HasPictureExtension(const std::filesystem::path& path) {
  return PictureFormatOf(path) != TPictureFormat::None;
}

// The rules between options, checked once everything is read.
TParseResult CheckCombination(const TBatchOptions& options) {
  if (options.Inputs.empty()) return UsageError("no input files");
  // Both given, or neither, is refused.
  if (options.OutputFile.has_value() == options.OutputFolder.has_value())
    return UsageError("give exactly one of -o OUTPUT_FILE and -d OUTPUT_FOLDER");
  // A single output file can hold only one result.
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
  // Only long options take "=value". A short option written as "-o=x" keeps the whole argument as
  // its name, which matches no handler. A long option without '=' takes the next argument as its
  // value, even if that argument starts with a dash.
  if (argument.rfind("--", 0) == 0 && equals != std::string::npos) {
    name = argument.substr(0, equals);
    value = argument.substr(equals + 1);
    return true;
  }
  name = argument;
  // When no argument follows, false comes back with name already set, so the caller can report an
  // unknown name before a missing value.
  if (index + 1 >= arguments.size()) return false;
  value = arguments[++index];
  return true;
}

}  // namespace

const char* BatchOperationName(TBatchOperation operation) {
  for (const TOperationName& entry : kOperations)
    if (entry.Operation == operation) return entry.Name;
  // An operation not in the table gives an empty name.
  return "";
}

TParseResult ParseBatchArguments(const std::vector<std::string>& arguments,
                                 TBatchOptions& options) {
  bool onlyInputs = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // After "--", every argument is an input; so are "-", an empty argument and any argument not
    // starting with a dash.
    if (onlyInputs || argument == "-" || argument.empty() || argument[0] != '-') {
      options.Inputs.emplace_back(argument);
      continue;
    }
    if (argument == "--") onlyInputs = true;
    else if (argument == "--help" || argument == "-h") return {TParseStatus::Help, {}};
    else if (argument == "--overwrite") options.Overwrite = true;
    else if (argument == "--quiet" || argument == "-q") options.Quiet = true;
    else if (ParseSchedulingFlag(argument, options)) continue;
    else {
      std::string name, value;
      // TakeValue may advance i past the value it used, so the loop does not read that value
      // again.
      const bool hasValue = TakeValue(arguments, i, name, value);
      const auto handler = ValueOptions().find(name);
      if (handler == ValueOptions().end()) return UsageError("unknown option " + name);
      if (!hasValue) return UsageError(name + " needs a value");
      if (!handler->second(value, options))
        return UsageError("invalid value for " + name + ": " + value);
    }
  }
  // The scheduling options are finished before the combination is checked, and their error is
  // reported first.
  if (std::string error; !FinishSchedulingOptions(options, error)) return UsageError(error);
  return CheckCombination(options);
}

std::filesystem::path OutputPathFor(const TBatchOptions& options,
                                    const std::filesystem::path& input) {
  // With -o the output file is used as given. With -d the input's file name is placed in the
  // folder, and its extension changes only when --format was given: a/b.tif with -d out and
  // --format jpg gives out/b.jpg.
  if (options.OutputFile) return *options.OutputFile;
  std::filesystem::path name = input.filename();
  if (!options.Format.empty()) name.replace_extension(options.Format);
  return *options.OutputFolder / name;
}

}  // namespace velmora
