/*
 * Saves and loads TShowList through real files in a temporary folder. A scripted user channel
 * collects the message boxes the list shows when something fails. The tests check how a file load
 * places image names beside the example, how a header-only load ends, and what a failed read or
 * write leaves behind. They also check how the stored snapshot of settings and colours reads back
 * over the user's own settings.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "ScriptedUserChannel.h"
#include "ShowTestSupport.h"
#include "TempDir.h"
#include "control/Configuration.h"
#include "imaging/StreamString.h"
#include "model/RefColorList.h"
#include "platform/UserChannel.h"

namespace velmora {
namespace {

class ShowListFile : public ::testing::Test {
 protected:
  testing::TempDir dir_;
  ScriptedUserChannel channel_;
  // scoped_ is declared after channel_, so it is constructed with the channel already built.
  ScopedUserChannel scoped_{channel_};
};

TEST_F(ShowListFile, ImageFilesAreFoundBesideTheExample) {
  TShowList show;
  testing::FillExample(show);
  ASSERT_TRUE(show.SaveToFile(dir_ / "demo.shw"));
  EXPECT_EQ(show.FileName, (dir_ / "demo.shw").string());
  TShowList loaded;
  ASSERT_TRUE(loaded.LoadFromFile(dir_ / "demo.shw"));
  EXPECT_EQ(loaded.FileName, (dir_ / "demo.shw").string());
  // Loading from a file puts the example's folder in front of the stored image name, which here
  // belongs to the fourth command.
  EXPECT_EQ(loaded.Items(3)->Text, (dir_ / "Portrait.jpg").string());
}

TEST_F(ShowListFile, StoredFoldersNeverLeaveTheExampleFolder) {
  TShowList show;
  show.AddImageFile("x");
  std::ostringstream out;
  show.SaveToStream(out);
  std::string bytes = out.str();
  const std::string hostile = "..\\../etc/passwd";
  // The saved list has no snapshot, so its last 5 bytes are the 4-byte length 1 and the name x.
  // They are replaced by the length 16, written low byte first, followed by the 16-byte name with
  // mixed separators.
  bytes.replace(bytes.size() - 5, 5, std::string(1, static_cast<char>(hostile.size())) +
                                         std::string(3, '\0') + hostile);
  // The snapshot is appended because a load fails unless the snapshot reads completely.
  bytes += testing::ExampleSnapshot();
  testing::WriteAllBytes(dir_ / "evil.shw", {bytes.begin(), bytes.end()});
  TShowList loaded;
  ASSERT_TRUE(loaded.LoadFromFile(dir_ / "evil.shw"));
  // Only the last component of the stored name survives, whichever separator precedes it, and it
  // is placed beside the example file.
  EXPECT_EQ(loaded.Items(0)->Text, (dir_ / "passwd").string());
}

TEST_F(ShowListFile, HeaderOnlyFromFile) {
  TShowList show;
  testing::FillExample(show);
  ASSERT_TRUE(show.SaveToFile(dir_ / "demo.shw"));
  TShowList header;
  ASSERT_TRUE(header.LoadHeaderFromFile(dir_ / "demo.shw"));
  // LoadHeaderFromFile reads only the header, adds no commands and leaves HeaderOnly false
  // afterwards.
  EXPECT_FALSE(header.HeaderOnly);
  EXPECT_EQ(header.Count(), 0);
  EXPECT_EQ(header.Header.TitleText(), "Skin tones");
}

TEST_F(ShowListFile, MissingFileIsAReadErrorAndClearsTheName) {
  TShowList show;
  show.FileName = "before.shw";
  EXPECT_FALSE(show.LoadFromFile(dir_ / "missing.shw"));
  // A failed load clears FileName and shows one read-error box naming the full path.
  EXPECT_EQ(show.FileName, "");
  ASSERT_EQ(channel_.Boxes().size(), 1u);
  EXPECT_EQ(channel_.Boxes()[0].text,
            "Example file " + (dir_ / "missing.shw").string() + " read error.");
}

TEST_F(ShowListFile, UnwritableFileIsAWriteError) {
  TShowList show;
  EXPECT_FALSE(show.SaveToFile(dir_ / "no-folder" / "a.shw"));
  // A failed save leaves FileName as it was, empty here, and shows one write-error box.
  EXPECT_EQ(show.FileName, "");
  ASSERT_EQ(channel_.Boxes().size(), 1u);
  EXPECT_EQ(channel_.Boxes()[0].text,
            "Example file " + (dir_ / "no-folder" / "a.shw").string() + " write error.");
}

// The snapshot the recorder takes, played back over the user's settings.
TEST_F(ShowListFile, SnapshotConfigurationKeepsTheUsersSpeedAndFolders) {
  TProgramConfiguration recorded;
  SetDefaultConfiguration(recorded);
  recorded.ExampleSpeed = 19;
  recorded.LayerOperation = 2;
  TRefColorList collection;
  collection.Add(std::make_unique<TRefColor>(TRefColor{false, 1, 2, 3, "Sky"}));
  std::ostringstream snapshot;
  WriteConfiguration(snapshot, false, recorded);
  WriteStreamString(snapshot, kCollectionMagic);
  collection.SaveToStream(snapshot);

  TShowList show;
  show.Snapshot = snapshot.str();
  ASSERT_TRUE(show.SaveToFile(dir_ / "demo.shw"));
  TShowList loaded;
  ASSERT_TRUE(loaded.LoadFromFile(dir_ / "demo.shw"));

  TProgramConfiguration user;
  SetDefaultConfiguration(user);
  user.ExampleSpeed = 4;
  user.ImagesFolder = "/my/pictures";
  user.CollectionFile = "/my/colours.col";
  std::istringstream in(loaded.Snapshot);
  // Reading the snapshot takes the recorded LayerOperation but keeps the user's speed, images
  // folder and collection file. The collection magic and then the colours follow in the same
  // stream.
  ASSERT_TRUE(ReadConfiguration(in, false, user));
  EXPECT_EQ(user.LayerOperation, 2);
  EXPECT_EQ(user.ExampleSpeed, 4);
  EXPECT_EQ(user.ImagesFolder, "/my/pictures");
  EXPECT_EQ(user.CollectionFile, "/my/colours.col");
  std::string magic;
  ASSERT_TRUE(ReadStreamString(in, magic, kCollectionMagicLength));
  EXPECT_EQ(magic, kCollectionMagic);
  TRefColorList colours;
  ASSERT_TRUE(colours.LoadFromStream(in));
  EXPECT_EQ(colours.Items(0)->Name, "Sky");
}

}  // namespace
}  // namespace velmora
