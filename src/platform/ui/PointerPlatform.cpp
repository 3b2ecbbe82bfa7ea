/*
 * Both answers rest on one test: a Qt platform name starting with "wayland" rules them out, and
 * any other name allows them.
 */
#include "platform/ui/PointerPlatform.h"

#include <QGuiApplication>

namespace velmora {
namespace {

// "wayland", "wayland-egl", "wayland-brcm", ...
bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

}  // namespace

bool CanMovePointer() { return !OnWayland(); }

bool KnowsWindowPositions() { return !OnWayland(); }

}  // namespace velmora
