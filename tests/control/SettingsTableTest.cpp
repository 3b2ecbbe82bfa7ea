// The settings table against the behaviour made from it: every setting's
// default, its place in the block and its limits, through the real writer
// and reader; and the setter that code changes settings with.

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <type_traits>

#include "ConfigTestSupport.h"
#include "control/ConfigurationBlock.h"
#include "control/SettingChange.h"
#include "control/SettingsTable.h"

using namespace velmora;
using velmora::testing::DefaultConfiguration;

namespace {

// A valid value that differs from the default, to find the field's bytes.
template <typename T>
T OtherValue(const TSetting<T>& setting, const T& current) {
  if constexpr (std::is_same_v<T, bool>) {
    return !current;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return current == "Arial" ? "Courier" : "Arial";
  } else {
    if (setting.Limits) return current == setting.Limits->Max ? setting.Limits->Min : setting.Limits->Max;
    return current == static_cast<T>(0x5A) ? static_cast<T>(0x33) : static_cast<T>(0x5A);
  }
}

TProgramConfiguration WrittenAndRead(TProgramConfiguration written) {
  std::stringstream file;
  EXPECT_TRUE(WriteConfiguration(file, true, written));
  TProgramConfiguration read = DefaultConfiguration();
  EXPECT_TRUE(ReadConfiguration(file, true, read));
  return read;
}

}  // namespace

TEST(SettingsTable, EveryDefaultIsWhatAFreshStartGives) {
  TProgramConfiguration config;
  config.CollectionRed = 17;  // no default: kept
  SetDefaultConfiguration(config);
  ForEachSetting([&]<typename T>(const TSetting<T>& setting) {
    SCOPED_TRACE(setting.Name);
    if (setting.Default) {
      EXPECT_EQ(config.*setting.Field, T(*setting.Default));
    }
    if constexpr (std::is_arithmetic_v<T>)
      if (setting.Limits && setting.Default) {
        EXPECT_LE(setting.Limits->Min, *setting.Default);
        EXPECT_GE(setting.Limits->Max, *setting.Default);
      }
  });
  EXPECT_EQ(config.CollectionRed, 17);
}

// Changing one field changes only the bytes at its offset, and the value
// comes back from a written and read file.
TEST(SettingsTable, EveryFieldOwnsItsBytesAndRoundTrips) {
  const TProgramConfiguration base = DefaultConfiguration();
  const TConfigurationBlock baseBlock = EncodeConfigurationBlock(base);
  ForEachSetting([&]<typename T>(const TSetting<T>& setting) {
    SCOPED_TRACE(setting.Name);
    TProgramConfiguration changed = base;
    changed.*setting.Field = OtherValue(setting, base.*setting.Field);
    const TConfigurationBlock block = EncodeConfigurationBlock(changed);
    bool anyDifference = false;
    for (std::size_t at = 0; at < block.size(); ++at) {
      if (block[at] == baseBlock[at]) continue;
      anyDifference = true;
      EXPECT_GE(at, setting.Offset);
      EXPECT_LT(at, setting.Offset + BlockFieldSize<T>());
    }
    EXPECT_TRUE(anyDifference);
    EXPECT_EQ(WrittenAndRead(changed).*setting.Field, changed.*setting.Field);
  });
}

// The limits themselves are kept; a value beyond them in a file is read as
// the nearest limit, and a NaN as the default.
TEST(SettingsTable, LimitsHoldOnReading) {
  ForEachSetting([&]<typename T>(const TSetting<T>& setting) {
    if constexpr (std::is_arithmetic_v<T>) {
      if (!setting.Limits) return;
      SCOPED_TRACE(setting.Name);
      const auto [min, max] = *setting.Limits;
      TProgramConfiguration config = DefaultConfiguration();
      for (const T kept : {min, max}) {
        config.*setting.Field = kept;
        EXPECT_EQ(WrittenAndRead(config).*setting.Field, kept);
      }
      if (min > std::numeric_limits<T>::lowest()) {
        config.*setting.Field = min - 1;
        EXPECT_EQ(WrittenAndRead(config).*setting.Field, min);
      }
      if (max < std::numeric_limits<T>::max()) {
        config.*setting.Field = max + 1;
        EXPECT_EQ(WrittenAndRead(config).*setting.Field, max);
      }
      if constexpr (std::is_floating_point_v<T>) {
        config.*setting.Field = std::numeric_limits<T>::quiet_NaN();
        EXPECT_EQ(WrittenAndRead(config).*setting.Field, T(*setting.Default));
      }
    }
  });
}

// Code changes a setting through one setter: it clamps before narrowing
// (300 must not wrap to 44 in a byte) and tells every subscriber once.
TEST(SettingsTable, ChangeSettingClampsAndTellsSubscribers) {
  const TProgramConfiguration saved = ProgramConfig;
  ProgramConfig = DefaultConfiguration();
  int told = 0;
  const int subscription = SubscribeSettingChanges([&] { ++told; });
  const struct {
    void (*change)();
    bool (*holds)();
  } cases[] = {
      {[] { ChangeSetting(&TProgramConfiguration::Gamma, 50.0L); },
       [] { return ProgramConfig.Gamma == 9.99f; }},
      {[] { ChangeSetting(&TProgramConfiguration::Gamma, 0.5); },
       [] { return ProgramConfig.Gamma == 0.5f; }},
      {[] { ChangeSetting(&TProgramConfiguration::LayerOperation, 300); },
       [] { return ProgramConfig.LayerOperation == 5; }},
      {[] { ChangeSetting(&TProgramConfiguration::FilterPasses, -4); },
       [] { return ProgramConfig.FilterPasses == 1; }},
      {[] { ChangeSetting(&TProgramConfiguration::LayerRange, -1000); },
       [] { return ProgramConfig.LayerRange == -99; }},
      {[] { ChangeSetting(&TProgramConfiguration::BackgroundLevel, std::numeric_limits<long double>::infinity()); },
       [] { return ProgramConfig.BackgroundLevel == 1.0L; }},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    told = 0;
    cases[i].change();
    EXPECT_TRUE(cases[i].holds());
    EXPECT_EQ(told, 1);
  }
  UnsubscribeSettingChanges(subscription);
  ChangeSetting(&TProgramConfiguration::Gamma, 2.0f);
  EXPECT_EQ(told, 1);
  ProgramConfig = saved;
}
