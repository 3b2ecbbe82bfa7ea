/*
 * Builds a placement for a named picture, with its name and title both set to the name, and
 * appends it to the list.
 */
#include "printing/PrintPlacement.h"

#include <memory>

namespace velmora {

TPrintPlacement* TPrintPlacementList::AddImage(const std::string& name, const TDibImage& image) {
  auto placement = std::make_unique<TPrintPlacement>();
  placement->Name = name;
  placement->Title = name;
  placement->Image = image;
  return Add(std::move(placement));
}

}  // namespace velmora
