#pragma once
// A temporary program folder for one test: the main window reads and
// writes its settings there. The techniques box stays off, because a modal
// box would wait for a user.

#include <memory>

#include "TempDir.h"
#include "control/Configuration.h"
#include "platform/ProgramFolder.h"

namespace velmora::testing {

class ProgramFolderFixture {
 public:
  explicit ProgramFolderFixture(bool showTechniques = false) {
    // The program's own files come along: the TIFF module and the help file.
    const std::filesystem::path program = ProgramFolder();
    for (const char* file : {"TIFF.DLL", "Qveng.hlp"}) {
      std::error_code ec;
      std::filesystem::copy_file(program / file, dir_.Path() / file, ec);
    }
    OverrideProgramFolder(dir_.Path());
    TProgramConfiguration config;
    SetDefaultConfiguration(config);
    config.ShowTechniquesAtStartup = showTechniques;
    SaveConfiguration(config);
  }
  ~ProgramFolderFixture() { OverrideProgramFolder({}); }

  const TempDir& Dir() const { return dir_; }

 private:
  TempDir dir_;
};

}  // namespace velmora::testing
