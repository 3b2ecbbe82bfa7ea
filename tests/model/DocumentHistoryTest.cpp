#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "DocumentSnapshot.h"
#include "TestPictures.h"
#include "model/DocumentHistory.h"
#include "model/HistoryBudget.h"

namespace velmora {
namespace {

using testing::MakeCoordinatePicture;

// Everything of a document that a step gives back, as bytes and values.
using TState = testing::TDocumentSnapshot;

void Fill(TImageDocument& document, int width, int height, const std::string& name = "photo.bmp") {
  document.Image.Reset(MakeCoordinatePicture(width, height));
  document.FileName = name;
  document.Metadata.Xmp = "<x/>";
  AddMark(document, rkWhite, TRect{1, 1, 4, 4});
}

// An in-place change of the pixels inside `rect`; a whole picture is
// changed byte by byte, padding included, as large pictures must be quick.
void Brighten(TImageDocument& d, TRect rect) {
  const TBitmapInfoHeader& header = *d.Image.Get().Header;
  if (rect == TRect{0, 0, header.biWidth, header.biHeight}) {
    std::uint8_t* bits = d.Image.Get().Bits;
    for (std::int64_t i = 0; i < DibPixelBytes(header); ++i) bits[i] += 40;
    return;
  }
  for (int y = rect.Top; y < rect.Bottom; ++y)
    for (int x = rect.Left; x < rect.Right; ++x) DibRow(d.Image.Get(), y)[3 * x] += 40;
}

void Change(TDocumentHistory& h, TImageDocument& d, TRect rect, const std::string& name = "Fill layer") {
  h.Begin(d, TChangeKind::Pixels);
  Brighten(d, rect);
  h.Commit(d, name);
}

// A new picture in place of the old, as rotation does it.
void Replace(TDocumentHistory& h, TImageDocument& d, int width, int height) {
  h.Begin(d, TChangeKind::Picture, 3);
  d.Regions.ClearItems();
  h.TakeOutgoingPicture(d.Image);
  d.Image.Reset(MakeCoordinatePicture(width, height));
  d.FileName = "New 0";
  h.Commit(d, "Rotate 90\u00B0");
}

void Resolution(TDocumentHistory& h, TImageDocument& d, std::int32_t pelsPerMeter) {
  h.Begin(d, TChangeKind::Header);
  d.Image.Get().Header->biXPelsPerMeter = pelsPerMeter;
  h.Commit(d, "Resolution");
}

TEST(DocumentHistory, EachKindOfStepGivesBackTheExactStateBothWays) {
  TImageDocument d;
  Fill(d, 37, 21);  // odd width: rows carry padding
  TDocumentHistory h;
  std::vector<TState> states{TState::Of(d)};
  Change(h, d, TRect{0, 0, 37, 21}, "Correct image");
  states.push_back(TState::Of(d));
  Change(h, d, TRect{5, 7, 9, 8});
  states.push_back(TState::Of(d));
  Replace(h, d, 21, 37);
  states.push_back(TState::Of(d));
  Resolution(h, d, 11811);
  states.push_back(TState::Of(d));
  ASSERT_EQ(h.Count(), 4u);
  EXPECT_EQ(h.UndoName(), "Resolution");

  std::int32_t view = 1;
  for (int i = 4; i > 0; --i) {
    ASSERT_TRUE(h.Undo(d, view));
    EXPECT_EQ(TState::Of(d), states[i - 1]) << "undo to state " << i - 1;
  }
  EXPECT_EQ(view, 3);  // the view the picture had before the new one came
  EXPECT_FALSE(h.CanUndo());
  EXPECT_EQ(h.RedoName(), "Correct image");
  for (int i = 1; i <= 4; ++i) {
    ASSERT_TRUE(h.Redo(d, view));
    EXPECT_EQ(TState::Of(d), states[i]) << "redo to state " << i;
  }
  EXPECT_EQ(view, 1);
  EXPECT_FALSE(h.Redo(d, view));
}

TEST(DocumentHistory, AStepKeepsOnlyTheBytesTheChangeAltered) {
  TImageDocument d;
  Fill(d, 400, 300);
  TDocumentHistory h;
  const std::uint64_t picture = static_cast<std::uint64_t>(DibPixelBytes(*d.Image.Get().Header));
  Change(h, d, TRect{100, 50, 110, 60});
  EXPECT_LT(h.UndoStepBytes(), 2000u);  // 10 x 10 pixels and the bookkeeping
  h.Begin(d, TChangeKind::Pixels);
  h.Commit(d, "Filter");  // nothing changed: nothing kept
  EXPECT_LT(h.UndoStepBytes(), 2000u);
  Change(h, d, TRect{0, 0, 400, 300});
  EXPECT_GE(h.UndoStepBytes(), picture);
  EXPECT_LT(h.UndoStepBytes(), picture + 4096);
}

TEST(DocumentHistory, ANewChangeAfterUndoingDropsTheRedoSteps) {
  TImageDocument d;
  Fill(d, 20, 10);
  TDocumentHistory h;
  Change(h, d, TRect{0, 0, 5, 5}, "A");
  Change(h, d, TRect{5, 0, 10, 5}, "B");
  std::int32_t view = 0;
  h.Undo(d, view);
  const std::uint64_t held = h.Bytes();
  Change(h, d, TRect{0, 5, 5, 10}, "C");
  EXPECT_EQ(h.Count(), 2u);
  EXPECT_FALSE(h.CanRedo());
  EXPECT_EQ(h.UndoName(), "C");
  EXPECT_LT(h.Bytes(), held * 2);
  h.Undo(d, view);
  EXPECT_EQ(h.UndoName(), "A");
  EXPECT_EQ(h.RedoName(), "C");
}

TEST(DocumentHistory, TheSavedMarkFollowsUndoAndRedo) {
  TImageDocument d;
  Fill(d, 20, 10);
  TDocumentHistory h;
  std::int32_t view = 0;
  h.MarkSaved(d);  // as opened
  Change(h, d, TRect{0, 0, 5, 5});
  EXPECT_FALSE(d.Saved);
  h.Undo(d, view);
  EXPECT_TRUE(d.Saved);
  h.Redo(d, view);
  EXPECT_FALSE(d.Saved);
  Change(h, d, TRect{0, 0, 5, 5});
  h.MarkSaved(d);  // saved after two changes
  h.Undo(d, view);
  EXPECT_FALSE(d.Saved);  // undoing past the save
  h.Undo(d, view);
  EXPECT_FALSE(d.Saved);  // the opened state is no longer on disk
  h.Redo(d, view);
  h.Redo(d, view);
  EXPECT_TRUE(d.Saved);  // redone up to the save

  // A resolution change leaves the saved mark as it is, both ways.
  Resolution(h, d, 100);
  EXPECT_TRUE(d.Saved);
  h.Undo(d, view);
  EXPECT_TRUE(d.Saved);

  // A new change with the saved state among the redo steps loses it.
  h.Undo(d, view);
  Change(h, d, TRect{9, 9, 10, 10});
  EXPECT_FALSE(d.Saved);
  h.Undo(d, view);
  EXPECT_FALSE(d.Saved);
}

TEST(DocumentHistory, APictureSavedUnderANameKeepsIt) {
  TImageDocument d;
  Fill(d, 20, 10);
  TDocumentHistory h;
  std::int32_t view = 0;
  h.MarkSaved(d);
  Replace(h, d, 10, 20);
  h.Undo(d, view);
  EXPECT_EQ(d.FileName, "photo.bmp");  // the name the rotation took away
  h.Redo(d, view);
  EXPECT_EQ(d.FileName, "New 0");
  d.FileName = "turned.bmp";
  h.MarkSaved(d);
  h.Undo(d, view);
  EXPECT_EQ(d.FileName, "turned.bmp");
  EXPECT_FALSE(d.Saved);
  h.Redo(d, view);
  EXPECT_TRUE(d.Saved);
}

TEST(DocumentHistory, AResultNeverSavedStaysUnsaved) {
  TImageDocument d;
  Fill(d, 20, 10, "New 3");
  TDocumentHistory h;
  std::int32_t view = 0;
  Resolution(h, d, 100);
  EXPECT_FALSE(d.Saved);
  Change(h, d, TRect{0, 0, 5, 5});
  h.Undo(d, view);
  h.Undo(d, view);
  EXPECT_FALSE(d.Saved);
}

TEST(DocumentHistory, ThePictureBeforeTheLastStepIsACopy) {
  TImageDocument d;
  Fill(d, 30, 20);
  TDocumentHistory h;
  DibHolder before;
  EXPECT_FALSE(h.PictureBeforeLastStep(d, before));
  const TState opened = TState::Of(d);
  Change(h, d, TRect{3, 3, 8, 9});
  ASSERT_TRUE(h.PictureBeforeLastStep(d, before));
  TImageDocument shown;
  shown.Image.Reset(before.Release());
  EXPECT_EQ(TState::Of(shown).Bits, opened.Bits);
  EXPECT_NE(TState::Of(d).Bits, opened.Bits);  // the document keeps its picture

  const TState changed = TState::Of(d);
  Replace(h, d, 20, 30);
  ASSERT_TRUE(h.PictureBeforeLastStep(d, before));
  shown.Image.Reset(before.Release());
  EXPECT_EQ(TState::Of(shown).Bits, changed.Bits);
  EXPECT_EQ(h.Count(), 2u);
}

// 24-megapixel pictures (72 MB each) under a budget of three and a half.
TEST(HistoryBudget, TheOldestStepsOfAnyHistoryGoFirstAndTheTotalStaysUnder) {
  constexpr int kWidth = 6000;
  constexpr int kHeight = 4000;
  constexpr std::uint64_t kPicture = std::uint64_t{kWidth} * 3 * kHeight;
  THistoryBudget budget(kPicture * 7 / 2);
  TImageDocument a;
  TImageDocument b;
  a.Image.Reset(testing::MakePicture(kWidth, kHeight).Release());
  b.Image.Reset(testing::MakePicture(kWidth, kHeight).Release());
  TDocumentHistory ha(&budget);
  TDocumentHistory hb(&budget);
  const TRect whole{0, 0, kWidth, kHeight};
  Change(ha, a, whole, "a1");
  Change(hb, b, whole, "b1");
  Change(ha, a, whole, "a2");
  EXPECT_EQ(budget.Used(), ha.Bytes() + hb.Bytes());
  const TState a2 = TState::Of(a);
  Change(ha, a, whole, "a3");  // a1 goes: the oldest of both
  EXPECT_LE(budget.Used(), budget.Limit());
  EXPECT_EQ(ha.Count(), 2u);
  EXPECT_EQ(hb.Count(), 1u);
  Change(ha, a, whole, "a4");  // then b1
  EXPECT_LE(budget.Used(), budget.Limit());
  EXPECT_EQ(hb.Count(), 0u);
  EXPECT_EQ(ha.Count(), 3u);
  EXPECT_EQ(budget.Used(), ha.Bytes());
  std::int32_t view = 0;
  ha.Undo(a, view);
  ha.Undo(a, view);
  EXPECT_EQ(TState::Of(a), a2);
  EXPECT_EQ(ha.UndoName(), "a2");

  // A step larger than the whole budget is not kept, and the steps before
  // it lead nowhere any more.
  budget.SetLimit(kPicture / 2);
  EXPECT_EQ(budget.Used(), 0u);
  Change(ha, a, whole);
  EXPECT_EQ(ha.Count(), 0u);
  EXPECT_EQ(budget.Used(), 0u);
  EXPECT_FALSE(a.Saved);
}

TEST(HistoryBudget, IsAShareOfPhysicalMemoryBetweenAFloorAndACeiling) {
  constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
  EXPECT_EQ(HistoryBudgetFor(0), kHistoryFloorBytes);
  EXPECT_EQ(HistoryBudgetFor(kGiB / 2), kHistoryFloorBytes);
  EXPECT_EQ(HistoryBudgetFor(8 * kGiB), 2 * kGiB);
  EXPECT_EQ(HistoryBudgetFor(64 * kGiB), kHistoryCeilingBytes);
  EXPECT_GT(PhysicalMemoryBytes(), 0u);
}

TEST(HistoryBudget, MayOutliveNeitherItsHistoriesNorTheyIt) {
  TImageDocument d;
  Fill(d, 20, 10);
  auto budget = std::make_unique<THistoryBudget>(1 << 20);
  TDocumentHistory h(budget.get());
  Change(h, d, TRect{0, 0, 20, 10});
  {
    TDocumentHistory other(budget.get());
    TImageDocument e;
  Fill(e, 20, 10);
    Change(other, e, TRect{0, 0, 20, 10});
  }
  EXPECT_EQ(budget->Used(), h.Bytes());
  budget.reset();
  Change(h, d, TRect{0, 0, 5, 5});
  EXPECT_EQ(h.Count(), 2u);
}

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_ADDRESS_SANITIZER 1
#endif
#endif

// The address space the process holds now.
std::uint64_t MappedBytes() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  statm >> pages;
  return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGE_SIZE));
}

// Under a limit of address space, a picture that no longer fits is had by
// dropping undo steps, and then the copy of a change in progress: the history never makes a command fail for lack of
// memory that would have succeeded without it.
TEST(HistoryBudget, GivesWayWhenAPictureCannotBeHad) {
#ifdef VELMORA_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer reserves more address space than any limit leaves";
#else
  constexpr int kSide = 2400;  // 17 MB pictures
  constexpr std::uint64_t kPicture = std::uint64_t{kSide} * 3 * kSide;
  THistoryBudget budget(kPicture * 10);
  TImageDocument d;
  d.Image.Reset(testing::MakePicture(kSide, kSide).Release());
  TDocumentHistory h(&budget);
  for (int i = 0; i < 3; ++i) Change(h, d, TRect{0, 0, kSide, kSide});
  ASSERT_EQ(h.Count(), 3u);

  // Rows for a picture of twice the size are wanted.
  TDibImage large;
  large.Header = static_cast<TBitmapInfoHeader*>(AllocGlobalBlock(kInfoHeaderSize));
  *large.Header = TBitmapInfoHeader{kInfoHeaderSize, kSide, 2 * kSide, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
  rlimit limited = saved;
  limited.rlim_cur = MappedBytes() + kPicture * 3 / 2;
  ASSERT_EQ(setrlimit(RLIMIT_AS, &limited), 0);
  const bool without = AllocateDibSection(large);
  SetMemoryReclaimer([&budget] { return budget.DropOldest(); });
  const bool with = without || AllocateDibSection(large);
  SetMemoryReclaimer({});
  setrlimit(RLIMIT_AS, &saved);
  const std::size_t kept = h.Count();
  FreeDibImage(large);

  EXPECT_FALSE(without) << "the limit leaves no room for the picture";
  EXPECT_TRUE(with);
  EXPECT_LT(kept, 3u);
  EXPECT_GE(kept, 1u) << "only as many steps as needed go";
  std::int32_t view = 0;
  EXPECT_TRUE(h.Undo(d, view));

  // With no step left, the copy that a change in progress holds goes, and
  // the change is not recorded.
  h.Clear();
  h.Begin(d, TChangeKind::Pixels);
  TDibImage same;
  same.Header = static_cast<TBitmapInfoHeader*>(AllocGlobalBlock(kInfoHeaderSize));
  *same.Header = TBitmapInfoHeader{kInfoHeaderSize, kSide, kSide, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  limited.rlim_cur = MappedBytes() + kPicture / 2;
  ASSERT_EQ(setrlimit(RLIMIT_AS, &limited), 0);
  const bool withoutCopy = AllocateDibSection(same);
  SetMemoryReclaimer([&budget] { return budget.DropOldest(); });
  const bool withCopy = withoutCopy || AllocateDibSection(same);
  SetMemoryReclaimer({});
  setrlimit(RLIMIT_AS, &saved);
  FreeDibImage(same);
  Brighten(d, TRect{0, 0, kSide, kSide});
  h.Commit(d, "Fill layer");

  EXPECT_FALSE(withoutCopy) << "the limit leaves no room for the picture";
  EXPECT_TRUE(withCopy);
  EXPECT_FALSE(h.CanUndo());
  EXPECT_FALSE(d.Saved);
#endif
}

}  // namespace
}  // namespace velmora
