#pragma once
// How a picture reader's attempt ended, and what the user is told of it.

#include <filesystem>

#include "imaging/DibImage.h"

namespace velmora {

enum class TReadOutcome {
  Done,
  Damaged,   // not a file of the format, cut short, or its data wrong
  TooLarge,  // a picture larger than the program holds
  NoMemory,
  Cancelled,  // by the user, through the progress
};

// True when done. Otherwise frees `image` and says why: "File %s read
// error" (the name without its folder) for a damaged file, "Out of
// memory." for a picture too large or memory short, nothing for a cancel.
bool FinishRead(TReadOutcome outcome, const std::filesystem::path& fileName, TDibImage& image);

}  // namespace velmora
