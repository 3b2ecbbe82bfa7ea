#pragma once
// The commands of a recorded example and its 80-byte header.

#include <array>
#include <cstdint>
#include <string>

namespace velmora {

enum TShowCommandKind : std::uint8_t {
  sckEvent = 0,
  sckNote = 1,
  sckDelay = 2,
  sckImageFile = 3,
};

// A recorded mouse event; the same 40 bytes in memory and in the file.
struct TShowEvent {
  std::uint8_t Kind = sckEvent;
  std::uint8_t Action = 0;  // TShowAction
  std::uint8_t Anchor = 0;  // TShowAnchor
  std::uint8_t Reserved1 = 0;
  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::int32_t WindowId = -1;  // active image window, -1 when none
  std::uint8_t ScaleX = 0;
  std::uint8_t ScaleY = 0;
  std::array<std::uint8_t, 20> AnchorData{};  // the panorama's anchor
  std::array<std::uint8_t, 2> Reserved2{};
};
inline constexpr int kShowEventSize = 40;

// One command of the list. Only the fields of its kind are used: Event for
// events, DelayMs for notes and delays, Text for the note text or the full
// path of an image file.
struct TShowCommand {
  TShowCommandKind Kind = sckEvent;
  TShowEvent Event;
  std::int32_t DelayMs = 0;
  std::string Text;
};

inline constexpr int kShowTitleSize = 51;  // 50 characters and a NUL

// Stored verbatim after the magic.
struct TShowHeader {
  std::int32_t Version = 4;
  std::int32_t ScreenWidth = 0;
  std::int32_t ScreenHeight = 0;
  std::int32_t ReferenceWidth = 0;   // left of the information button
  std::int32_t ReferenceHeight = 0;  // height of the lower panel
  std::uint8_t WindowState = 0;      // 0 normal, 1 minimised, 2 maximised
  std::array<std::uint8_t, 3> Reserved1{};
  std::int32_t Reserved2 = 0;
  std::array<char, kShowTitleSize> Title{};
  std::uint8_t Reserved3 = 0;

  std::string TitleText() const;
  // Keeps the first 50 characters; the rest of the field is NUL.
  void SetTitle(const std::string& title);
};
inline constexpr int kShowHeaderSize = 80;

}  // namespace velmora
