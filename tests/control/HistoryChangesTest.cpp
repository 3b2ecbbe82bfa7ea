// Every kind of change a command makes to a picture in place, recorded in
// the picture's history as the program records it, then undone and redone:
// each gives back the exact bytes, header, marks, name and points.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DocumentSnapshot.h"
#include "OperationTestSupport.h"
#include "control/Dispatch.h"
#include "control/GeometryCommands.h"
#include "model/DocumentHistory.h"

namespace velmora::testing {
namespace {

using TSnapshot = TDocumentSnapshot;

struct TChangeCase {
  const char* name;
  TChangeKind kind;
  // Runs the command in place; false when it did not run.
  std::function<bool(TImageDocument&, TDocumentHistory&, TProgramConfiguration&,
                     TOperationHost&)>
      run;
};

bool Operation(int code, TImageDocument& d, TProgramConfiguration& config, TOperationHost& host) {
  return RunOperation(&d, code, &host, config).Succeeded;
}

// The source window's part of a geometry command, as the image window does
// it: the outgoing picture goes to the history.
bool Place(TGeometryOutcome outcome, TImageDocument& d, TDocumentHistory& h) {
  TResultWindows windows{[] { return std::string("New 7"); }, {},
                         [&](TDibImage image, const std::string& name) {
                           h.TakeOutgoingPicture(d.Image);
                           ReplaceDocumentImage(d, image, name);
                         }};
  PlaceResult(d, outcome, windows);
  return outcome.Succeeded;
}

std::vector<TChangeCase> Cases() {
  std::vector<TChangeCase> cases;
  const char* const names[] = {"Correct image", "Correct layer", "Replace layer color",
                               "Fill layer",    "Transfer layer", "Filter",
                               "Convert to Grayscale"};
  for (int code = kOpCorrectImage; code <= kOpConvertToGray; ++code)
    cases.push_back({names[code], TChangeKind::Pixels,
                     [code](TImageDocument& d, TDocumentHistory&, TProgramConfiguration& c,
                            TOperationHost& h) { return Operation(code, d, c, h); }});
  for (int code = kRotate90; code <= kRotate270; ++code)
    cases.push_back({"Rotate", TChangeKind::Picture,
                     [code](TImageDocument& d, TDocumentHistory& h, TProgramConfiguration& c,
                            TOperationHost& host) {
                       return Place(RotateCommand(&d, code, &host, c), d, h);
                     }});
  cases.push_back({"Resize", TChangeKind::Picture,
                   [](TImageDocument& d, TDocumentHistory& h, TProgramConfiguration& c,
                      TOperationHost& host) {
                     return Place(ResizeCommand(&d, 17, 9, &host, c), d, h);
                   }});
  cases.push_back({"Cut fragment", TChangeKind::Picture,
                   [](TImageDocument& d, TDocumentHistory& h, TProgramConfiguration& c,
                      TOperationHost& host) {
                     return Place(CutCommand(&d, &host, c), d, h);
                   }});
  cases.push_back({"Resolution", TChangeKind::Header,
                   [](TImageDocument& d, TDocumentHistory&, TProgramConfiguration&,
                      TOperationHost&) { return SetImageResolutionDpi(&d, 300, 150); }});
  return cases;
}

class HistoryChangesTest : public OperationTest {
 protected:
  // Regions of every kind, an area, a cut rectangle and metadata: all of
  // it must come back.
  void MarkEverything() {
    document_.Regions.ClearItems();
    document_.Areas.ClearItems();
    host_.Clear();
    document_.Image = RandomPicture(25, 13, 11);  // odd width: rows carry padding
    document_.FileName = "/pictures/photo.jpg";
    document_.Metadata.Exif = {1, 2, 3};
    document_.WhitePoint = TRGBPixel{250, 251, 252};
    document_.BlackPoint = TRGBPixel{3, 4, 5};
    MarkPainted(rkWhite, {0, 0, 3, 3}, TRGBPixel{235, 240, 230});
    MarkPainted(rkBlack, {3, 0, 6, 3}, TRGBPixel{20, 15, 25});
    MarkPainted(rkColor, {6, 0, 12, 2}, MakeRGB(180, 90, 60));
    Mark(rkInternalArea, {0, 0, 22, 12});
    Paint({20, 10, 21, 11}, MakeRGB(180, 90, 60));
    document_.CutRect = TRect{2, 3, 14, 11};
    config_.CollectionRed = 170;
    config_.CollectionGreen = 100;
    config_.CollectionBlue = 70;
    config_.CreateNewWindow = false;
    AnswerAll(IDYES, 40);
    host_.BackgroundAnswer = IDNO;
  }
};

TEST_F(HistoryChangesTest, UndoAndRedoOfEveryKindOfChangeGiveBackTheExactState) {
  for (const TChangeCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    MarkEverything();
    TDocumentHistory history;
    history.MarkSaved(document_);
    const TSnapshot before = TSnapshot::Of(document_);
    history.Begin(document_, c.kind, 4);
    ASSERT_TRUE(c.run(document_, history, config_, host_));
    history.Commit(document_, c.name);
    const TSnapshot after = TSnapshot::Of(document_);
    ASSERT_NE(after, before) << "the command changed nothing";
    // A resolution change leaves the saved state alone, as it always did.
    EXPECT_EQ(document_.Saved, c.kind == TChangeKind::Header);
    EXPECT_EQ(history.UndoName(), c.name);

    std::int32_t zoom = 1;
    ASSERT_TRUE(history.Undo(document_, zoom));
    EXPECT_EQ(TSnapshot::Of(document_), before);
    EXPECT_TRUE(document_.Saved);
    EXPECT_EQ(zoom, c.kind == TChangeKind::Picture ? 4 : 1);
    ASSERT_TRUE(history.Redo(document_, zoom));
    EXPECT_EQ(TSnapshot::Of(document_), after);
    EXPECT_EQ(document_.Saved, c.kind == TChangeKind::Header);
    ASSERT_TRUE(history.Undo(document_, zoom));
    EXPECT_EQ(TSnapshot::Of(document_), before);
  }
}

TEST_F(HistoryChangesTest, AFailedCommandLeavesNoStep) {
  MarkEverything();
  document_.CutRect = TRect{};
  TDocumentHistory history;
  history.Begin(document_, TChangeKind::Picture);
  EXPECT_FALSE(Place(CutCommand(&document_, &host_, config_), document_, history));
  history.Abandon();
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(host_.BoxTexts().back(), kMsgNoCutRectangle);
}

}  // namespace
}  // namespace velmora::testing
