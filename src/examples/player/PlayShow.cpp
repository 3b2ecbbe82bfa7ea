/*
 * Builds the Play Example tool window and handles its file list and buttons. Open examples fills
 * files_ and the list widget together, reading each file only up to its header to get its title.
 * Play One and Play All record a TSequence and pass an index to PlayFile, which loads the file
 * into the shared show list, hides the dialog and calls play_. PlaybackEnded and the single-shot
 * pause timer then decide what comes next. The speed spin edit writes into the program
 * configuration and is reloaded from it each time the dialog is shown.
 */
#include "examples/player/PlayShow.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>

#include "control/Configuration.h"
#include "control/SettingChange.h"
#include "control/ui/HelpHook.h"
#include "examples/ExamplePlayback.h"
#include "examples/ShowList.h"
#include "platform/ProgramFolder.h"
#include "platform/ui/PlaybackInputGuard.h"

namespace velmora {
namespace {

QPushButton* Button(const char* name, const QString& caption) {
  auto* button = new QPushButton(caption);
  button->setObjectName(name);
  // Keeps the button from becoming the dialog's default when it gets focus, so Enter does not
  // click it.
  button->setAutoDefault(false);
  return button;
}

QString EntryOf(const TShowList& header, const QString& file) {
  const QString name = QFileInfo(file).fileName();
  const QString title = QString::fromStdString(header.Header.TitleText());
  // With the title "Demo" and the file "/x/intro.shw" the entry is "Demo - intro.shw". An empty
  // title leaves just "intro.shw".
  return title.isEmpty() ? name : title + " - " + name;
}

}  // namespace

TPlayShowDlg::TPlayShowDlg(TShowList& show, std::function<void()> play, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      show_(show),
      play_(std::move(play)),
      pause_(new QTimer(this)) {
  setObjectName("PlayShowDlg");
  setWindowTitle("Play Example");
  // Each pause is started again by StartPause. On timeout, PauseOver picks the next file.
  pause_->setSingleShot(true);
  pause_->setInterval(kPlayAllPauseMs);
  connect(pause_, &QTimer::timeout, this, &TPlayShowDlg::PauseOver);
  CreateControls();
  UpdateButtons();
}

TPlayShowDlg::~TPlayShowDlg() = default;

void TPlayShowDlg::CreateControls() {
  btOpen_ = Button("btOpen", "Open examples");
  btPlayOne_ = Button("btPlayOne", "Play One");
  btPlayAll_ = Button("btPlayAll", "Play All");
  btClose_ = Button("btClose", "Close");
  btHelp_ = Button("btHelp", "Help");
  lstFileNames_ = new QListWidget;
  lstFileNames_->setObjectName("lstFileNames");
  lstFileNames_->setMinimumSize(320, 140);
  chbPlayCyclically_ = new QCheckBox("Play cyclically all examples until Esc is pressed");
  chbPlayCyclically_->setObjectName("chbPlayCyclically");
  seSpeed_ = new QSpinBox;
  seSpeed_->setObjectName("seSpeed");
  seSpeed_->setRange(kMinExampleSpeed, kMaxExampleSpeed);

  auto* speedRow = new QHBoxLayout;
  speedRow->addWidget(new QLabel("Speed"));
  speedRow->addWidget(seSpeed_);
  speedRow->addWidget(new QLabel("1..20"));
  speedRow->addStretch(1);
  auto* keys = new QGroupBox("Keys during playing");
  keys->setObjectName("gbKeys");
  auto* keyList = new QVBoxLayout(keys);
  for (const char* text : {"Esc - stop show", "Page Up - increase Speed", "Page Down - reduce Speed"})
    keyList->addWidget(new QLabel(text));

  auto* left = new QVBoxLayout;
  left->addWidget(lstFileNames_, 1);
  left->addWidget(chbPlayCyclically_);
  left->addLayout(speedRow);
  left->addWidget(keys);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {btOpen_, btPlayOne_, btPlayAll_, btClose_, btHelp_}) buttons->addWidget(b);
  buttons->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(buttons);

  connect(btOpen_, &QPushButton::clicked, this, &TPlayShowDlg::btOpenClick);
  connect(btPlayOne_, &QPushButton::clicked, this, &TPlayShowDlg::btPlayOneClick);
  connect(btPlayAll_, &QPushButton::clicked, this, &TPlayShowDlg::btPlayAllClick);
  // Close only hides the dialog. hideEvent still reports this through VisibilityChanged.
  connect(btClose_, &QPushButton::clicked, this, &QDialog::hide);
  connect(btHelp_, &QPushButton::clicked, this, [] { OpenHelpContext(kPlayShowHelpContext); });
  connect(lstFileNames_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  // Every step of the spin edit goes into the configuration at once. showEvent blocks this signal
  // while it loads the stored value.
  connect(seSpeed_, &QSpinBox::valueChanged, this,
          [](int speed) { ChangeSetting(&TProgramConfiguration::ExampleSpeed, speed); });
}

void TPlayShowDlg::UpdateButtons() {
  // Play All starts at the first file whatever is selected, but it is still enabled only when
  // there is a selection. SetFiles makes a selection whenever it lists a file.
  const bool selected = lstFileNames_->currentRow() >= 0;
  btPlayOne_->setEnabled(selected);
  btPlayAll_->setEnabled(selected);
}

void TPlayShowDlg::showEvent(QShowEvent* event) {
  // The signal is blocked so that loading the stored speed does not run ChangeSetting with the
  // value it just read.
  const QSignalBlocker quiet(seSpeed_);
  seSpeed_->setValue(ProgramConfig.ExampleSpeed);
  QDialog::showEvent(event);
  emit VisibilityChanged(true);
}

void TPlayShowDlg::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  emit VisibilityChanged(false);
}

QStringList TPlayShowDlg::RunFileDialog(const QString& folder) {
  // A runner set by SetFileDialogRunner replaces the dialog completely.
  if (dialogRunner_) return dialogRunner_(folder);
  QFileDialog dialog(this, "Open examples", folder, "Show Help files (*.shw)");
  dialog.setObjectName("OpenShowDialog");
  dialog.setFileMode(QFileDialog::ExistingFiles);
  // Examples can drive only the program's own dialogs.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

void TPlayShowDlg::btOpenClick() {
  const QStringList chosen =
      RunFileDialog(QString::fromStdString((ProgramFolder() / "Images").string()));
  // Cancelling gives no files, so the current list stays as it is.
  if (!chosen.isEmpty()) SetFiles(chosen);
}

// Each file is read up to its header for its title; a file that cannot be
// read is dropped.
void TPlayShowDlg::SetFiles(const QStringList& files) {
  // files_ and the list rows are filled together, so a row's index is its file's index in files_.
  files_.clear();
  lstFileNames_->clear();
  for (const QString& file : files) {
    TShowList header;
    if (!header.LoadHeaderFromFile(file.toStdString())) continue;
    files_.push_back(file);
    lstFileNames_->addItem(EntryOf(header, file));
  }
  if (!files_.isEmpty()) lstFileNames_->setCurrentRow(0);
  UpdateButtons();
}

void TPlayShowDlg::btPlayOneClick() {
  const int row = lstFileNames_->currentRow();
  // Also returns when nothing is selected (row -1).
  if (row < 0 || row >= files_.size()) return;
  // With All false, PlaybackEnded ends the sequence after this one file.
  sequence_ = TSequence{row, false};
  PlayFile(row);
}

void TPlayShowDlg::btPlayAllClick() {
  if (files_.isEmpty()) return;
  // Continued stays false until PauseOver moves on to a later file.
  sequence_ = TSequence{0, true};
  PlayFile(0);
}

void TPlayShowDlg::SetPauseMs(int milliseconds) { pause_->setInterval(milliseconds); }

// True only while the single-shot timer is still counting down the pause.
bool TPlayShowDlg::Pausing() const { return pause_->isActive(); }

// Read at each end of playback and of each pause, so ticking the box during a sequence affects the
// next step.
bool TPlayShowDlg::Cyclic() const { return chbPlayCyclically_->isChecked(); }

}  // namespace velmora
