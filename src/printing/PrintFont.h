#pragma once
// The title font kept in the configuration record, as a Qt font and back.

#include <QColor>
#include <QFont>

#include "control/Configuration.h"

namespace velmora {

QFont PrintFontFromConfig(const TProgramConfiguration& config);
// The font's colour: a system colour (top bit set) prints as window text.
QColor PrintFontColor(const TProgramConfiguration& config);
void StorePrintFont(const QFont& font, TProgramConfiguration& config);

}  // namespace velmora
