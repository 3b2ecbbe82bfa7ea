#include <QMessageBox>
#include <QtTest>

#include "DialogTestSupport.h"
#include "control/ui/DesktopHost.h"
#include "control/ui/Progress.h"

using namespace velmora;
using namespace velmora::testing;

// The desktop host's boxes: the program's captions, icons and buttons, and
// Esc on a question as the safe answer, No.
class DesktopHostTest : public QObject {
  Q_OBJECT

 private slots:
  void boxesCarryTheirCaptionsIconsAndButtons() {
    TProgressForm progress;
    TDesktopHost host(nullptr, progress);
    struct Case {
      std::function<void()> Show;
      QString Caption;
      QMessageBox::Icon Icon;
      QMessageBox::StandardButtons Buttons;
    };
    bool answer = true;
    const Case cases[] = {
        {[&] { host.ShowError("e"); }, "Error", QMessageBox::Critical, QMessageBox::Ok},
        {[&] { host.ShowWarning("w"); }, "Warning", QMessageBox::Warning, QMessageBox::Ok},
        {[&] { host.ShowInformation("i"); }, "Information", QMessageBox::Information,
         QMessageBox::Ok},
        {[&] { answer = host.AskToContinue("q"); }, "Warning", QMessageBox::Warning,
         QMessageBox::Yes | QMessageBox::No},
    };
    for (const Case& c : cases) {
      QString caption;
      QMessageBox::Icon icon = QMessageBox::NoIcon;
      QMessageBox::StandardButtons buttons;
      WhenModal([&](QWidget* shown) {
        auto* box = qobject_cast<QMessageBox*>(shown);
        QVERIFY(box);
        caption = box->windowTitle();
        icon = box->icon();
        buttons = box->standardButtons();
        QTest::keyClick(box, Qt::Key_Escape);
      });
      c.Show();
      QCOMPARE(caption, c.Caption);
      QCOMPARE(icon, c.Icon);
      QCOMPARE(buttons, c.Buttons);
    }
    QVERIFY(!answer);
  }

  // Also the user channel of the lower layers: the same boxes.
  void isTheUserChannelToo() {
    TProgressForm progress;
    TDesktopHost host(nullptr, progress);
    ScopedUserChannel installed(host);
    int result = 0;
    WhenModal([](QWidget* shown) {
      auto* box = qobject_cast<QMessageBox*>(shown);
      QVERIFY(box);
      QCOMPARE(box->windowTitle(), QString("Velmora"));
      box->button(QMessageBox::Yes)->click();
    });
    result = AskConfirmation("Save?");
    QCOMPARE(result, int{IDYES});
  }

  // Enter answers a question with its default button: Yes, or No where the
  // question asks for the second button as its default.
  void enterAnswersWithTheDefaultButton() {
    TProgressForm progress;
    TDesktopHost host(nullptr, progress);
    for (const auto& [flags, expected] :
         {std::pair{MB_YESNO | MB_ICONQUESTION, IDYES},
          std::pair{MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO},
          std::pair{MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL}}) {
      WhenModal([](QWidget* shown) { QTest::keyClick(shown, Qt::Key_Return); });
      QCOMPARE(host.MessageBox("Delete?", "Velmora", flags), int{expected});
    }
  }
};

QTEST_MAIN(DesktopHostTest)
#include "DesktopHostTest.moc"
