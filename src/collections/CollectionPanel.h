#pragma once
// The collection on the main window's lower panel: the strip of colour
// cells with its scroll bar, the move arrows, the selected colour's values
// and name, the Add/Edit/Delete buttons and context menu, and the
// collection file (open, save as, the start-up load and the save at exit).
// The panel owns the collection and its state; the selected colour is the
// current reference colour of the settings record.

#include <QFrame>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include "model/RefColorList.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;

namespace velmora {

class TUpDownArrows;
class TPaletteBox;

enum class TCollectionDialog { Open, Save };

// Runs a collection file dialog in `folder`; the chosen file, or an empty
// path when the user cancelled.
using TCollectionDialogRunner =
    std::function<std::filesystem::path(TCollectionDialog, const std::filesystem::path& folder)>;

// Runs the colour editor with a caption on `color`; false when cancelled,
// else `color` holds the edited values and name.
using TColorEditorRunner = std::function<bool(const QString& caption, TRefColor& color)>;

inline constexpr int kCommentLength = 30;

class TCollectionPanel : public QWidget {
  Q_OBJECT

 public:
  explicit TCollectionPanel(QWidget* parent = nullptr);
  ~TCollectionPanel() override;

  TRefColorList& Collection() { return collection_; }
  const std::string& CollectionFileName() const { return fileName_; }
  bool Modified() const { return modified_; }
  int ScrollPosition() const;

  // The file operations.
  void LoadCollection(const std::string& fileName);
  bool SaveCollection(const std::string& fileName);
  // The collection block of recorded examples: magic and colours. Reading
  // one leaves the collection without a file name.
  bool SaveCollectionToStream(std::ostream& out);
  void LoadCollectionFromStream(std::istream& in);
  void mn_OpenPaletteClick();
  void mn_SavePaletteAsClick();
  // Start-up: the collection the settings name, its scroll range and labels.
  void LoadStartupCollection();
  // Shutdown: save under the current name when the settings say so, else
  // offer to save a modified collection.
  void SaveCollectionAtExit();

  // The list operations.
  void AddCollectionColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                          const std::string& name);
  // A colour taken from a picture: red in bits 0-7, green 8-15, blue 16-23.
  void AddColorFromImage(std::uint32_t rgb);
  void RefreshColorInfo();
  void UpdatePaletteScroll();

  // Handlers of the panel's controls, public so that recorded examples and
  // tests can run them as a click would.
  void PaletteBoxMouseDown(int x);
  void PaletteBoxDblClick();
  void ud_MoveColorClick();
  void bt_AddPaletteClick();
  void bt_EditPaletteClick();
  void bt_DeletePaletteClick();
  void bt_OthersClick();
  void bt_CancelPaletteClick();

  // The panel of Add/Edit/Delete shown by "Others...". It belongs to the
  // panel's window and appears above `lowPanel` at the left edge of
  // `leftEdge`; without an anchor it appears above this panel.
  QWidget* ButtonPanel() const { return ButtonPanel_.data(); }
  void SetButtonPanelAnchor(QWidget* lowPanel, QWidget* leftEdge);

  // Tests replace the modal dialogs.
  void SetDialogRunner(TCollectionDialogRunner runner) { dialogRunner_ = std::move(runner); }
  void SetColorEditorRunner(TColorEditorRunner runner) { editorRunner_ = std::move(runner); }

 signals:
  // A click on a colour asks for the selection-region tool.
  void RegionToolRequested();

 private:
  void CreateControls();
  void CreateButtonPanel();
  void CreatePopupMenu();
  void SetCollectionFileName(const std::string& fileName);
  void ReadCollection(std::istream& in);
  void AfterLoad();
  void ScrollTo(int position);
  void ScrollToEnd();
  void PlaceButtonPanel();
  std::filesystem::path RunDialog(TCollectionDialog kind);
  std::filesystem::path RunFileDialog(TCollectionDialog kind, const std::filesystem::path& folder);
  bool RunColorEditor(const QString& caption, TRefColor& color);

  TRefColorList collection_;
  std::string fileName_;
  bool modified_ = false;

  QFrame* PalettePanel_ = nullptr;
  TPaletteBox* PaletteBox_ = nullptr;
  QScrollBar* PaletteScrollBar_ = nullptr;
  TUpDownArrows* ud_MoveColor_ = nullptr;
  QLabel* lblRGB_ = nullptr;
  QLabel* lblComment_ = nullptr;
  QPushButton* bt_Others_ = nullptr;
  QPointer<QFrame> ButtonPanel_;
  QPushButton* bt_AddPalette_ = nullptr;
  QPushButton* bt_EditPalette_ = nullptr;
  QPushButton* bt_DeletePalette_ = nullptr;
  QPushButton* bt_CancelPalette_ = nullptr;
  QMenu* PopupMenuCollection_ = nullptr;
  QAction* mnEditColor_ = nullptr;
  QAction* mnDeleteColor_ = nullptr;
  QWidget* anchorPanel_ = nullptr;
  QWidget* anchorLeftEdge_ = nullptr;

  TCollectionDialogRunner dialogRunner_;
  TColorEditorRunner editorRunner_;
};

}  // namespace velmora
