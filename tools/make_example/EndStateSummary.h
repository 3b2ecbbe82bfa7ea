#pragma once
// What an example leaves behind, as text: the operation chosen in the lower
// panel, the selected collection colour, and every image window in the
// order of their numbers with its file name (without its folder, or
// "New 0"...), its picture's size, a checksum of its pixels and its marks
// (reference regions with their colours, areas, the cut rectangle). Colours
// that are in the collection are named. The maker's run of a script and a
// playback of the example it made give the same summary when the playback
// picked the same colours, marked the same places, chose the same
// operation and computed the same pixels.

#include <string>

namespace velmora {

class TfrmMDIParent;

std::string EndStateSummary(TfrmMDIParent& main);

}  // namespace velmora
