#pragma once
// Every setting of the configuration block, declared once: its field, its
// place in the 404-byte block (the encoding follows from the field's type),
// its fresh-start default, the range a value is brought into, and, where
// velmora-batch sets it, its option and help line. The defaults, the block
// reader and writer, the clamping on reading, the limits of the setting
// controls and the batch tool's options are all made from this table.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

#include "control/Configuration.h"

namespace velmora {

// How velmora-batch reads an option's value.
enum class TBatchValue {
  None,       // no option
  OnOff,      // "on" | "off"
  Level,      // "none", "supersoft", "soft", "mean", "deep" as 0..4
  Number,     // an integer, or a decimal with a point for a floating field
  ColorMode,  // "color" | "brightness" as 0 | 1
};

template <typename T>
struct TLimits {
  T Min;
  T Max;
};

// The default of a text field is a literal.
template <typename T>
using TSettingDefault = std::conditional_t<std::is_same_v<T, std::string>, const char*, T>;

template <typename T>
struct TSetting {
  const char* Name;
  T TProgramConfiguration::*Field;
  std::size_t Offset;
  // None: a fresh start keeps the field's value.
  std::optional<TSettingDefault<T>> Default;
  // None: every value of the type is valid.
  std::optional<TLimits<T>> Limits = std::nullopt;
  TBatchValue Batch = TBatchValue::None;
  const char* BatchOption = nullptr;  // e.g. "--gamma"
  const char* BatchValueName = nullptr;  // e.g. "G"
  // "{}" stands for the limits, e.g. "0.01..9.99".
  const char* BatchHelp = nullptr;
};

// Bytes a field takes in the block: a text is a length byte and 255
// characters, a long double the 10-byte extended format.
template <typename T>
constexpr std::size_t BlockFieldSize() {
  if constexpr (std::is_same_v<T, std::string>) return 256;
  else if constexpr (std::is_same_v<T, long double>) return 10;
  else return sizeof(T);
}

inline constexpr std::size_t kMaxPrintFontNameLength = 255;

inline constexpr auto kSettings = std::make_tuple(
    TSetting<bool>{"CreateNewWindow", &TProgramConfiguration::CreateNewWindow, 0x00, true},
    TSetting<std::uint8_t>{"CollectionRed", &TProgramConfiguration::CollectionRed, 0x04, {}},
    TSetting<std::uint8_t>{"CollectionGreen", &TProgramConfiguration::CollectionGreen, 0x05, {}},
    TSetting<std::uint8_t>{"CollectionBlue", &TProgramConfiguration::CollectionBlue, 0x06, {}},
    TSetting<std::uint8_t>{"ColorMode", &TProgramConfiguration::ColorMode, 0x07, 0,
                           TLimits<std::uint8_t>{0, 1}, TBatchValue::ColorMode, "--color-mode",
                           "color|brightness",
                           "a collection colour sets the hue only, or the hue and the "
                           "brightness"},
    TSetting<std::uint8_t>{"LayerOperation", &TProgramConfiguration::LayerOperation, 0x09, 0,
                           TLimits<std::uint8_t>{0, 5}},
    TSetting<std::int32_t>{"LayerRange", &TProgramConfiguration::LayerRange, 0x0C, 0,
                           TLimits<std::int32_t>{-99, 100}, TBatchValue::Number,
                           "--layer-range", "P",
                           "widening of the layer's colour ranges, {} %"},
    TSetting<float>{"Gamma", &TProgramConfiguration::Gamma, 0x10, 1.0f,
                    TLimits<float>{0.01f, 9.99f}, TBatchValue::Number, "--gamma", "G",
                    "gamma of the correction, {} (1 means none)"},
    TSetting<bool>{"AutoCorrection", &TProgramConfiguration::AutoCorrection, 0x14, true,
                   std::nullopt, TBatchValue::OnOff, "--auto", "on|off",
                   "automatic white and black points where no reference region is marked"},
    TSetting<bool>{"ParamsWindowVisible", &TProgramConfiguration::ParamsWindowVisible, 0x18,
                   false},
    TSetting<std::int32_t>{"ParamsWindowLeft", &TProgramConfiguration::ParamsWindowLeft, 0x1C,
                           400},
    TSetting<std::int32_t>{"ParamsWindowTop", &TProgramConfiguration::ParamsWindowTop, 0x20,
                           400},
    TSetting<std::uint8_t>{"WhiteLevel", &TProgramConfiguration::WhiteLevel, 0x24, 2,
                           TLimits<std::uint8_t>{0, 4}, TBatchValue::Level, "--white-level",
                           "LEVEL",
                           "correction level for white hues: none, supersoft, soft, mean, "
                           "deep"},
    TSetting<std::uint8_t>{"BlackLevel", &TProgramConfiguration::BlackLevel, 0x25, 2,
                           TLimits<std::uint8_t>{0, 4}, TBatchValue::Level, "--black-level",
                           "LEVEL",
                           "correction level for black hues: none, supersoft, soft, mean, "
                           "deep"},
    TSetting<bool>{"ContrastWhite", &TProgramConfiguration::ContrastWhite, 0x26, true,
                   std::nullopt, TBatchValue::OnOff, "--contrast-white", "on|off",
                   "increase contrast, white hues"},
    TSetting<bool>{"ContrastBlack", &TProgramConfiguration::ContrastBlack, 0x27, true,
                   std::nullopt, TBatchValue::OnOff, "--contrast-black", "on|off",
                   "increase contrast, black hues"},
    TSetting<bool>{"WhiteSheet", &TProgramConfiguration::WhiteSheet, 0x28, true, std::nullopt,
                   TBatchValue::OnOff, "--white-sheet", "on|off",
                   "reference white becomes neutral"},
    TSetting<bool>{"BlackPaint", &TProgramConfiguration::BlackPaint, 0x29, true, std::nullopt,
                   TBatchValue::OnOff, "--black-paint", "on|off",
                   "reference black becomes neutral"},
    TSetting<std::int32_t>{"FilterRange", &TProgramConfiguration::FilterRange, 0x2C, 10,
                           TLimits<std::int32_t>{-99, 100}, TBatchValue::Number,
                           "--filter-range", "P",
                           "widening of the filter's colour ranges, {} %"},
    TSetting<std::uint16_t>{"FilterPasses", &TProgramConfiguration::FilterPasses, 0x30, 1,
                            TLimits<std::uint16_t>{1, 10}, TBatchValue::Number, "--passes",
                            "N", "filter passes, {}"},
    TSetting<std::uint8_t>{"PrintFontCharset", &TProgramConfiguration::PrintFontCharset, 0x34,
                           1},
    // Top bit set: a system colour (8, the window text).
    TSetting<std::int32_t>{"PrintFontColor", &TProgramConfiguration::PrintFontColor, 0x38,
                           static_cast<std::int32_t>(0x80000008u)},
    TSetting<std::string>{"PrintFontName", &TProgramConfiguration::PrintFontName, 0x3C,
                          "Times New Roman"},
    TSetting<std::uint8_t>{"PrintFontPitch", &TProgramConfiguration::PrintFontPitch, 0x13C, 0,
                           TLimits<std::uint8_t>{0, 2}},
    TSetting<std::int32_t>{"PrintFontSize", &TProgramConfiguration::PrintFontSize, 0x140, 8},
    TSetting<std::uint8_t>{"PrintFontStyle", &TProgramConfiguration::PrintFontStyle, 0x144, 0},
    TSetting<std::int32_t>{"PrintCopies", &TProgramConfiguration::PrintCopies, 0x148, 1},
    TSetting<std::uint8_t>{"PrintUnits", &TProgramConfiguration::PrintUnits, 0x14C, 0,
                           TLimits<std::uint8_t>{0, 1}},
    TSetting<long double>{"BackgroundLevel", &TProgramConfiguration::BackgroundLevel, 0x150,
                          1.0L, TLimits<long double>{0.01L, 9.99L}, TBatchValue::Number,
                          "--background-level", "L",
                          "coefficient of background suppression, {}"},
    TSetting<std::int32_t>{"ResizeUnits", &TProgramConfiguration::ResizeUnits, 0x15C, 0,
                           TLimits<std::int32_t>{0, 2}},
    TSetting<bool>{"ResizeProportions", &TProgramConfiguration::ResizeProportions, 0x160, true},
    TSetting<std::int32_t>{"ResolutionMode", &TProgramConfiguration::ResolutionMode, 0x164, 2,
                           TLimits<std::int32_t>{0, 2}},
    TSetting<bool>{"PromptToSave", &TProgramConfiguration::PromptToSave, 0x168, true},
    TSetting<bool>{"SaveCollectionOnExit", &TProgramConfiguration::SaveCollectionOnExit, 0x169,
                   true},
    TSetting<bool>{"AdjustSizeAfterZoom", &TProgramConfiguration::AdjustSizeAfterZoom, 0x16A,
                   true},
    TSetting<std::int32_t>{"ProgressDelay", &TProgramConfiguration::ProgressDelay, 0x16C, 0,
                           TLimits<std::int32_t>{0, 59}},
    TSetting<std::int32_t>{"OpenFilterIndex", &TProgramConfiguration::OpenFilterIndex, 0x170,
                           1},
    TSetting<std::int32_t>{"SaveFilterIndex", &TProgramConfiguration::SaveFilterIndex, 0x174,
                           1},
    TSetting<std::uint8_t>{"JpegQuality", &TProgramConfiguration::JpegQuality, 0x178, 75,
                           TLimits<std::uint8_t>{1, 100}, TBatchValue::Number,
                           "--jpeg-quality", "Q", "quality of JPEG and lossy WebP results, {}"},
    TSetting<std::int32_t>{"ExampleSpeed", &TProgramConfiguration::ExampleSpeed, 0x17C, 7,
                           TLimits<std::int32_t>{1, 20}},
    TSetting<std::int32_t>{"TechniqueNumber", &TProgramConfiguration::TechniqueNumber, 0x180, 1,
                           TLimits<std::int32_t>{1, 16}},
    TSetting<bool>{"ShowTechniquesAtStartup", &TProgramConfiguration::ShowTechniquesAtStartup,
                   0x184, true},
    TSetting<std::int32_t>{"MainLeft", &TProgramConfiguration::MainLeft, 0x188, 0},
    TSetting<std::int32_t>{"MainTop", &TProgramConfiguration::MainTop, 0x18C, 0},
    TSetting<std::uint8_t>{"MainWindowState", &TProgramConfiguration::MainWindowState, 0x190, 2,
                           TLimits<std::uint8_t>{0, 2}});

template <typename F>
constexpr void ForEachSetting(F&& visit) {
  std::apply([&](const auto&... setting) { (visit(setting), ...); }, kSettings);
}

// The table's entry for `field`. A field outside the block (the two folder
// strings) has none: asking for it is a fault of the caller, which fails a
// constant evaluation at build time and stops the program at run time.
template <typename T>
constexpr const TSetting<T>& SettingOf(T TProgramConfiguration::*field) {
  const TSetting<T>* found = nullptr;
  bool known = false;  // not `found != nullptr`: sanitizers make that no constant
  ForEachSetting([&](const auto& setting) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(setting)>, TSetting<T>>)
      if (setting.Field == field) {
        found = &setting;
        known = true;
      }
  });
  if (!known) std::abort();
  return *found;
}

// The limits of a field that has them, for a control's range.
template <typename T>
constexpr TLimits<T> LimitsOf(T TProgramConfiguration::*field) {
  return SettingOf(field).Limits.value();
}

// `value` brought into the setting's limits. A NaN passes every comparison,
// so it (and an infinity) takes the default instead.
template <typename T>
T ClampedSetting(const TSetting<T>& setting, T value) {
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(value)) value = *setting.Default;
  if constexpr (std::is_arithmetic_v<T>)
    if (setting.Limits) value = std::clamp(value, setting.Limits->Min, setting.Limits->Max);
  return value;
}

template <typename T>
void ClampSetting(const TSetting<T>& setting, T& value) {
  value = ClampedSetting(setting, value);
}

}  // namespace velmora
