#include <fstream>

#include "batch/BatchOptions.h"

namespace velmora {
namespace {

template <typename T, typename U>
void Override(const std::optional<T>& value, U& field) {
  if (value) field = *value;
}

void ApplyOverrides(const TSettingOverrides& settings, TProgramConfiguration& config) {
  Override(settings.Auto, config.AutoCorrection);
  Override(settings.WhiteLevel, config.WhiteLevel);
  Override(settings.BlackLevel, config.BlackLevel);
  Override(settings.ContrastWhite, config.ContrastWhite);
  Override(settings.ContrastBlack, config.ContrastBlack);
  Override(settings.WhiteSheet, config.WhiteSheet);
  Override(settings.BlackPaint, config.BlackPaint);
  Override(settings.Gamma, config.Gamma);
  Override(settings.LayerRange, config.LayerRange);
  Override(settings.FilterRange, config.FilterRange);
  Override(settings.FilterPasses, config.FilterPasses);
  Override(settings.ColorMode, config.ColorMode);
  Override(settings.BackgroundLevel, config.BackgroundLevel);
  Override(settings.JpegQuality, config.JpegQuality);
  if (settings.Color) {
    config.CollectionRed = settings.Color->Red;
    config.CollectionGreen = settings.Color->Green;
    config.CollectionBlue = settings.Color->Blue;
  }
}

}  // namespace

bool BuildJobConfiguration(const TBatchOptions& options, TProgramConfiguration& config,
                           std::string& error) {
  config = TProgramConfiguration{};
  SetDefaultConfiguration(config);
  if (options.ConfigFile) {
    std::ifstream in(*options.ConfigFile, std::ios::binary);
    if (!in || !ReadConfiguration(in, true, config)) {
      error = "cannot read the configuration file " + options.ConfigFile->string();
      return false;
    }
  }
  ApplyOverrides(options.Settings, config);
  return true;
}

}  // namespace velmora
