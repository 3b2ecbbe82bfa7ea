/*
 * Runs LoadConfiguration and SaveConfiguration against a real file in a temporary folder, with a
 * scripted user channel recording any message boxes. SetUp points the program folder at the fresh
 * directory and TearDown clears the override, so File names a path inside that directory.
 */
#include <gtest/gtest.h>

#include "ConfigTestSupport.h"
#include "ScriptedUserChannel.h"
#include "TempDir.h"
#include "platform/ProgramFolder.h"
#include "platform/UserChannel.h"

namespace velmora {
namespace {

using testing::DefaultConfiguration;

class ConfigurationFile : public ::testing::Test {
 protected:
  void SetUp() override { OverrideProgramFolder(dir_.Path()); }
  void TearDown() override { OverrideProgramFolder({}); }
  std::filesystem::path File() const { return dir_ / kConfigurationFileName; }

  testing::TempDir dir_;
  ScriptedUserChannel channel_;
  ScopedUserChannel scoped_{channel_};
};

TEST_F(ConfigurationFile, MissingFileGivesDefaults) {
  TProgramConfiguration c;
  EXPECT_FALSE(LoadConfiguration(c));
  EXPECT_EQ(c, DefaultConfiguration());
  EXPECT_TRUE(channel_.Boxes().empty());
}

TEST_F(ConfigurationFile, SaveAndLoad) {
  TProgramConfiguration c = DefaultConfiguration();
  c.Gamma = 2.5f;
  c.CollectionFile = "/x/y.col";
  ASSERT_TRUE(SaveConfiguration(c));
  // A full write is 423 bytes plus the folder text plus the 8 characters of "/x/y.col".
  EXPECT_EQ(std::filesystem::file_size(File()), 423u + c.ImagesFolder.size() + 8u);
  TProgramConfiguration read;
  ASSERT_TRUE(LoadConfiguration(read));
  EXPECT_EQ(read, c);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()),
                          std::filesystem::directory_iterator()),
            1);  // no temporary file left behind
}

TEST_F(ConfigurationFile, ShortFileIsTreatedAsUnreadable) {
  TProgramConfiguration c = DefaultConfiguration();
  c.LayerOperation = 3;
  ASSERT_TRUE(SaveConfiguration(c));
  auto bytes = testing::ReadAllBytes(File());
  // Cutting the file to 200 bytes leaves the block short: loading fails quietly, without a message
  // box, and the record gets the defaults.
  bytes.resize(200);
  testing::WriteAllBytes(File(), bytes);
  TProgramConfiguration read;
  EXPECT_FALSE(LoadConfiguration(read));
  EXPECT_EQ(read, DefaultConfiguration());
  EXPECT_TRUE(channel_.Boxes().empty());
}

}  // namespace
}  // namespace velmora
