#pragma once
// The print layout: image rectangles placed on the pages of the layout.

#include <cstdint>

#include "model/MyList.h"

namespace velmora {

struct TPageFillingItem {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;   // left + width
  std::int32_t Bottom = 0;  // top + height
  std::int32_t PageIndex = 0;
};

// Stream item: the five fields as int32, 20 bytes.
class TPageFilling : public TMyList<TPageFillingItem> {
 public:
  static constexpr int kItemSize = 20;

  // Deletes every rectangle of page `pageIndex`; the others keep their order.
  void DeletePage(std::int32_t pageIndex);

 protected:
  std::unique_ptr<TPageFillingItem> ReadItem(std::istream& in) override;
  void WriteItem(std::ostream& out, const TPageFillingItem& item) override;
};

}  // namespace velmora
