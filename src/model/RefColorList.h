#pragma once
// The collection: named reference colours.

#include <cstdint>
#include <string>

#include "model/MyList.h"

namespace velmora {

// Starts a collection file, and the collection block of an example's
// snapshot, as a length-prefixed string.
inline constexpr const char* kCollectionMagic = "MQV0001";
inline constexpr std::int32_t kCollectionMagicLength = 7;

struct TRefColor {
  bool Selected = false;
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  std::string Name;  // may be empty: a colour taken from an image has none
};

// Stream item: Selected, Red, Green, Blue (one byte each), then the name as
// an int32 length and that many single-byte characters.
class TRefColorList : public TMyList<TRefColor> {
 public:
  void ClearSelection();
  // The first selected colour, or null.
  TRefColor* GetSelected() const;
  // The selected colour's fields; false (outputs untouched) when none is.
  bool GetSelectedColor(std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue,
                        std::string& name) const;
  // Deletes every selected colour; returns the smallest index deleted, or -1.
  int DeleteSelected();

 protected:
  std::unique_ptr<TRefColor> ReadItem(std::istream& in) override;
  void WriteItem(std::ostream& out, const TRefColor& item) override;
};

}  // namespace velmora
