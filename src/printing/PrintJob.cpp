/*
 * Prints every placement on one page of a print target and reports how the job ended. Begin opens
 * the job with the configured copy count, and a refused job stops there with a message. Placements
 * are then drawn from the last to the first, each picture followed by its title. The abort
 * window's Cancel sets a local flag, which is checked after every ProcessMessages call between
 * placements and is also passed to End while the job is handed over. The result is Aborted when
 * the target says so, Cancelled on a user cancel (the page is dropped), and otherwise whatever End
 * reports.
 */
#include "printing/PrintJob.h"

#include <QPointer>
#include <memory>

#include "platform/UserChannel.h"
#include "printing/AbortPrint.h"
#include "printing/PrintFont.h"
#include "windows/ZoomedRender.h"

namespace velmora {
namespace {

// Shown both when Begin refuses the job and when End reports a failed hand-over.
void ReportRefusal(const QString& printer) {
  ShowError(QString("The printer \"%1\" did not accept the job. Nothing was printed.")
                .arg(printer)
                .toStdString());
}

// Draws one placement in printer-canvas coordinates.
void DrawPlacement(TPrintTarget& target, const TPrintPlacement& placement, QPoint margins,
                   const QFont& font, const QColor& color) {
  // Placements count from the corner of the physical page, but the target's canvas starts at the
  // printable area, so the margins are subtracted; e.g. Left 150 with a left margin of 50 draws at
  // x 100.
  const QRect image(placement.Left - margins.x(), placement.Top - margins.y(), placement.Width,
                    placement.Height);
  target.DrawImage(image, PlacementImage(placement));
  const QString title = QString::fromStdString(placement.Title);
  // An empty title leaves only the picture; no text box is measured or drawn.
  if (title.isEmpty()) return;
  const QSize text = target.TextSize(font, title);
  // Centres the title under the image: an image at 100 with width 400 and a title 200 wide gives x
  // = 100 + 100 = 200. A title wider than the image gets a negative offset and overhangs both
  // sides equally.
  const int x = image.left() + (image.width() - text.width()) / 2;
  // The text box starts on the image's bottom edge.
  target.DrawText(QRect(QPoint(x, image.top() + image.height()), text), title, font, color);
}

}  // namespace

QImage PlacementImage(const TPrintPlacement& placement) {
  // The full picture rectangle; both extents are 0 when the picture has no header.
  const TRect whole{0, 0, placement.ImageWidth(), placement.ImageHeight()};
  return RenderZoomedRect(placement.Image, 1, whole);
}

TPrintResult PrintPlacements(QWidget* owner, const TPrintPlacementList& placements,
                             TPrintTarget& target, QPoint margins,
                             const TProgramConfiguration& config) {
  bool cancelled = false;
  auto abortForm = std::make_unique<TAbortPrintForm>(owner);
  // The lambda refers to the local flag; the form is reset near the end of this function, before
  // the flag goes out of scope.
  abortForm->SetCancelCallback([&cancelled] { cancelled = true; });
  // A configured copy count of 0 or less still prints one copy.
  if (!target.Begin(std::max(1, config.PrintCopies), kPrintJobTitle)) {
    ReportRefusal(target.Name());
    // The window has not been shown yet, so nothing needs closing.
    return TPrintResult::Failed;
  }
  if (!target.Aborted()) {
    const QFont font = PrintFontFromConfig(config);
    const QColor color = PrintFontColor(config);
    abortForm->SetPrinterName(QString("on %1").arg(target.Name()));
    abortForm->show();
    // Index 0 is the active placement; drawing it last puts it on top of the others.
    for (int i = placements.Count() - 1; i >= 0; --i) {
      const TPrintPlacement& placement = *placements[i];
      abortForm->SetImageName(QString::fromStdString(placement.Name));
      // The box shows the image before it is drawn, and a Cancel pressed
      // meanwhile is heard.
      target.ProcessMessages();
      // Checked before drawing, so a cancel also skips the placement whose name is already shown.
      if (target.Aborted() || cancelled) break;
      DrawPlacement(target, placement, margins, font, color);
    }
  }
  TPrintResult result = TPrintResult::Printed;
  if (target.Aborted()) {
    result = TPrintResult::Aborted;
  } else if (cancelled) {
    // Dropping the drawn page means nothing reaches the printer or the file.
    target.Abort();
    result = TPrintResult::Cancelled;
  } else {
    // The box stays, with Cancel working, until the printer has the job.
    switch (target.End([&cancelled] { return cancelled; })) {
      case TSendResult::Sent:
        break;
      case TSendResult::Cancelled:
        result = TPrintResult::Cancelled;
        break;
      case TSendResult::Failed:
        result = TPrintResult::Failed;
        break;
    }
  }
  // The window closes before any error message appears.
  abortForm.reset();
  if (result == TPrintResult::Failed) ReportRefusal(target.Name());
  return result;
}

}  // namespace velmora
