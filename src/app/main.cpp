/*
 * Starts the program. Help or version requests are answered from the raw arguments before any
 * QApplication exists. Otherwise the command line is read again from Qt's arguments, errors are
 * reported with exit code 2, and the main window is shown and opens the start-up files. With
 * PrintWindows the window titles go to stdout and the program exits once the start-up files are
 * open, or at once when none are given.
 */
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <cstdio>

#include "app/AppIcon.h"
#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "windows/MDIChild.h"

namespace {

QStringList RawArguments(int argc, char* argv[]) {
  QStringList arguments;
  // argv bytes are decoded with the local 8-bit encoding.
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

// Help and version need no display: answered before Qt looks for one.
int AnswerInformation(const velmora::TCommandLine& commandLine) {
  const QString text = commandLine.Help ? velmora::CommandLineUsage() : velmora::VersionText();
  std::fputs(qPrintable(text), stdout);
  return 0;
}

void PrintWindowsAndQuit(const velmora::TfrmMDIParent& window) {
  std::printf("%s\n", qPrintable(window.windowTitle()));
  for (const QMdiSubWindow* sub : window.MdiArea()->subWindowList()) {
    const auto* child = qobject_cast<const velmora::TfrmMDIChild*>(sub->widget());
    // A subwindow whose widget isn't a TfrmMDIChild falls back to the subwindow's own title.
    std::printf("%s\n", qPrintable(child ? child->ShownCaption() : sub->windowTitle()));
  }
  std::fflush(stdout);
  // Ends the event loop, so QApplication::exec in main returns 0.
  QCoreApplication::exit(0);
}

}  // namespace

int main(int argc, char* argv[]) {
  const QStringList raw = RawArguments(argc, argv);
  if (velmora::AsksForInformation(raw)) return AnswerInformation(velmora::ReadCommandLine(raw));

  QApplication app(argc, argv);
  QApplication::setApplicationName("Velmora");
  QApplication::setApplicationVersion("3.72");
  // Desktops match the window to velmora.desktop (its name and icon).
  QGuiApplication::setDesktopFileName("velmora");
  QApplication::setWindowIcon(velmora::ProgramIcon());
  const velmora::TCommandLine commandLine = velmora::ReadCommandLine(QApplication::arguments());
  if (!commandLine.Error.isEmpty()) {
    std::fprintf(stderr, "%s\n%s", qPrintable(commandLine.Error),
                 qPrintable(velmora::CommandLineUsage()));
    // Exit code 2 for command-line errors, after the error and the usage have gone to stderr.
    return 2;
  }

  velmora::TfrmMDIParent window;
  window.show();
  if (commandLine.PrintWindows) {
    // With no files nothing emits StartupFilesOpened, so a zero timer prints the titles as soon as
    // the event loop runs.
    if (commandLine.Files.isEmpty())
      QTimer::singleShot(0, &window, [&window] { PrintWindowsAndQuit(window); });
    QObject::connect(&window, &velmora::TfrmMDIParent::StartupFilesOpened, &window,
                     [&window] { PrintWindowsAndQuit(window); });
  }
  if (!commandLine.Files.isEmpty()) window.OpenFilesAtStart(commandLine.Files);
  return QApplication::exec();
}
