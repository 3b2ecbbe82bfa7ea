/*
 * Turns recorded actions into button presses for the player and holds the playback rules that need
 * no screen. These are the look-ahead that finds what a glide into a picture must bring into view,
 * speed stepping within kMinExampleSpeed..kMaxExampleSpeed, the caption text, where example files
 * live and the Play All order. EventAt and IsAction let the look-ahead treat an index past the
 * list, or a command that is not an event, as no match.
 */
#include "examples/ExamplePlayback.h"

#include "examples/ExampleAnchors.h"

namespace velmora {
namespace {

// Null for an index outside the list or for a command that is not an event, so a look-ahead past
// the end just fails its pattern.
const TShowEvent* EventAt(const TShowList& commands, int index) {
  if (index < 0 || index >= commands.Count()) return nullptr;
  const TShowCommand* command = commands.Items(index);
  return command && command->Kind == sckEvent ? &command->Event : nullptr;
}

bool IsAction(const TShowEvent* event, std::initializer_list<std::uint8_t> actions) {
  if (!event) return false;
  for (std::uint8_t action : actions)
    if (event->Action == action) return true;
  return false;
}

}  // namespace

TActionPresses PressesOf(std::uint8_t action) {
  using B = TPlayButton;
  switch (action) {
    case acLeftDown: return {B::Left, {true}};
    case acLeftUp: return {B::Left, {false}};
    case acLeftClick: return {B::Left, {true, false}};
    // A double click is two full press and release pairs on the same button.
    case acLeftDouble: return {B::Left, {true, false, true, false}};
    case acRightDown: return {B::Right, {true}};
    case acRightUp: return {B::Right, {false}};
    case acRightClick: return {B::Right, {true, false}};
    case acRightDouble: return {B::Right, {true, false, true, false}};
    // No button and no steps: only the cursor moves, gliding to the point.
    case acMoveTo: return {B::None, {}, true};
    case acMoveWindow: return {B::None, {}, true, true};
    default: return {};
  }
}

std::optional<TRect> ComingImageTarget(const TShowList& commands, int index) {
  const TShowEvent* next = EventAt(commands, index + 1);
  // The release is looked for three commands on because the recorder puts a move (index + 2)
  // before each release that follows a press (index + 1).
  const TShowEvent* release = EventAt(commands, index + 3);
  if (IsAction(next, {acLeftDown, acRightDown}) && IsAction(release, {acLeftUp, acRightUp}))
    return TRect{next->X, next->Y, release->X, release->Y};
  if (IsAction(next, {acLeftClick, acRightClick})) return TRect{next->X, next->Y, next->X, next->Y};
  return std::nullopt;
}

std::optional<int> ChangedSpeed(int speed, bool up) {
  const int changed = speed + (up ? 1 : -1);
  // Example: speed 20 with up gives 21, above kMaxExampleSpeed, so the result is nothing.
  if (changed < kMinExampleSpeed || changed > kMaxExampleSpeed) return std::nullopt;
  return changed;
}

std::string PlayingCaptionSuffix(const std::string& exampleFileName) {
  const std::string shown = exampleFileName.empty()
                                ? std::string("Untitled")
                                : std::filesystem::path(exampleFileName).filename().string();
  return ", example: " + shown +
         ", Esc - stop, Page Up - increase speed, Page Down - reduce speed";
}

std::string ExampleName(int number) {
  if (number < 1 || number > kExampleCount) return {};
  return "Example" + std::to_string(number);
}

std::filesystem::path ExampleFile(const std::filesystem::path& programFolder,
                                  const std::string& name) {
  return programFolder / "Images" / (name + ".shw");
}

// Only 2 (maximised) is kept; minimised and any other value play as 0, normal.
std::uint8_t PlayingWindowState(std::uint8_t recorded) { return recorded == 2 ? 2 : 0; }

std::optional<int> NextFileToPlay(int current, int count, bool cyclic) {
  if (count <= 0) return std::nullopt;
  // Example: current 2 of count 3 is the last, so the result is 0 when cyclic and nothing
  // otherwise; a current of -1 starts at 0.
  if (current + 1 < count) return current + 1;
  if (cyclic) return 0;
  return std::nullopt;
}

}  // namespace velmora
