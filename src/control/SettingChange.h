#pragma once
// The one way code changes a setting of the running program: the value is
// brought into the setting's limits, stored in ProgramConfig, and everyone
// who shows settings (the main window's controls) is told, so that a
// control always shows the record and never has to be written to change it.

#include <functional>

#include "control/SettingsTable.h"

namespace velmora {

using TSettingsObserver = std::function<void()>;

// Returns a number for UnsubscribeSettingChanges.
int SubscribeSettingChanges(TSettingsObserver observer);
void UnsubscribeSettingChanges(int subscription);

// Tells every subscriber that ProgramConfig changed.
void NotifySettingChanges();

// `value` may be of a wider type than the field (an int for a byte, a long
// double for a float); it is brought into the limits before it is narrowed,
// so that it cannot wrap around. Subscribers are told when `config` is
// ProgramConfig; another record (a dialog's under test) concerns nobody.
template <typename T, typename V>
void ChangeSetting(TProgramConfiguration& config, T TProgramConfiguration::*field, V value) {
  const TSetting<T>& setting = SettingOf(field);
  if constexpr (std::is_arithmetic_v<T> && std::is_arithmetic_v<V> && !std::is_same_v<T, bool>) {
    bool finite = true;
    if constexpr (std::is_floating_point_v<V>) finite = std::isfinite(value);
    if (setting.Limits && finite)
      value = std::clamp(value, static_cast<V>(setting.Limits->Min),
                         static_cast<V>(setting.Limits->Max));
  }
  config.*field = ClampedSetting(setting, static_cast<T>(value));
  if (&config == &ProgramConfig) NotifySettingChanges();
}

// The same for the running program's record.
template <typename T, typename V>
void ChangeSetting(T TProgramConfiguration::*field, V value) {
  ChangeSetting(ProgramConfig, field, value);
}

}  // namespace velmora
