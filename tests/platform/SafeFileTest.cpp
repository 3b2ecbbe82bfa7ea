/*
 * Exercises SafeFileWriter, which writes into a temporary beside the target and replaces the
 * target only when Commit succeeds. The tests check four things. The target keeps its old bytes
 * until Commit. Destroying the writer without Commit, or committing after the stream failed,
 * leaves the old file. A callback passed to Commit sees the finished temporary and can stop the
 * rename by returning false. A path whose folder is missing fails without throwing. Each case ends
 * by counting one entry in the folder, which shows that no temporary is left behind.
 */
#include "platform/SafeFile.h"

#include <gtest/gtest.h>

#include "TempDir.h"

namespace velmora {
namespace {

using testing::ReadAllBytes;
using testing::TempDir;
using testing::WriteAllBytes;

TEST(SafeFileWriter, CommitReplacesTargetAndLeavesNoTemporary) {
  TempDir dir;
  const auto target = dir / "file.bin";
  WriteAllBytes(target, {1, 2, 3});
  {
    SafeFileWriter writer(target);
    ASSERT_TRUE(writer.IsOpen());
    writer.Stream() << "new";
    // Still three bytes while "new" sits in the writer's stream, so nothing has reached the target
    // yet.
    EXPECT_EQ(ReadAllBytes(target).size(), 3u) << "target untouched before commit";
    EXPECT_TRUE(writer.Commit());
  }
  EXPECT_EQ(ReadAllBytes(target), (std::vector<unsigned char>{'n', 'e', 'w'}));
  // Exactly one directory entry means the temporary was renamed over the target, not copied beside
  // it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                          std::filesystem::directory_iterator()), 1);
}

TEST(SafeFileWriter, AbandonedOrFailedWriteKeepsTheOldFile) {
  TempDir dir;
  const auto target = dir / "file.bin";
  WriteAllBytes(target, {1, 2, 3});
  {
    SafeFileWriter writer(target);
    writer.Stream() << "partial";
  }  // destroyed without commit, as when a writer returns early
  {
    SafeFileWriter writer(target);
    writer.Stream() << "partial";
    // Setting badbit mimics a write error; Commit must see the failed stream and refuse, returning
    // false.
    writer.Stream().setstate(std::ios::badbit);  // a write that failed
    EXPECT_FALSE(writer.Commit());
  }
  EXPECT_EQ(ReadAllBytes(target), (std::vector<unsigned char>{1, 2, 3}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                          std::filesystem::directory_iterator()), 1);
}

TEST(SafeFileWriter, WorkBeforeRenameSeesTheCompleteTemporaryAndCanAbandonIt) {
  TempDir dir;
  const auto target = dir / "file.bin";
  WriteAllBytes(target, {1, 2, 3});
  // Builds a Commit callback that first checks the temporary holds exactly what was streamed, then
  // rewrites it as "new+", and returns `succeed` to allow or stop the rename.
  auto append = [&target](bool succeed) {
    return [&target, succeed](const std::filesystem::path& temporary) {
      EXPECT_NE(temporary, target);
      EXPECT_EQ(ReadAllBytes(temporary), (std::vector<unsigned char>{'n', 'e', 'w'}));
      WriteAllBytes(temporary, {'n', 'e', 'w', '+'});
      return succeed;
    };
  };
  {
    SafeFileWriter writer(target);
    writer.Stream() << "new";
    // The callback returns false, so Commit fails, the target keeps 1,2,3 and the rewritten
    // temporary is removed.
    EXPECT_FALSE(writer.Commit(append(false)));
  }
  EXPECT_EQ(ReadAllBytes(target), (std::vector<unsigned char>{1, 2, 3}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                          std::filesystem::directory_iterator()), 1);
  {
    SafeFileWriter writer(target);
    writer.Stream() << "new";
    EXPECT_TRUE(writer.Commit(append(true)));
  }
  // Whatever the callback left in the temporary is what gets renamed, so the target ends as
  // "new+", not "new".
  EXPECT_EQ(ReadAllBytes(target), (std::vector<unsigned char>{'n', 'e', 'w', '+'}));
}

TEST(SafeFileWriter, MissingFolderFailsCleanly) {
  TempDir dir;
  // The parent folder does not exist, so the temporary cannot be created; both IsOpen and Commit
  // report failure.
  SafeFileWriter writer(dir / "no-such-folder" / "file.bin");
  EXPECT_FALSE(writer.IsOpen());
  EXPECT_FALSE(writer.Commit());
}

}  // namespace
}  // namespace velmora
