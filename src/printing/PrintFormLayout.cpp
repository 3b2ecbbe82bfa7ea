// The controls of the "Print" dialog and their connections.

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "control/ui/FormWidgets.h"
#include "control/ui/HelpHook.h"
#include "printing/PaintBox.h"
#include "printing/Print.h"
#include "widgets/UpDownArrows.h"

namespace velmora {
namespace {

// The same help topic serves both the F1 key, connected in CreateControls, and the Help button in
// ConnectControls.
constexpr int kHelpContext = 1;
// The preview panel: an A4 or Letter page shows at one pixel per millimetre.
constexpr int kPagePanelWidth = 300;
// The panel's size is fixed, so the scale of the page preview does not depend on the dialog's
// layout.
constexpr int kPagePanelHeight = 330;

QLineEdit* ValueEdit(const char* name, QWidget* parent) {
  auto* edit = NamedControl<QLineEdit>(name, parent);
  // Wide enough for four digits, a point and two decimals, plus 14 pixels for the frame and
  // margins.
  edit->setFixedWidth(edit->fontMetrics().horizontalAdvance("0000.00") + 14);
  return edit;
}

QPushButton* Button(const char* name, QWidget* parent, const QString& text,
                    const QString& hint = {}) {
  auto* button = NamedControl<QPushButton>(name, parent, text);
  // No button here becomes the dialog's default when it gets focus, so pressing Enter in the
  // dialog is not passed to whichever button was focused last.
  button->setAutoDefault(false);
  if (!hint.isEmpty()) button->setToolTip(hint);
  return button;
}

}  // namespace

// Two columns sit above the button row. On the left are placement, image, title, and copies beside
// printer; on the right is the page preview.
void TPrintForm::CreateControls() {
  auto* left = new QVBoxLayout;
  left->addWidget(CreatePlacementGroup());
  left->addWidget(CreateImageGroup());
  left->addWidget(CreateTitleGroup());
  auto* row = new QHBoxLayout;
  row->addWidget(CreateCopiesGroup());
  // The printer group takes the width the copies group leaves in the row.
  row->addWidget(CreatePrinterGroup(), 1);
  left->addLayout(row);
  left->addStretch();

  auto* right = new QVBoxLayout;
  right->addWidget(CreatePreview());
  right->addStretch();

  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addLayout(CreateButtons());
  // The dialog keeps the size its layout asks for and cannot be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  ConnectHelpKey(this, kHelpContext);
}

QWidget* TPrintForm::CreatePlacementGroup() {
  auto* group = NamedControl<QGroupBox>("gbPlacement", this, "Position and Size");
  rb_Mm_ = NamedControl<QRadioButton>("rb_Mm", group, "mm");
  rb_Inch_ = NamedControl<QRadioButton>("rb_Inch", group, "inch");
  edtTop_ = ValueEdit("edtTop", group);
  edtLeft_ = ValueEdit("edtLeft", group);
  edtWidth_ = ValueEdit("edtWidth", group);
  edtHeight_ = ValueEdit("edtHeight", group);
  udTop_ = NamedControl<TUpDownArrows>("udTop", group);
  udLeft_ = NamedControl<TUpDownArrows>("udLeft", group);
  udWidth_ = NamedControl<TUpDownArrows>("udWidth", group);
  udHeight_ = NamedControl<TUpDownArrows>("udHeight", group);
  cb_KeepAspectRatio_ = NamedControl<QCheckBox>("cb_KeepAspectRatio", group, "Keep Aspect Ratio");
  cb_FitToPage_ = NamedControl<QCheckBox>("cb_FitToPage", group, "Fit To Page");
  cb_1to1_ = NamedControl<QCheckBox>("cb_1to1", group, "Print 1 to 1");
  cb_CenterHorizontally_ =
      NamedControl<QCheckBox>("cb_CenterHorizontally", group, "Center Horizontally");
  cb_CenterVertically_ = NamedControl<QCheckBox>("cb_CenterVertically", group, "Center Vertically");

  auto* grid = new QGridLayout(group);
  auto* units = new QHBoxLayout;
  units->addWidget(rb_Mm_);
  units->addWidget(rb_Inch_);
  units->addStretch();
  // The unit radio buttons span all six grid columns, above the value rows.
  grid->addLayout(units, 0, 0, 1, 6);
  const struct {
    const char* caption;
    QLineEdit* edit;
    TUpDownArrows* upDown;
  } values[] = {{"Top:", edtTop_, udTop_},
                {"Left:", edtLeft_, udLeft_},
                {"Width:", edtWidth_, udWidth_},
                {"Height:", edtHeight_, udHeight_}};
  // Each value takes a caption, edit and arrows triple. The trace is Top at row 1 column 0, Left
  // at row 2 column 0, Width at row 1 column 3 and Height at row 2 column 3. So position fills the
  // left triple and size the right one.
  for (int i = 0; i < 4; ++i) {
    const int r = 1 + i % 2;
    const int c = 3 * (i / 2);
    grid->addWidget(new QLabel(values[i].caption, group), r, c);
    grid->addWidget(values[i].edit, r, c + 1);
    grid->addWidget(values[i].upDown, r, c + 2);
  }
  // The aspect, fit and 1-to-1 boxes stack under the position values in rows 3 to 5. The two
  // centring boxes sit under the size values in rows 3 and 4.
  grid->addWidget(cb_KeepAspectRatio_, 3, 0, 1, 3);
  grid->addWidget(cb_FitToPage_, 4, 0, 1, 3);
  grid->addWidget(cb_1to1_, 5, 0, 1, 3);
  grid->addWidget(cb_CenterHorizontally_, 3, 3, 1, 3);
  grid->addWidget(cb_CenterVertically_, 4, 3, 1, 3);
  return group;
}

QWidget* TPrintForm::CreateImageGroup() {
  auto* group = NamedControl<QGroupBox>("gbActiveImage", this, "Active Image");
  cmb_Images_ = NamedControl<QComboBox>("cmb_Images", group);
  cmb_Images_->setMinimumWidth(200);
  btImageDelete_ = Button("btImageDelete", group, "Delete", "Delete active image");
  lb_ImageSize_ = NamedControl<QLabel>("lb_ImageSize", group);
  lb_ImageResolution_ = NamedControl<QLabel>("lb_ImageResolution", group);
  auto* grid = new QGridLayout(group);
  grid->addWidget(cmb_Images_, 0, 0);
  grid->addWidget(btImageDelete_, 0, 1);
  grid->addWidget(lb_ImageSize_, 1, 0);
  grid->addWidget(lb_ImageResolution_, 1, 1);
  // The combo box takes the spare width; the Delete button keeps its natural size.
  grid->setColumnStretch(0, 1);
  return group;
}

QWidget* TPrintForm::CreateTitleGroup() {
  auto* group = NamedControl<QGroupBox>("gbTitle", this, "Title");
  edtTitle_ = NamedControl<QLineEdit>("edtTitle", group);
  btFont_ = Button("btFont", group, "Font");
  lbFont_ = NamedControl<QLabel>("lbFont", group);
  auto* grid = new QGridLayout(group);
  grid->addWidget(edtTitle_, 0, 0, 1, 3);
  grid->addWidget(new QLabel("Current font:", group), 1, 0);
  grid->addWidget(lbFont_, 1, 1);
  grid->addWidget(btFont_, 1, 2);
  grid->setColumnStretch(1, 1);
  return group;
}

QWidget* TPrintForm::CreateCopiesGroup() {
  auto* group = NamedControl<QGroupBox>("gbCopies", this, "Copies");
  edtCopies_ = NamedControl<QLineEdit>("edtCopies", group);
  // Room for six digits plus 12 pixels, enough for the arrows' top value of 10000.
  edtCopies_->setFixedWidth(edtCopies_->fontMetrics().horizontalAdvance("000000") + 12);
  udCopies_ = NamedControl<TUpDownArrows>("udCopies", group);
  // The copies count is kept between 1 and 10000.
  udCopies_->SetRange(1, 10000);
  udCopies_->Associate(edtCopies_);
  auto* row = new QHBoxLayout(group);
  row->addWidget(edtCopies_);
  row->addWidget(udCopies_);
  return group;
}

QWidget* TPrintForm::CreatePrinterGroup() {
  auto* group = NamedControl<QGroupBox>("gbPrinter", this, "Current Printer");
  lbCurrentPrinter_ = NamedControl<QLabel>("lbCurrentPrinter", group);
  lbCurrentPrinter_->setWordWrap(true);
  // Two lines whatever the printer is called: the dialog keeps its size, so
  // its controls, and the clicks of a recorded example on them, stay put.
  lbCurrentPrinter_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lbCurrentPrinter_->setFixedHeight(2 * lbCurrentPrinter_->fontMetrics().lineSpacing());
  lb_PrinterResolution_ = NamedControl<QLabel>("lb_PrinterResolution", group);
  lb_PageSize_ = NamedControl<QLabel>("lb_PageSize", group);
  btPrinterSetup_ = Button("btPrinterSetup", group, "Printer setup");
  auto* grid = new QGridLayout(group);
  grid->addWidget(lbCurrentPrinter_, 0, 0, 1, 2);
  grid->addWidget(new QLabel("Printer resolution:", group), 1, 0);
  grid->addWidget(lb_PrinterResolution_, 1, 1);
  grid->addWidget(new QLabel("Page size:", group), 2, 0);
  grid->addWidget(lb_PageSize_, 2, 1);
  grid->addWidget(btPrinterSetup_, 3, 0, 1, 2, Qt::AlignLeft);
  grid->setColumnStretch(1, 1);
  return group;
}

QWidget* TPrintForm::CreatePreview() {
  auto* box = new QWidget(this);
  PageControl_ = NamedControl<QTabBar>("PageControl", box);
  // Tabs "Page 1" to "Page 4" get indices 0 to 3, one for each sheet whose used rectangles are
  // remembered.
  for (int page = 1; page <= kPrintPages; ++page) PageControl_->addTab(QString("Page %1").arg(page));
  PagePanel_ = NamedControl<QFrame>("PagePanel", box);
  // The cast holds because NamedControl<QFrame> created this widget.
  static_cast<QFrame*>(PagePanel_)->setFrameShape(QFrame::StyledPanel);
  PagePanel_->setFixedSize(kPagePanelWidth, kPagePanelHeight);
  // The widgets nest: the paper paint box sits in the panel, the printed-page widget inside the
  // paper, and the printed-page paint box inside that. Each paint box draws through its own member
  // function.
  pbx_PaperPage_ = NamedControl<TPaintBox>("pbx_PaperPage", PagePanel_);
  pbx_PaperPage_->OnPaint = [this](QPainter& painter) { PaintPaper(painter); };
  pan_PrintedPage_ = NamedControl<QWidget>("pan_PrintedPage", pbx_PaperPage_);
  pbx_PrintedPage_ = NamedControl<TPaintBox>("pbx_PrintedPage", pan_PrintedPage_);
  pbx_PrintedPage_->OnPaint = [this](QPainter& painter) { PaintPrintedPage(painter); };
  // Only the printed-page box takes the mouse, so the drag handlers get points in its own
  // coordinates, as PreviewRect uses.
  pbx_PrintedPage_->OnMouseDown = [this](QPoint p) { PreviewMouseDown(p); };
  pbx_PrintedPage_->OnMouseMove = [this](QPoint p) { PreviewMouseMove(p); };
  pbx_PrintedPage_->OnMouseUp = [this](QPoint p) { PreviewMouseUp(p); };
  btClear_ = Button("btClear", box, "Clear", "Clear active page");
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PageControl_);
  layout->addWidget(PagePanel_);
  layout->addWidget(btClear_, 0, Qt::AlignLeft);
  return box;
}

QLayout* TPrintForm::CreateButtons() {
  btStart_ = Button("btStart", this, "Start");
  btCancel_ = Button("btCancel", this, "Cancel");
  btHelp_ = Button("btHelp", this, "Help");
  auto* buttons = new QHBoxLayout;
  // The stretch pushes Start, Cancel and Help to the right-hand end of the row.
  buttons->addStretch();
  buttons->addWidget(btStart_);
  buttons->addWidget(btCancel_);
  buttons->addWidget(btHelp_);
  return buttons;
}

void TPrintForm::ConnectControls() {
  connect(rb_Mm_, &QRadioButton::clicked, this, &TPrintForm::rb_MmClick);
  connect(rb_Inch_, &QRadioButton::clicked, this, &TPrintForm::rb_InchClick);
  // One row per value box binds its edit and arrows to its change handler, its click handler, its
  // typed field and its setter, so the four boxes are wired by the same loop.
  const struct {
    QLineEdit* edit;
    TUpDownArrows* upDown;
    void (TPrintForm::*change)(const QString&);
    void (TPrintForm::*click)(int);
    long double TPrintForm::*typed;
    void (TPrintForm::*set)(long double);
  } values[] = {
      {edtTop_, udTop_, &TPrintForm::edtTopChange, &TPrintForm::udTopClick,
       &TPrintForm::typedTop_, &TPrintForm::SetTop},
      {edtLeft_, udLeft_, &TPrintForm::edtLeftChange, &TPrintForm::udLeftClick,
       &TPrintForm::typedLeft_, &TPrintForm::SetLeft},
      {edtWidth_, udWidth_, &TPrintForm::edtWidthChange, &TPrintForm::udWidthClick,
       &TPrintForm::typedWidth_, &TPrintForm::SetWidth},
      {edtHeight_, udHeight_, &TPrintForm::edtHeightChange, &TPrintForm::udHeightClick,
       &TPrintForm::typedHeight_, &TPrintForm::SetHeight},
  };
  for (const auto& v : values) {
    // textEdited fires only for the user's typing, not for setText. Values written into the boxes
    // by code therefore do not run the change handlers again.
    connect(v.edit, &QLineEdit::textEdited, this, v.change);
    connect(v.upDown, &TUpDownArrows::Changed, this, v.click);
    // Leaving the box or Enter stores the typed value.
    connect(v.edit, &QLineEdit::editingFinished, this,
            [this, typed = v.typed, set = v.set] { (this->*set)(this->*typed); });
  }
  // toggled also fires when code calls setChecked, unlike clicked used for the radio buttons, so
  // each check box handler also runs on programmatic changes.
  connect(cb_KeepAspectRatio_, &QCheckBox::toggled, this, &TPrintForm::cb_KeepAspectRatioClick);
  connect(cb_FitToPage_, &QCheckBox::toggled, this, &TPrintForm::cb_FitToPageClick);
  connect(cb_1to1_, &QCheckBox::toggled, this, &TPrintForm::cb_1to1Click);
  connect(cb_CenterHorizontally_, &QCheckBox::toggled, this, &TPrintForm::cb_CenterClick);
  connect(cb_CenterVertically_, &QCheckBox::toggled, this, &TPrintForm::cb_CenterClick);
  // activated fires only for the user's choice, not for setCurrentIndex, so filling or reselecting
  // the list by code does not run cmb_ImagesChange.
  connect(cmb_Images_, &QComboBox::activated, this, &TPrintForm::cmb_ImagesChange);
  connect(btImageDelete_, &QPushButton::clicked, this, &TPrintForm::btImageDeleteClick);
  // textChanged fires for programmatic setText too, so the title and copies handlers also run when
  // code writes these boxes.
  connect(edtTitle_, &QLineEdit::textChanged, this, &TPrintForm::edtTitleChange);
  connect(btFont_, &QPushButton::clicked, this, &TPrintForm::btFontClick);
  connect(edtCopies_, &QLineEdit::textChanged, this, &TPrintForm::edtCopiesChange);
  connect(btPrinterSetup_, &QPushButton::clicked, this, &TPrintForm::btPrinterSetupClick);
  connect(PageControl_, &QTabBar::currentChanged, this, &TPrintForm::PageControlChange);
  connect(btClear_, &QPushButton::clicked, this, &TPrintForm::btClearClick);
  connect(btStart_, &QPushButton::clicked, this, &TPrintForm::btStartClick);
  // Cancel closes through reject, so exec() does not return Accepted and PrintImages prints
  // nothing.
  connect(btCancel_, &QPushButton::clicked, this, &TPrintForm::reject);
  connect(btHelp_, &QPushButton::clicked, this, [] { OpenHelpContext(kHelpContext); });
}

}  // namespace velmora
