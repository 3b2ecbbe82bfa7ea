#pragma once
// Small pieces every form of the program builds with: controls carrying
// their component names, the dialog frame, and F1 for the form's help
// topic.

#include <QWidget>
#include <utility>

namespace velmora {

// A control constructed as T(args..., parent) and named `name`.
template <class T, class... Args>
T* NamedControl(const char* name, QWidget* parent, Args&&... args) {
  auto* control = new T(std::forward<Args>(args)..., parent);
  control->setObjectName(name);
  return control;
}

// A dialog frame with a caption and only the system menu and close button.
void SetDialogBorder(QWidget* form);

// F1 anywhere in `form` opens help topic `context`.
void ConnectHelpKey(QWidget* form, int context);

}  // namespace velmora
