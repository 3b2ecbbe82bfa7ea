#pragma once
// The program's command line: pictures to open, as a desktop's file
// manager or a shell hands them over.

#include <QStringList>

namespace velmora {

struct TCommandLine {
  // Absolute file names, in the order given.
  QStringList Files;
  bool Help = false;
  bool Version = false;
  // After start-up, write the captions of the main window and of every
  // picture window to standard output and quit (for checking an installed
  // program without a person at the screen).
  bool PrintWindows = false;
  // Set when the arguments make no sense (an unknown option).
  QString Error;
};

// Reads `arguments` (the program name first; Qt's own options already
// taken out by the application).
TCommandLine ReadCommandLine(const QStringList& arguments);

// Whether `arguments` ask for the help or the version text, which the
// program answers before it connects to a display.
bool AsksForInformation(const QStringList& arguments);

QString CommandLineUsage();
QString VersionText();

// A picture argument as a file name: relative names are taken from the
// current folder, and file: URLs become the file they name.
QString PictureArgumentPath(const QString& argument);

}  // namespace velmora
