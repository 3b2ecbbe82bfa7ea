// Debris of killed writers: recognized by name, removed when its owner is
// gone, and never while a live process may still write it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <set>

#include "KilledWriter.h"
#include "TempDir.h"
#include "platform/SafeFile.h"
#include "platform/StaleTemporaries.h"

namespace velmora {
namespace {

using testing::FileNamesIn;
using testing::KilledWriter;
using testing::TempDir;
using testing::WriteAllBytes;

std::string ThisHost() {
  return OwnerTagOfThisProcess().substr(OwnerTagOfThisProcess().find('@') + 1);
}

// A process id that no process has now.
pid_t FreePid() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

// The writer's own temporary, half written, as a kill leaves it.
void StartWriting(const std::filesystem::path& target) {
  auto* writer = new SafeFileWriter(target);  // never destroyed: the process is killed
  writer->Stream() << "half a picture";
  writer->Stream().flush();
}

TEST(StaleTemporaries, NamesCarryTheirOwner) {
  const std::string tag = OwnerTagOfThisProcess();
  EXPECT_EQ(tag, std::to_string(::getpid()) + "@" + ThisHost());
  ASSERT_TRUE(ParseOwnerTag(tag));
  EXPECT_EQ(ParseOwnerTag(tag)->Pid, ::getpid());

  struct Case {
    const char* Name;
    const char* Target;  // nullptr: not a temporary name
    pid_t Pid;
    const char* Host;
  };
  const Case cases[] = {
      {"photo.jpg.tmp-25984-0", "photo.jpg", 25984, ""},  // named before hosts were
      {"photo.jpg.tmp-25984@node-7-12", "photo.jpg", 25984, "node-7"},
      {"a.tmp-1.tmp-3@h-0", "a.tmp-1", 3, "h"},
      {"photo.jpg.tmp-0-0", nullptr, 0, ""},
      {"photo.jpg.tmp--5-0", nullptr, 0, ""},
      {"photo.jpg.tmp-99999999999-0", nullptr, 0, ""},
      {"photo.jpg.tmp-12@-0", nullptr, 0, ""},
      {"photo.jpg.tmp-12@a.b-0", nullptr, 0, ""},
      {"photo.jpg.tmp-12-", nullptr, 0, ""},
      {"photo.jpg.tmp-12-x", nullptr, 0, ""},
      {".tmp-12-0", nullptr, 0, ""},
      {"photo.jpg", nullptr, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto parsed = ParseSafeTemporaryName(c.Name);
    ASSERT_EQ(parsed.has_value(), c.Target != nullptr);
    if (!parsed) continue;
    EXPECT_EQ(parsed->TargetName, c.Target);
    EXPECT_EQ(parsed->Owner.Pid, c.Pid);
    EXPECT_EQ(parsed->Owner.Host, c.Host);
  }
}

TEST(StaleTemporaries, KilledWritersDebrisGoesWhenTheTargetIsWrittenNext) {
  TempDir dir;
  const auto target = dir / "photo.jpg";
  KilledWriter zombie([&] { StartWriting(target); });
  KilledWriter reaped([&] { StartWriting(target); });
  KilledWriter live([&] { StartWriting(target); });
  KilledWriter other([&] { StartWriting(dir / "other.jpg"); });
  ASSERT_TRUE(zombie.Started() && reaped.Started() && live.Started() && other.Started());
  // The writers' counters go on from the test's: find their files by owner.
  const auto fileOf = [&dir](const KilledWriter& writer) {
    const std::string mark = ".tmp-" + std::to_string(writer.Pid()) + "@" + ThisHost() + "-";
    for (const std::string& name : FileNamesIn(dir.Path()))
      if (name.find(mark) != std::string::npos) return name;
    return std::string();
  };
  const std::string liveName = fileOf(live);
  const std::string otherName = fileOf(other);
  ASSERT_FALSE(liveName.empty() || otherName.empty());
  // Another machine's writer of the same folder, whose process id means
  // nothing here.
  const std::string foreign = "photo.jpg.tmp-" + std::to_string(FreePid()) + "@elsewhere-0";
  WriteAllBytes(dir / foreign, {1});
  ASSERT_EQ(FileNamesIn(dir.Path()).size(), 5u);

  zombie.Kill(false);
  reaped.Kill(true);
  other.Kill(true);
  {
    SafeFileWriter writer(target);
    writer.Stream() << "complete";
    ASSERT_TRUE(writer.Commit());
  }
  const std::set<std::string> left = FileNamesIn(dir.Path());
  EXPECT_EQ(left, (std::set<std::string>{"photo.jpg", liveName, foreign, otherName}))
      << "the live writer's and the other host's files stay, and so does another target's";
}

TEST(StaleTemporaries, AProcessIdTakenOverByANewerProcessIsNoOwner) {
  TempDir dir;
  // Named with this process's id, but last written before this process
  // started: a killed process of a restarted container had the same id.
  const std::string name = "photo.jpg.tmp-" + OwnerTagOfThisProcess() + "-0";
  WriteAllBytes(dir / name, {1});
  TTemporaryOwner self{::getpid(), ""};
  EXPECT_FALSE(OwnerIsGone(self, dir / name)) << "just written: this process may be writing it";
  struct timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 24 * 3600 * 400L, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir / name).c_str(), times, 0), 0);
  EXPECT_TRUE(OwnerIsGone(self, dir / name));
  EXPECT_EQ(RemoveStaleTemporaries(dir.Path(),
                                   [](const std::string& entry) {
                                     auto parsed = ParseSafeTemporaryName(entry);
                                     return parsed ? std::optional(parsed->Owner) : std::nullopt;
                                   }),
            1u);
  EXPECT_TRUE(FileNamesIn(dir.Path()).empty());
}

TEST(StaleTemporaries, AClearedFolderIsNotReadAgainForEachFile) {
  TempDir dir;
  const std::string stale = "photo.jpg.tmp-" + std::to_string(FreePid()) + "-0";
  WriteAllBytes(dir / stale, {1});
  MarkFolderCleared(dir.Path() / "." / "");
  EXPECT_TRUE(FolderWasCleared(dir.Path()));
  {
    SafeFileWriter writer(dir / "photo.jpg");
    writer.Stream() << "complete";
    ASSERT_TRUE(writer.Commit());
  }
  EXPECT_TRUE(FileNamesIn(dir.Path()).count(stale));
}

}  // namespace
}  // namespace velmora
