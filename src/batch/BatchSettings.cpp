/*
 * Builds one job's settings in layers: the defaults, then the optional configuration file, then
 * the command-line overrides, so each later layer wins over the earlier ones.
 */
#include <fstream>

#include "batch/BatchOptions.h"

namespace velmora {
namespace {

void ApplyOverrides(const TSettingOverrides& settings, TProgramConfiguration& config) {
  // Setting changes apply in their stored order, and --color is applied after all of them.
  for (const auto& change : settings.Changes) change(config);
  if (settings.Color) {
    config.CollectionRed = settings.Color->Red;
    config.CollectionGreen = settings.Color->Green;
    config.CollectionBlue = settings.Color->Blue;
  }
}

}  // namespace

bool BuildJobConfiguration(const TBatchOptions& options, TProgramConfiguration& config,
                           std::string& error) {
  // Reset first, so nothing from an earlier use of `config` carries over.
  config = TProgramConfiguration{};
  SetDefaultConfiguration(config);
  if (options.ConfigFile) {
    std::ifstream in(*options.ConfigFile, std::ios::binary);
    // Failing to open the file and the file being rejected give the same error.
    if (!in || !ReadConfiguration(in, true, config)) {
      error = "cannot read the configuration file " + options.ConfigFile->string();
      return false;
    }
  }
  ApplyOverrides(options.Settings, config);
  return true;
}

}  // namespace velmora
