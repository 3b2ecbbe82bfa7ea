/*
 * Converts collection names between their stored single-byte form with CR LF breaks and the '\n'
 * form that text editing uses; FirstLineOfName gives a one-line label.
 */
#include "collections/CollectionText.h"

namespace velmora {

QString NameToText(const std::string& name) {
  QString text = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
  // Pairs are replaced first, so "a\r\nb" gives "a\nb" and not "a\n\nb", which the lone-CR step
  // alone would make.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

std::string TextToName(const QString& text) {
  QString crlf = text;
  // Collapsing pairs first keeps an existing CR LF from turning into CR CR LF in the next step.
  crlf.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  crlf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  const QByteArray bytes = crlf.toLatin1();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString FirstLineOfName(const std::string& name, int maxLength) {
  const std::size_t lineEnd = name.find_first_of("\r\n");
  const std::string firstLine = name.substr(0, lineEnd);
  return NameToText(firstLine).left(maxLength);
}

}  // namespace velmora
