#pragma once
// What happens to a layout when the paper changes (another size, the other
// orientation, another printer): every image keeps its size and its
// distance from the top-left corner of the page as it lies; a centred one
// is centred again, one fitted to the page is fitted again and one printed
// 1 to 1 keeps its pixels; and none is left reaching beyond the printable
// area: it is moved back inside, and shrunk (its proportions kept, "Print
// 1 to 1" switched off) when it is larger than that area.

#include "printing/PrintMath.h"
#include "printing/PrintPlacement.h"

namespace velmora {

// Moves `placement`, laid out on `from`, onto `to`. `units` are those the
// dialog shows (sizes in units are cut to printer pixels as it does).
void CarryPlacement(TPrintPlacement& placement, const TPrinterMetrics& from,
                    const TPrinterMetrics& to, int units);

}  // namespace velmora
