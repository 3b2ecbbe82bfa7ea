/*
 * Load reads a whole file as UTF-8 and hands it to Parse, which rebuilds the map of topics keyed
 * by context number.
 */
#include "app/HelpFile.h"

#include <QFile>
#include <QStringList>

namespace velmora {
namespace {

// 4 MiB; a larger file is refused like an unreadable one.
constexpr qint64 kMaxHelpFileBytes = 4 << 20;

}  // namespace

bool THelpFile::Load(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxHelpFileBytes) return false;
  Parse(QString::fromUtf8(file.readAll()));
  return true;
}

// A header with a non-numeric or negative number drops the lines after it until the next valid
// header. A repeated number replaces the earlier topic. "#topic 12 Saving files" gives context 12
// titled "Saving files"; "#topic 12" gives an empty title.
void THelpFile::Parse(const QString& text) {
  topics_.clear();
  THelpTopic* current = nullptr;
  const QStringList lines = text.split('\n');
  for (QString line : lines) {
    if (line.endsWith('\r')) line.chop(1);
    if (line.startsWith("#topic ")) {
      const QString rest = line.mid(7).trimmed();
      const qsizetype space = rest.indexOf(' ');
      bool ok = false;
      const int context = rest.left(space < 0 ? rest.size() : space).toInt(&ok);
      if (!ok || context < 0) {
        current = nullptr;
        continue;
      }
      THelpTopic& topic = topics_[context];
      topic = THelpTopic{context, space < 0 ? QString() : rest.mid(space + 1).trimmed(), {}};
      current = &topic;
    } else if (current) {
      current->Body += line + '\n';
    }
  }
}

const THelpTopic* THelpFile::Topic(int context) const {
  auto it = topics_.constFind(context);
  return it == topics_.constEnd() ? nullptr : &it.value();
}

}  // namespace velmora
