// velmora_make_example SCRIPT OUTPUT.shw STARTER.col [--shots FOLDER]
//                      [--summary FILE]
//
// Plays SCRIPT (resources/examples/README.md) on the program's main window,
// offscreen on a screen of 1280 x 1024 pixels, and saves the example it
// makes as OUTPUT. The program runs from a fresh program folder of its own
// whose collection is STARTER.col, as on a first start. With --shots, a
// picture of the screen before every step goes into FOLDER; with --summary,
// what the example leaves behind (EndStateSummary.h) goes into FILE.

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ExampleMaker.h"
#include "ExampleScript.h"
#include "EndStateSummary.h"
#include "app/MainWindow.h"
#include "control/Configuration.h"
#include "examples/ShowList.h"
#include "platform/ProgramFolder.h"

namespace {

namespace fs = std::filesystem;

// The screen that xvfb-run gives by default, without window frames, as a
// bare X server has them.
constexpr const char* kScreenConfig = R"({
  "synchronousWindowSystemEvents": false,
  "windowFrameMargins": false,
  "screens": [ { "name": "Screen", "x": 0, "y": 0, "width": 1280, "height": 1024,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ]
})";

bool WriteText(const fs::path& file, const char* text) {
  std::ofstream out(file);
  out << text;
  return bool(out);
}

// A fresh program folder: the starter collection and the settings of a
// first start, with the window in its normal state at the screen's corner
// and no techniques box.
bool PrepareProgramFolder(const fs::path& folder, const fs::path& starter) {
  std::error_code error;
  fs::create_directories(folder / "Collection", error);
  fs::copy_file(starter, folder / "Collection" / starter.filename(), error);
  if (error) return false;
  velmora::OverrideProgramFolder(folder);
  velmora::TProgramConfiguration config;
  velmora::SetDefaultConfiguration(config);
  config.ShowTechniquesAtStartup = false;
  config.MainWindowState = 0;
  config.MainLeft = 0;
  config.MainTop = 0;
  return velmora::SaveConfiguration(config);
}

// The offscreen platform's remarks about what it cannot do are no news.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (message.contains("propagateSizeHints") || message.contains("XDG_RUNTIME_DIR")) return;
  if (type != QtDebugMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

int Usage() {
  std::fputs(
      "usage: velmora_make_example SCRIPT OUTPUT.shw STARTER.col [--shots FOLDER] "
      "[--summary FILE]\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 4 || argc % 2 != 0) return Usage();
  fs::path shots, summaryFile;
  for (int i = 4; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--shots") shots = fs::absolute(argv[i + 1]);
    else if (option == "--summary") summaryFile = fs::absolute(argv[i + 1]);
    else return Usage();
  }
  const fs::path scriptFile = fs::absolute(argv[1]);
  const fs::path output = fs::absolute(argv[2]);
  const fs::path starter = fs::absolute(argv[3]);

  std::ifstream in(scriptFile);
  velmora::TExampleScript script = velmora::ReadExampleScript(in);
  if (!in.eof() && !in) {
    std::fprintf(stderr, "%s: cannot read\n", scriptFile.c_str());
    return 1;
  }
  if (!script.Error.empty()) {
    std::fprintf(stderr, "%s: %s\n", scriptFile.c_str(), script.Error.c_str());
    return 1;
  }

  QTemporaryDir work;
  if (!work.isValid()) return 1;
  const fs::path folder = work.path().toStdString();
  const fs::path screenConfig = folder / "screen.json";
  if (!WriteText(screenConfig, kScreenConfig)) return 1;
  qInstallMessageHandler(QuietMessages);
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screenConfig.string()).c_str());
  QApplication app(argc, argv);
  if (!PrepareProgramFolder(folder / "program", starter)) {
    std::fprintf(stderr, "cannot prepare a program folder with %s\n", starter.c_str());
    return 1;
  }

  auto* window = new velmora::TfrmMDIParent;
  window->show();
  velmora::TExampleMaker maker(*window, std::move(script), scriptFile.parent_path());
  if (!shots.empty()) {
    fs::create_directories(shots);
    maker.SetShotFolder(shots);
  }
  int status = 1;
  QObject::connect(&maker, &velmora::TExampleMaker::Finished, &app, [&](const QString& error) {
    if (!error.isEmpty()) {
      std::fprintf(stderr, "%s: %s\n", scriptFile.c_str(), qPrintable(error));
    } else if (maker.Example().Count() == 0) {
      std::fprintf(stderr, "%s: no commands\n", scriptFile.c_str());
    } else if (maker.Example().SaveToFile(output)) {
      status = 0;
      if (!summaryFile.empty()) {
        std::ofstream summary(summaryFile);
        summary << velmora::EndStateSummary(*window);
        if (!summary) status = 1;
      }
    }
    // Leaving must not ask about the pictures or the collection.
    QCoreApplication::exit(status);
  });
  QTimer::singleShot(0, &maker, &velmora::TExampleMaker::Start);
  app.exec();
  // The main window is left to the process's end: closing it would ask
  // about unsaved pictures.
  std::fflush(stderr);
  std::_Exit(status);
}
