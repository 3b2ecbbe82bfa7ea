#pragma once
// Shared pieces of the dialog tests: a fresh settings record, beeps and
// help requests recorded instead of made, controls found by their names,
// and a picture of a form for a look.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <functional>
#include <vector>

#include "ScriptedUserChannel.h"
#include "control/Configuration.h"
#include "control/ui/HelpHook.h"
#include "platform/UserChannel.h"

namespace velmora::testing {

// Counts beeps and records help requests instead of making them, for its
// lifetime.
class DialogHooksProbe {
 public:
  DialogHooksProbe()
      : channel_(user_),
        oldHelp_(SetHelpHandler([this](int context) { help.push_back(context); })) {}
  ~DialogHooksProbe() { SetHelpHandler(oldHelp_); }
  DialogHooksProbe(const DialogHooksProbe&) = delete;
  DialogHooksProbe& operator=(const DialogHooksProbe&) = delete;

  int Beeps() const { return user_.Beeps(); }
  const std::vector<ScriptedUserChannel::Box>& Boxes() const { return user_.Boxes(); }
  std::vector<int> help;

 private:
  ScriptedUserChannel user_;
  ScopedUserChannel channel_;
  THelpHandler oldHelp_;
};

inline TProgramConfiguration DefaultConfiguration() {
  TProgramConfiguration config;
  SetDefaultConfiguration(config);
  return config;
}

// The named control, failing the test when it is missing.
template <class T>
T* Control(const QWidget& form, const char* name) {
  T* control = form.findChild<T*>(name);
  if (!control) qFatal("control %s not found", name);
  return control;
}

// Once the next modal dialog is running, hands it to `action`.
inline void WhenModal(std::function<void(QWidget*)> action) {
  QTimer::singleShot(0, [action] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) qFatal("no modal dialog is running");
    action(modal);
  });
}

// Shows the form, saves its picture into the working folder and checks
// that every control with a text has the room its text asks for.
inline void SaveFormPicture(QWidget& form, const QString& fileName) {
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  for (QWidget* child : form.findChildren<QWidget*>()) {
    const bool hasText = qobject_cast<QLabel*>(child) || qobject_cast<QCheckBox*>(child) ||
                         qobject_cast<QPushButton*>(child) || qobject_cast<QComboBox*>(child);
    if (!hasText || !child->isVisible()) continue;
    const QSize hint = child->sizeHint();
    QVERIFY2(child->width() >= hint.width() && child->height() >= hint.height(),
             qPrintable(child->objectName() + " is clipped"));
  }
  QVERIFY(form.grab().save(fileName));
}

}  // namespace velmora::testing
