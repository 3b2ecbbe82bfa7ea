#pragma once
// One image to print: where it lies on the page and how large, its options
// and its title. The list belongs to the print command; the first entry is
// the active one, edited by the dialog and drawn on top.

#include <cstdint>
#include <string>

#include "imaging/DibImage.h"
#include "model/MyList.h"

namespace velmora {

struct TPrintPlacement {
  std::string Name;  // file name without folder
  // Page coordinates in printer pixels, from the corner of the physical page.
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  long double ResolutionX = 0;  // dots per inch
  long double ResolutionY = 0;
  long double Aspect = 1;  // image height / image width, in pixels
  bool KeepAspectRatio = false;
  bool FitToPage = false;
  bool PrintOneToOne = false;
  bool CenterHorizontally = false;
  bool CenterVertically = false;
  std::string Title;
  // The picture of an image window; not owned.
  TDibImage Image;

  std::int32_t ImageWidth() const { return Image.Header ? Image.Header->biWidth : 0; }
  std::int32_t ImageHeight() const { return Image.Header ? Image.Header->biHeight : 0; }
};

// Not streamed: a scratch owning list.
class TPrintPlacementList : public TMyList<TPrintPlacement> {
 public:
  // Appends a placement for a picture named `name` (other fields are set by
  // the dialog).
  TPrintPlacement* AddImage(const std::string& name, const TDibImage& image);
};

}  // namespace velmora
