/*
 * Checks which folder data files are written to and read from. By default the program folder is
 * the folder that holds the test executable. When the program folder is overridden and writable,
 * files are written there. When it cannot be written, or it holds the installed marker, files are
 * written under XDG_DATA_HOME/velmora. Each test sets the override and the environment before
 * calling the path functions, and TearDown clears both so the next test starts from the defaults.
 */
#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "TempDir.h"

namespace velmora {
namespace {

class ProgramFolderTest : public ::testing::Test {
 protected:
  // Runs even when a test fails, so a leftover override or XDG_DATA_HOME cannot change where later
  // tests resolve files.
  void TearDown() override {
    OverrideProgramFolder({});
    unsetenv("XDG_DATA_HOME");
  }
  testing::TempDir dir_;
};

TEST_F(ProgramFolderTest, ExecutableFolderByDefault) {
  // platform_tests is the test binary's own name, so finding it proves the default folder is the
  // executable's.
  EXPECT_TRUE(std::filesystem::exists(ProgramFolder() / "platform_tests"));
}

TEST_F(ProgramFolderTest, WritableProgramFolderHoldsWrittenFiles) {
  OverrideProgramFolder(dir_.Path());
  EXPECT_EQ(WritableDataFile("Velmora.cfg"), dir_ / "Velmora.cfg");
  EXPECT_EQ(DataFileForReading("Velmora.cfg"), dir_ / "Velmora.cfg");
}

TEST_F(ProgramFolderTest, ReadOnlyProgramFolderWritesToTheUserFolder) {
  // A folder that cannot be written: read-only for a normal user; one that
  // is missing is unwritable even for root, who runs CI.
  const auto program = dir_ / "program";
  const auto user = dir_ / "xdg";
  if (geteuid() == 0) {
    // leave `program` missing
  } else {
    std::filesystem::create_directories(program);
    chmod(program.c_str(), 0555);
  }
  setenv("XDG_DATA_HOME", user.c_str(), 1);
  OverrideProgramFolder(program);

  // Asking for a writable file also creates the velmora subfolder under XDG_DATA_HOME, which the
  // next check relies on.
  EXPECT_EQ(WritableDataFile("Velmora.cfg"), user / "velmora" / "Velmora.cfg");
  EXPECT_TRUE(std::filesystem::is_directory(user / "velmora"));
  EXPECT_EQ(DataFileForReading("Qveng.hlp"), program / "Qveng.hlp")
      << "shipped files are still read beside the program";
  // Gives the folder back its write permission so the temporary directory can delete it
  // afterwards.
  chmod(program.c_str(), 0755);
}

TEST_F(ProgramFolderTest, InstalledProgramFolderIsNeverWritten) {
  const auto user = dir_ / "xdg";
  std::filesystem::create_directories(dir_ / "program");
  // An empty marker file is enough: the folder itself can be written, yet its presence alone sends
  // writes to the user folder.
  testing::WriteAllBytes(dir_ / "program" / kInstalledMarkerName, {});
  setenv("XDG_DATA_HOME", user.c_str(), 1);
  OverrideProgramFolder(dir_ / "program");
  EXPECT_EQ(WritableDataFile("Velmora.cfg"), user / "velmora" / "Velmora.cfg");
}

}  // namespace
}  // namespace velmora
