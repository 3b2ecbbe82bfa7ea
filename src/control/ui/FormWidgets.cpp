/*
 * Gives forms a fixed dialog frame and an F1 shortcut that forwards its topic to OpenHelpContext.
 */
#include "control/ui/FormWidgets.h"

#include <QShortcut>

#include "control/ui/HelpHook.h"

namespace velmora {
void SetDialogBorder(QWidget* form) {
  // CustomizeWindowHint drops the default title-bar buttons, so only the hints listed here appear.
  form->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void ConnectHelpKey(QWidget* form, int context) {
  auto* key = new QShortcut(QKeySequence::HelpContents, form);
  QObject::connect(key, &QShortcut::activated, form, [context] { OpenHelpContext(context); });
}

}  // namespace velmora
