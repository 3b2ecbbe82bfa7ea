#pragma once
// Small pieces every form of the program builds with: controls carrying
// their component names, and the "exit" of an edit (focus leaving it).

#include <QWidget>
#include <functional>
#include <utility>

namespace velmora {

// A control constructed as T(args..., parent) and named `name`.
template <class T, class... Args>
T* NamedControl(const char* name, QWidget* parent, Args&&... args) {
  auto* control = new T(std::forward<Args>(args)..., parent);
  control->setObjectName(name);
  return control;
}

// Runs `handler` whenever the keyboard focus leaves `control`.
void ConnectExit(QWidget* control, std::function<void()> handler);

// F1 anywhere in `form` opens help topic `context`.
void ConnectHelpKey(QWidget* form, int context);

}  // namespace velmora
