#include "app/HelpViewer.h"

#include <QApplication>
#include <QBoxLayout>
#include <QWindow>
#include <QListWidget>
#include <QSplitter>
#include <QTextBrowser>

#include "platform/ProgramFolder.h"

namespace velmora {

HelpViewer::HelpViewer(QWidget* owner)
    : QWidget(owner, Qt::Window), topicList_(new QListWidget), page_(new QTextBrowser) {
  setObjectName("HelpViewer");
  setWindowTitle("Velmora Help");
  topicList_->setObjectName("lstTopics");
  page_->setObjectName("HelpPage");
  page_->setOpenLinks(false);
  auto* splitter = new QSplitter;
  splitter->addWidget(topicList_);
  splitter->addWidget(page_);
  splitter->setStretchFactor(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter);
  resize(760, 520);

  connect(topicList_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) Show(topicList_->item(row)->data(Qt::UserRole).toInt());
  });
  // Links of the form "topic:N" move between topics.
  connect(page_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    if (url.scheme() == "topic") ShowContext(url.path().toInt());
  });
}

void HelpViewer::EnsureLoaded() {
  if (loaded_) return;
  loaded_ = true;
  const auto path = DataFileForReading(kHelpFileName);
  if (!file_.Load(QString::fromStdString(path.string())))
    file_.Parse(QString("#topic 0 Help\nThe help file %1 was not found beside the program.\n")
                    .arg(kHelpFileName));
  for (const THelpTopic& topic : file_.Topics()) {
    auto* item = new QListWidgetItem(topic.Title, topicList_);
    item->setData(Qt::UserRole, topic.Context);
  }
}

void HelpViewer::ShowContents() { ShowContext(kHelpContents); }

void HelpViewer::ShowContext(int context) {
  EnsureLoaded();
  Show(context);
  show();
  StayUsableBeside(QApplication::activeModalWidget());
  raise();
  activateWindow();
}

// A modal dialog blocks every window that is not its own. Help asked for
// while a dialog is up becomes a transient window of that dialog, so it
// takes clicks and scrolls beside it; once the dialog is gone it belongs to
// its owner again.
void HelpViewer::StayUsableBeside(QWidget* modal) {
  QWindow* own = windowHandle();
  if (!own) return;
  QWidget* anchor = modal && modal->window() != this ? modal->window() : parentWidget();
  QWindow* parent = anchor ? anchor->window()->windowHandle() : nullptr;
  if (own->transientParent() != parent) own->setTransientParent(parent);
}

void HelpViewer::Show(int context) {
  const THelpTopic* topic = file_.Topic(context);
  if (!topic) topic = file_.Topic(kHelpContents);
  if (!topic) return;
  current_ = topic->Context;
  page_->setMarkdown("# " + topic->Title + "\n\n" + topic->Body);
  for (int row = 0; row < topicList_->count(); ++row)
    if (topicList_->item(row)->data(Qt::UserRole).toInt() == current_) {
      const QSignalBlocker block(topicList_);
      topicList_->setCurrentRow(row);
    }
}

QString HelpViewer::CurrentTitle() const {
  const THelpTopic* topic = file_.Topic(current_);
  return topic ? topic->Title : QString();
}

}  // namespace velmora
