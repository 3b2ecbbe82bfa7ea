#pragma once
// What the image windows of the main window hold at the end of an example,
// one line a window in the order of their numbers: the number, the file name
// without its folder (or "New 0"...), the picture's size and a checksum of
// its pixels. The maker's run and a playback of the example that did the
// same give the same summary.

#include <string>

namespace velmora {

class TfrmMDIParent;

std::string ImageWindowSummary(const TfrmMDIParent& main);

}  // namespace velmora
