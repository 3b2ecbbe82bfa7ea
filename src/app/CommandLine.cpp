/*
 * Turns the program's arguments into a TCommandLine. Non-option arguments become absolute file
 * names, the known options set flags, and the first unknown option becomes the error. The help and
 * version texts are also kept here.
 */
#include "app/CommandLine.h"

#include <QFileInfo>
#include <QUrl>

namespace velmora {
namespace {

bool IsHelp(const QString& a) { return a == "-h" || a == "--help"; }
bool IsVersion(const QString& a) { return a == "-v" || a == "--version"; }

}  // namespace

QString PictureArgumentPath(const QString& argument) {
  QString name = argument;
  if (argument.startsWith("file:", Qt::CaseInsensitive)) {
    const QUrl url(argument);
    // A file: URL that names no local file keeps its text, which is then resolved as a relative
    // name.
    if (url.isLocalFile()) name = url.toLocalFile();
  }
  // An empty name is returned as it is, without going through QFileInfo.
  return name.isEmpty() ? name : QFileInfo(name).absoluteFilePath();
}

TCommandLine ReadCommandLine(const QStringList& arguments) {
  TCommandLine result;
  bool optionsEnded = false;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    // Three kinds of argument count as files: everything after "--", anything not starting with
    // '-', and a lone "-". Empty arguments are dropped.
    if (optionsEnded || !a.startsWith('-') || a == "-") {
      if (!a.isEmpty()) result.Files << PictureArgumentPath(a);
    } else if (a == "--") {
      optionsEnded = true;
    } else if (IsHelp(a)) {
      result.Help = true;
    } else if (IsVersion(a)) {
      result.Version = true;
    } else if (a == "--print-windows") {
      result.PrintWindows = true;
    } else if (result.Error.isEmpty()) {
      result.Error = QString("velmora: unknown option '%1'").arg(a);
    }
  }
  return result;
}

bool AsksForInformation(const QStringList& arguments) {
  // The scan stops at "--", so a file named "-h" after it does not ask for help.
  for (qsizetype i = 1; i < arguments.size() && arguments[i] != "--"; ++i)
    if (IsHelp(arguments[i]) || IsVersion(arguments[i])) return true;
  return false;
}

QString CommandLineUsage() {
  return "Usage: velmora [OPTION]... [PICTURE]...\n"
         "Colour correction of photographs and scans. Every BMP, JPEG or TIFF\n"
         "PICTURE opens in a window of its own.\n"
         "\n"
         "  -h, --help     show this text\n"
         "  -v, --version  show the version\n"
         "\n"
         "The standard options of Qt programs (-platform, -style, ...) are\n"
         "accepted as well.\n";
}

QString VersionText() { return "Velmora 3.72\n"; }

}  // namespace velmora
