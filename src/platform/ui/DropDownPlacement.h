#pragma once
// Where an open drop-down list stands against where it opens unhindered. A
// combo box opens its list at a fixed place beside the box (with the
// current item over the box, or just below it), but the list must stay on
// the screen: near an edge it is pushed back by as much as it would stick
// out, and a recorded click into it would hit a neighbouring item. Points
// in an open list are therefore recorded and played back as they would lie
// in the list opened unhindered.

#include <QPoint>

namespace velmora {

// A screen point that lies in the open drop-down list, as it would lie in
// the list opened unhindered; any other point as it is.
QPoint ToUnhinderedDropDown(QPoint screen);
// The inverse: a point of the unhindered list on today's list.
QPoint FromUnhinderedDropDown(QPoint unhindered);

}  // namespace velmora
