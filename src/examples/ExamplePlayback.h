#pragma once
// The rules of example playback that need no screen: which buttons an
// action presses, what comes into view before a move inside a picture, the
// speed keys, the caption while playing, where the examples live and which
// file Play All takes next.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "examples/ShowList.h"
#include "imaging/Procs.h"

namespace velmora {

inline constexpr int kMinExampleSpeed = 1;
inline constexpr int kMaxExampleSpeed = 20;
inline constexpr int kExampleCount = 16;

enum class TPlayButton : std::uint8_t { None, Left, Right };

// What an event does with the buttons once the cursor is at its point.
struct TActionPresses {
  TPlayButton Button = TPlayButton::None;
  // Each entry a press (true) or a release (false), in order.
  std::vector<bool> Steps;
  // Moves glide to the point; all other actions jump there.
  bool Glides = false;
  // Action 9: the active image window travels with the cursor.
  bool DragsWindow = false;
};
TActionPresses PressesOf(std::uint8_t action);

// Before the glide of event `index` into a picture (anchor 4, action 8):
// the picture rectangle the coming press and release span, or the point of
// the coming click, so that it can be brought into view. Only commands that
// exist are looked at; nothing when neither pattern follows.
std::optional<TRect> ComingImageTarget(const TShowList& commands, int index);

// Page Up (`up`) and Page Down: the new speed, or nothing at the limit
// (the key then beeps).
std::optional<int> ChangedSpeed(int speed, bool up);

// The text added to the main window's caption while an example plays.
std::string PlayingCaptionSuffix(const std::string& exampleFileName);

// "Example1".."Example16" of the Examples menu; empty outside 1..16.
std::string ExampleName(int number);
// The file of a named example: Images/<name>.shw in the program folder.
std::filesystem::path ExampleFile(const std::filesystem::path& programFolder,
                                  const std::string& name);

// The window state an example plays in: the recorded one, except that a
// minimised main window would hide the whole demonstration, so it plays
// restored. 0 normal, 1 minimised, 2 maximised.
std::uint8_t PlayingWindowState(std::uint8_t recorded);

// Play All: the file after `current` of `count`, wrapping to the first when
// `cyclic`; nothing when the sequence is over.
std::optional<int> NextFileToPlay(int current, int count, bool cyclic);

}  // namespace velmora
