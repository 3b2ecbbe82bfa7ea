#include "platform/ui/DropDownPlacement.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <optional>

namespace velmora {
namespace {

// The combo box whose list is the open popup.
QComboBox* OpenDropDownOwner() {
  QWidget* popup = QApplication::activePopupWidget();
  if (!popup) return nullptr;
  auto* combo = qobject_cast<QComboBox*>(popup->parentWidget());
  if (!combo || !combo->view() || combo->view()->window() != popup) return nullptr;
  return combo;
}

// The list's top-left corner where the combo box opens it when nothing is
// in the way: its current item over the box where the style says so (the
// item's place in the list counts as the list stands now, scrolled or not,
// so that every item of the list moves by the same amount), else just
// below the box.
QPoint UnhinderedTopLeft(const QComboBox& combo) {
  QStyleOptionComboBox option;
  option.initFrom(&combo);
  option.editable = combo.isEditable();
  option.frame = combo.hasFrame();
  const QRect box = combo.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                  QStyle::SC_ComboBoxListBoxPopup, &combo);
  if (!combo.style()->styleHint(QStyle::SH_ComboBox_Popup, &option, &combo))
    return combo.mapToGlobal(box.bottomLeft());
  const QAbstractItemView* view = combo.view();
  const QModelIndex current =
      combo.model()->index(combo.currentIndex(), combo.modelColumn(), combo.rootModelIndex());
  const QPoint above = combo.mapToGlobal(box.topLeft());
  return {above.x(), above.y() - view->visualRect(current).top()};
}

struct OpenDropDown {
  QRect rect;           // where it stands on the screen
  QPoint displacement;  // from its unhindered place
};

std::optional<OpenDropDown> FindOpenDropDown() {
  const QComboBox* combo = OpenDropDownOwner();
  if (!combo) return std::nullopt;
  const QRect rect = combo->view()->window()->geometry();
  return OpenDropDown{rect, rect.topLeft() - UnhinderedTopLeft(*combo)};
}

}  // namespace

QPoint ToUnhinderedDropDown(QPoint screen) {
  const auto list = FindOpenDropDown();
  if (!list || !list->rect.contains(screen)) return screen;
  return screen - list->displacement;
}

QPoint FromUnhinderedDropDown(QPoint unhindered) {
  const auto list = FindOpenDropDown();
  if (!list || !list->rect.translated(-list->displacement).contains(unhindered)) return unhindered;
  return unhindered + list->displacement;
}

}  // namespace velmora
