#pragma once
// The help window: shows topics of the help file by context number, with a
// list of all topics beside them.

#include <QWidget>

#include "app/HelpFile.h"

class QListWidget;
class QTextBrowser;

namespace velmora {

inline constexpr const char* kHelpFileName = "Qveng.hlp";
inline constexpr int kHelpContents = 0;

class HelpViewer : public QWidget {
  Q_OBJECT

 public:
  explicit HelpViewer(QWidget* owner = nullptr);

  // Loads the help file on first use; shows and raises the window.
  void ShowContents();
  void ShowContext(int context);
  int CurrentContext() const { return current_; }
  QString CurrentTitle() const;

 private:
  void EnsureLoaded();
  void StayUsableBeside(QWidget* modal);
  void Show(int context);

  THelpFile file_;
  bool loaded_ = false;
  int current_ = -1;
  QListWidget* topicList_;
  QTextBrowser* page_;
};

}  // namespace velmora
