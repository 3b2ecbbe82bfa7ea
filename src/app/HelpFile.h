#pragma once
// The program's help file: topics addressed by context number.
//
// Format (UTF-8 text): a line "#topic N Title" starts the topic with context
// number N (0 is the contents page); the lines up to the next such line are
// the topic's body in Markdown. Lines before the first topic are ignored.

#include <QMap>
#include <QString>

namespace velmora {

struct THelpTopic {
  int Context = 0;
  QString Title;
  QString Body;  // Markdown
};

class THelpFile {
 public:
  // False when the file cannot be read; a file without topics loads empty.
  bool Load(const QString& fileName);
  void Parse(const QString& text);

  const THelpTopic* Topic(int context) const;
  const QMap<int, THelpTopic>& Topics() const { return topics_; }

 private:
  QMap<int, THelpTopic> topics_;
};

}  // namespace velmora
