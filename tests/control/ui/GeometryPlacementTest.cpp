// Geometry results placed into real image windows: the source window
// taking the turned picture, or a new window opening beside it.

#include <QCoreApplication>
#include <QtTest>
#include <memory>
#include <vector>

#include "ScriptedUserChannel.h"
#include "TestPictures.h"
#include "control/GeometryCommands.h"
#include "platform/UserChannel.h"
#include "windows/MDIChild.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// 60 x 40: a red band along the top and a blue one down the left side, so
// a turn shows where the corner went.
DibHolder MarkedPicture() {
  DibHolder picture = MakePicture(60, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) {
      TRGBPixel pixel = MakeRGB(200, 200, 200);
      if (x < 8) pixel = MakeRGB(30, 60, 220);
      // Red is painted after blue, so the 8 x 6 corner where the two bands cross is red.
      if (y < 6) pixel = MakeRGB(220, 40, 30);
      SetPixel(picture.Get(), x, y, pixel);
    }
  return picture;
}

// Each window gets a 400 x 300 child area at the origin, and pending events are handled before the
// test reads its state.
std::unique_ptr<TfrmMDIChild> Window(TDibImage image, const std::string& name) {
  auto window = std::make_unique<TfrmMDIChild>(name, image);
  window->SetChildAreaSize(QSize(400, 300));
  window->Place(QPoint(0, 0));
  QCoreApplication::processEvents();
  return window;
}

// A white-kind region whose right and bottom edges are at 4. Regions are cleared when the image is
// replaced, and the in-place test checks that none are left.
void MarkWhite(TImageDocument& document) {
  auto region = std::make_unique<TRefRegion>();
  region->Right = 4;
  region->Bottom = 4;
  region->Kind = rkWhite;
  document.Regions.Add(std::move(region));
}

}  // namespace

class GeometryPlacementTest : public QObject {
  Q_OBJECT

 private slots:
  void inPlaceTheWindowShowsTheTurnedPictureAtOneToOne() {
    ScriptedUserChannel user;
    ScopedUserChannel scope(user);
    TProgramConfiguration config;
    SetDefaultConfiguration(config);
    config.CreateNewWindow = false;
    auto window = Window(MarkedPicture().Release(), "/pics/photo.bmp");
    window->SetZoom(2);
    window->SetSaved(true);
    MarkWhite(window->Document());
    window->Document().CutRect = {10, 10, 20, 20};

    int counter = 4;
    // The three callbacks are a new name, opening a new window and replacing the image in place.
    // Only the in-place one is given here, and the counter starting at 4 makes the name "New 4".
    TResultWindows windows{
        [&counter] { return "New " + std::to_string(counter++); }, {},
        [&window](TDibImage image, const std::string& name) { window->ReplaceImage(image, name); }};
    // Turning 90 degrees makes the 60 x 40 picture 40 x 60. The window then goes back to zoom 1,
    // is marked unsaved, and its regions and cut rectangle are cleared.
    TGeometryOutcome outcome = RotateCommand(&window->Document(), kRotate90, nullptr, config);
    QVERIFY(outcome.Succeeded);
    PlaceResult(window->Document(), outcome, windows);

    QCOMPARE(window->ImageWidth(), 40);
    QCOMPARE(window->ImageHeight(), 60);
    QCOMPARE(window->Zoom(), 1);
    QCOMPARE(window->FileName(), std::string("New 4"));
    // The caption carries the place of the modified mark.
    QCOMPARE(window->windowTitle(), QString("New 4[*] (1:1)"));
    QVERIFY(!window->Saved());
    QCOMPARE(window->Document().Regions.Count(), 0);
    QCOMPARE(window->Document().CutRect, TRect{});
    // Turned clockwise: the red top band is now down the right side.
    QCOMPARE(GetPixel(window->Image(), 39, 30), MakeRGB(220, 40, 30));
    QCOMPARE(GetPixel(window->Image(), 20, 0), MakeRGB(30, 60, 220));
    // No message box was shown while the turned picture was placed.
    QVERIFY(user.Boxes().empty());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(window->grab().save("RotatedInPlace.png"));
  }

  void intoANewWindowTheSourceStaysAsItWas() {
    TProgramConfiguration config;
    SetDefaultConfiguration(config);
    config.CreateNewWindow = true;
    auto source = Window(MarkedPicture().Release(), "/pics/photo.bmp");
    source->Document().WhitePoint = MakeRGB(250, 251, 252);
    source->Document().CutRect = {0, 0, 30, 20};
    std::vector<std::unique_ptr<TfrmMDIChild>> opened;
    // Only the new-window callback is given. It passes on the white and black points so that the
    // test can check they follow the cut into the new window.
    TResultWindows windows{
        [] { return std::string("New 0"); },
        [&opened](TDibImage image, const std::string& name, TRGBPixel white, TRGBPixel black) {
          opened.push_back(Window(image, name));
          opened.back()->Document().WhitePoint = white;
          opened.back()->Document().BlackPoint = black;
        },
        {}};
    TGeometryOutcome outcome = CutCommand(&source->Document(), nullptr, config);
    QVERIFY(outcome.RepaintSource);
    PlaceResult(source->Document(), outcome, windows);

    QCOMPARE(source->ImageWidth(), 60);
    QCOMPARE(source->Document().CutRect, TRect{});
    QCOMPARE(opened.size(), size_t(1));
    // The new window is 30 x 20, the size of the cut rectangle, while the source keeps its full
    // 60-pixel width.
    QCOMPARE(opened[0]->ImageWidth(), 30);
    QCOMPARE(opened[0]->ImageHeight(), 20);
    QCOMPARE(opened[0]->windowTitle(), QString("New 0[*] (1:1)"));
    QCOMPARE(opened[0]->Document().WhitePoint, MakeRGB(250, 251, 252));
  }
};

// Creates the application and runs each private slot as a test.
QTEST_MAIN(GeometryPlacementTest)
#include "GeometryPlacementTest.moc"
