#pragma once
// The colour-correction parameters window: a tool window beside the main
// window whose controls write the six correction fields of the settings
// record the moment they change. There is no OK or Cancel; the next
// correction uses whatever is in force when it starts.

#include <QWidget>
#include <functional>

#include "control/Configuration.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace velmora {

inline constexpr int kColCorParamHelpContext = 2;

class TColCorParam : public QWidget {
  Q_OBJECT

 public:
  explicit TColCorParam(QWidget* parent = nullptr,
                        TProgramConfiguration& config = ProgramConfig);
  ~TColCorParam() override;

  int HelpContext() const { return kColCorParamHelpContext; }
  // Told first when "Photo" is pressed; the main window resets the gamma.
  void SetOnPhoto(std::function<void()> handler) { OnPhoto_ = std::move(handler); }

  // The saved position and visibility of the window, and back.
  void ApplyWindowSettings();
  void CaptureWindowSettings(TProgramConfiguration& config) const;

  // The handlers, as the controls run them.
  void cmb_WhiteChange();
  void cmb_BlackChange();
  void btPhotoClick();
  void btHelpClick();

 private:
  void FormCreate();
  void CreateControls();
  QWidget* CreateLevelGroup();
  QWidget* CreateCheckGroups();
  void ConnectControls();
  void EnableChecks();
  void ShowRecord();

  TProgramConfiguration& config_;
  std::function<void()> OnPhoto_;
  int settingsSubscription_ = 0;

  QComboBox* cmb_White_ = nullptr;
  QComboBox* cmb_Black_ = nullptr;
  QCheckBox* cb_WhiteHues_ = nullptr;
  QCheckBox* cb_BlackHues_ = nullptr;
  QCheckBox* cb_WhiteSheet_ = nullptr;
  QCheckBox* cb_BlackPaint_ = nullptr;
  QPushButton* btPhoto_ = nullptr;
  QPushButton* btHelp_ = nullptr;
};

}  // namespace velmora
