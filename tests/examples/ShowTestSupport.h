/*
 * Builds a show list with one event, one note, one delay and one image file under a filled header
 * and snapshot, and saves any show list to a string through its stream writer so tests can compare
 * saved bytes.
 */
#pragma once
// A small example with one command of each kind, and its bytes.

#include <sstream>
#include <string>

#include "ExampleSnapshot.h"
#include "examples/ShowList.h"

namespace velmora::testing {

inline void FillExample(TShowList& show) {
  show.Header.ScreenWidth = 1920;
  show.Header.ScreenHeight = 1080;
  show.Header.ReferenceWidth = 611;
  show.Header.ReferenceHeight = 57;
  show.Header.WindowState = 2;
  show.Header.SetTitle("Skin tones");
  TShowEvent event;
  event.Kind = 9;  // overwritten by AddEvent
  event.Action = 2;
  event.Anchor = 8;
  event.X = -5;
  // X is negative and Y does not fit in 16 bits.
  event.Y = 70000;
  event.WindowId = 3;
  event.ScaleX = 1;
  event.AnchorData[0] = 0xAA;
  event.AnchorData[19] = 0xBB;
  show.AddEvent(event);
  show.AddNote("Mark the\r\nwhite sheet", 2500);
  show.AddDelay(700);
  show.AddImageFile("/somewhere/else/Portrait.jpg");
  show.Snapshot = ExampleSnapshot();
}

inline std::string SavedExample(TShowList& show) {
  std::ostringstream out;
  show.SaveToStream(out);
  return out.str();
}

}  // namespace velmora::testing
