#pragma once
// The print job: every placement drawn on one page of the target, the last
// placement first so that the active one lies on top, each with its title
// centred under it, with a window that names the image printing and can
// cancel the whole document.

#include <QString>

#include "control/Configuration.h"
#include "printing/PrintPlacement.h"
#include "printing/PrinterDevice.h"

class QWidget;

namespace velmora {

inline constexpr const char* kPrintJobTitle = "Velmora 3.72";

enum class TPrintResult { Printed, Cancelled, Aborted, Failed };

// The picture of a placement as a Qt image (24-bit and palette pictures).
QImage PlacementImage(const TPrintPlacement& placement);

// Prints `placements` on `target` with the copies and title font of
// `config`; `margins` is the printable area's offset on the page (printer
// pixels). A refused job shows a message naming the printer.
TPrintResult PrintPlacements(QWidget* owner, const TPrintPlacementList& placements,
                             TPrintTarget& target, QPoint margins,
                             const TProgramConfiguration& config);

}  // namespace velmora
