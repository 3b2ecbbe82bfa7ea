// The collection file of the panel: loading, saving, the Open and Save As
// commands with their dialogs, and the load at start and save at exit.
#include <QFileDialog>
#include <QScrollBar>
#include <fstream>

#include "collections/CollectionFile.h"
#include "collections/CollectionPanel.h"
#include "collections/PaletteBox.h"
#include "control/Configuration.h"
#include "platform/UserChannel.h"

namespace velmora {
namespace {

// Replaces the "%s" in kCollectionNotFound with the file name. For example, "warm.col" gives
// "Collection file warm.col not found."
std::string NotFoundMessage(const std::string& fileName) {
  const std::string pattern = kCollectionNotFound;
  const std::size_t at = pattern.find("%s");
  return pattern.substr(0, at) + fileName + pattern.substr(at + 2);
}

}  // namespace

void TCollectionPanel::SetCollectionFileName(const std::string& fileName) {
  fileName_ = fileName;
  // The tool tip shows only the last path component, such as "warm.col" for
  // ".../Collection/warm.col". An empty name gives an empty tip.
  PaletteBox_->setToolTip(
      QString::fromStdString(std::filesystem::path(fileName).filename().string()));
}

void TCollectionPanel::LoadCollection(const std::string& fileName) {
  // The name is set before anything is read, so an empty name clears it and returns without
  // touching the collection.
  SetCollectionFileName(fileName);
  if (fileName.empty()) return;
  std::ifstream in(fileName, std::ios::binary);
  if (!in.is_open()) {
    // A file that cannot be opened leaves the panel with no file name, and the current colours
    // stay in place.
    SetCollectionFileName(std::string());
    ShowError(NotFoundMessage(fileName));
    return;
  }
  ReadCollection(in);
}

void TCollectionPanel::LoadCollectionFromStream(std::istream& in) {
  // A stream has no file behind it, so the name is cleared and a later exit save cannot write over
  // a file.
  SetCollectionFileName(std::string());
  ReadCollection(in);
}

bool TCollectionPanel::SaveCollectionToStream(std::ostream& out) {
  return WriteCollectionStream(out, collection_);
}

void TCollectionPanel::ReadCollection(std::istream& in) {
  // On ReadError the stream reader has already emptied the list. AfterLoad runs in every case so
  // the strip and labels show what is now loaded.
  if (ReadCollectionStream(in, collection_) == TCollectionRead::ReadError) {
    SetCollectionFileName(std::string());
    ShowError(kCollectionReadError);
  }
  AfterLoad();
}

void TCollectionPanel::AfterLoad() {
  modified_ = false;
  // A loaded collection counts as unchanged; its first colour is selected and the strip goes back
  // to the start.
  if (collection_.Count() > 0) collection_.Items(0)->Selected = true;
  UpdatePaletteScroll();
  PaletteScrollBar_->setValue(0);
  RefreshColorInfo();
  PaletteBox_->update();
}

bool TCollectionPanel::SaveCollection(const std::string& fileName) {
  switch (WriteCollectionFile(fileName, collection_)) {
    // NotCreated returns false without a message of its own.
    case TCollectionWrite::NotCreated:
      return false;
    case TCollectionWrite::WriteError:
      ShowError(kCollectionWriteError);
      return false;
    case TCollectionWrite::Saved:
      break;
  }
  // The name and the modified flag change only after a successful save, so a failed Save As keeps
  // the old file name.
  SetCollectionFileName(fileName);
  modified_ = false;
  return true;
}

void TCollectionPanel::mn_OpenPaletteClick() {
  // The save offer comes before the Open dialog. Any answer but Yes goes on without saving, and
  // cancelling the dialog keeps the current collection.
  if (modified_ && AskConfirmation(kCollectionModified) == IDYES) mn_SavePaletteAsClick();
  const std::filesystem::path chosen = RunDialog(TCollectionDialog::Open);
  if (!chosen.empty()) LoadCollection(chosen.string());
}

void TCollectionPanel::mn_SavePaletteAsClick() {
  const std::filesystem::path chosen = RunDialog(TCollectionDialog::Save);
  if (!chosen.empty()) SaveCollection(chosen.string());
}

void TCollectionPanel::LoadStartupCollection() {
  LoadCollection(ProgramConfig.CollectionFile);
  UpdatePaletteScroll();
  RefreshColorInfo();
}

void TCollectionPanel::SaveCollectionAtExit() {
  // A save that fails falls back to the question, so that changes the
  // user made are not lost without a word.
  if (ProgramConfig.SaveCollectionOnExit && !fileName_.empty() && SaveCollection(fileName_))
    return;
  if (modified_ && AskConfirmation(kCollectionModified) == IDYES) mn_SavePaletteAsClick();
}

std::filesystem::path TCollectionPanel::RunDialog(TCollectionDialog kind) {
  // The folder is computed on each call, which creates and seeds it, even when a test runner
  // replaces the dialog.
  const std::filesystem::path folder = DefaultCollectionFolder();
  if (dialogRunner_) return dialogRunner_(kind, folder);
  return RunFileDialog(kind, folder);
}

std::filesystem::path TCollectionPanel::RunFileDialog(TCollectionDialog kind,
                                                      const std::filesystem::path& folder) {
  const bool save = kind == TCollectionDialog::Save;
  QFileDialog dialog(this, save ? "Save Collection" : "Open Collection",
                     QString::fromStdString(folder.string()), "Collection (*.col)");
  dialog.setObjectName(save ? "dlgSavePalette" : "dlgOpenPalette");
  dialog.setDefaultSuffix(kCollectionExtension);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // An empty path stands for a cancel, which callers check with empty().
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first().toStdString();
}

}  // namespace velmora
