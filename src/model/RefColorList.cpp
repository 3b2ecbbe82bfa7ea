/*
 * Handles selection in the reference colour collection and its stream form. Each colour is four
 * bytes (a selection flag, then red, green and blue) followed by its name as a stream string.
 */
#include "model/RefColorList.h"

namespace velmora {

void TRefColorList::ClearSelection() {
  for (int i = 0; i < Count(); ++i) Items(i)->Selected = false;
}

TRefColor* TRefColorList::GetSelected() const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Selected) return Items(i);
  return nullptr;
}

bool TRefColorList::GetSelectedColor(std::uint8_t& red, std::uint8_t& green,
                                     std::uint8_t& blue, std::string& name) const {
  const TRefColor* color = GetSelected();
  if (!color) return false;
  red = color->Red;
  green = color->Green;
  blue = color->Blue;
  name = color->Name;
  return true;
}

int TRefColorList::DeleteSelected() {
  int deleted = -1;
  // Walking backwards keeps earlier indices valid, and the last deletion is the smallest index.
  // With colours 2 and 5 selected, 5 goes, then 2, and the method returns 2.
  for (int i = Count() - 1; i >= 0; --i) {
    if (!Items(i)->Selected) continue;
    DeleteItem(i);
    deleted = i;
  }
  return deleted;
}

std::unique_ptr<TRefColor> TRefColorList::ReadItem(std::istream& in) {
  unsigned char bytes[4];
  // A short read yields null, so no partly read colour is added. The first byte is skipped.
  if (!in.read(reinterpret_cast<char*>(bytes), 4)) return nullptr;
  auto color = std::make_unique<TRefColor>();
  // The selection is never restored from a stream.
  color->Red = bytes[1];
  color->Green = bytes[2];
  color->Blue = bytes[3];
  // A name that cannot be read drops the whole colour, and the list stops loading.
  if (!ReadStreamString(in, color->Name)) return nullptr;
  return color;
}

void TRefColorList::WriteItem(std::ostream& out, const TRefColor& item) {
  // The flag is written as 1 or 0, but loading ignores it.
  const char bytes[4] = {static_cast<char>(item.Selected ? 1 : 0),
                         static_cast<char>(item.Red), static_cast<char>(item.Green),
                         static_cast<char>(item.Blue)};
  out.write(bytes, 4);
  WriteStreamString(out, item.Name);
}

}  // namespace velmora
