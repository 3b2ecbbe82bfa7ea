/*
 * Deletes a page's rectangles and streams each layout rectangle as five int32 fields in the order
 * Left, Top, Right, Bottom, PageIndex.
 */
#include "model/PageFilling.h"

namespace velmora {

void TPageFilling::DeletePage(std::int32_t pageIndex) {
  // Walking backwards keeps the indices still to visit valid after each deletion.
  for (int i = Count() - 1; i >= 0; --i)
    if (Items(i)->PageIndex == pageIndex) DeleteItem(i);
}

std::unique_ptr<TPageFillingItem> TPageFilling::ReadItem(std::istream& in) {
  auto item = std::make_unique<TPageFillingItem>();
  // The reads short-circuit, so a stream ending mid-item yields null and ReadItems stops there.
  if (ReadInt32(in, item->Left) && ReadInt32(in, item->Top) &&
      ReadInt32(in, item->Right) && ReadInt32(in, item->Bottom) &&
      ReadInt32(in, item->PageIndex))
    return item;
  return nullptr;
}

void TPageFilling::WriteItem(std::ostream& out, const TPageFillingItem& item) {
  WriteInt32(out, item.Left);
  WriteInt32(out, item.Top);
  WriteInt32(out, item.Right);
  WriteInt32(out, item.Bottom);
  WriteInt32(out, item.PageIndex);
}

}  // namespace velmora
