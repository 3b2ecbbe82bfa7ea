/*
 * A modal dialog edits a show's title in one line edit with OK and Cancel. The caller runs exec
 * and reads Title only after Accepted.
 */
#include "examples/ui/ShowTitle.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "control/ui/FormWidgets.h"
#include "examples/ExampleRecording.h"
#include "examples/ShowCommands.h"

namespace velmora {

TTitleForm::TTitleForm(QWidget* parent, const QString& fileName, const QString& title)
    : QDialog(parent) {
  setObjectName("TitleForm");
  // A never-saved example is captioned with kUntitled; a saved one reads like "demo.shw: Show
  // Title".
  setWindowTitle((fileName.isEmpty() ? QString(kUntitled) : fileName) + ": " + "Show Title");
  SetDialogBorder(this);
  edtTitle_ = NamedControl<QLineEdit>("edtTitle", this);
  // Input is capped at one character less than kShowTitleSize.
  edtTitle_->setMaxLength(kShowTitleSize - 1);
  edtTitle_->setText(title);
  // The edit is made roughly 40 average characters wide.
  edtTitle_->setMinimumWidth(edtTitle_->fontMetrics().averageCharWidth() * 40);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // The buttons get object names so they can be found by name.
  buttons->button(QDialogButtonBox::Ok)->setObjectName("btOK");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("btCancel");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(edtTitle_);
  layout->addWidget(buttons);
}

// The text is returned exactly as typed, without trimming.
QString TTitleForm::Title() const { return edtTitle_->text(); }

}  // namespace velmora
