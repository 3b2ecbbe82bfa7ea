// The desktop program on a 24-megapixel JPEG photograph, timed by the wall
// clock as the user waits: File > Open from the call to the painted image
// window, beside libjpeg-turbo's own decode of the same file in the same
// run; and "Correct image" (automatic, no marks) from Start to the painted
// result. Each figure is the median of several rounds; `ratio` is the
// open time over the bare decode. VELMORA_BENCH_PHOTO names a photograph
// to use instead of the made-up picture.

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "BenchPictures.h"
#include "BenchQtApp.h"
#include "BenchRawCodecs.h"
#include "app/MainWindow.h"
#include "app/ProgramFolderFixture.h"
#include "control/Configuration.h"
#include "imaging/JpegFile.h"
#include "windows/MDIChild.h"

namespace velmora::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 5;

// Counts the paint events of one widget.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
  ~PaintWatch() override {
    if (widget_) widget_->removeEventFilter(this);
  }
  bool Painted() const { return painted_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted_ = true;
    return false;
  }

 private:
  QPointer<QWidget> widget_;
  bool painted_ = false;
};

struct Desktop {
  Desktop() {
    BenchApp();
    folder = std::make_unique<testing::ProgramFolderFixture>();
    window = std::make_unique<TfrmMDIParent>();
    window->resize(1280, 1000);
    window->show();
    QCoreApplication::processEvents();
    if (const char* given = std::getenv("VELMORA_BENCH_PHOTO")) {
      photo = given;
    } else {
      photo = folder->Dir() / "photo.jpg";
      DibHolder picture(MakePhotoPicture(kWidth, kHeight));
      WriteJpegPicture(photo, picture.Get(), 90, {});
    }
  }

  // Runs the events until `view` has been painted.
  static void WaitForPaint(QWidget* view, PaintWatch& watch) {
    view->update();
    while (!watch.Painted()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }

  void CloseWindowsFrom(int keep) {
    const QList<QMdiSubWindow*> windows = window->MdiArea()->subWindowList();
    for (int i = keep; i < windows.size(); ++i) {
      if (auto* child = qobject_cast<TfrmMDIChild*>(windows[i]->widget())) child->SetSaved(true);
      windows[i]->close();
      delete windows[i];
    }
    QCoreApplication::processEvents();
  }

  std::unique_ptr<testing::ProgramFolderFixture> folder;
  std::unique_ptr<TfrmMDIParent> window;
  fs::path photo;
};

Desktop& Shared() {
  static Desktop desktop;
  return desktop;
}

template <typename Work>
double Milliseconds(Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Opens the photograph as File > Open does after the dialog, until its
// window is painted.
void OpenAndPaint(Desktop& desktop) {
  desktop.window->OpenImageFile(QString::fromStdString(desktop.photo.string()));
  TfrmMDIChild* child = desktop.window->ActiveChild();
  if (!child) return;
  PaintWatch watch(child->viewport());
  Desktop::WaitForPaint(child->viewport(), watch);
}

void BM_OpenToPaintedWindow(benchmark::State& state) {
  Desktop& desktop = Shared();
  std::vector<double> open, decode;
  for (auto _ : state)
    for (int round = 0; round < kRounds; ++round) {
      decode.push_back(Milliseconds([&] { RawJpegDecode(desktop.photo); }));
      open.push_back(Milliseconds([&] { OpenAndPaint(desktop); }));
      desktop.CloseWindowsFrom(0);
    }
  state.counters["open_ms"] = Median(open);
  state.counters["decode_ms"] = Median(decode);
  state.counters["ratio"] = Median(open) / Median(decode);
}
BENCHMARK(BM_OpenToPaintedWindow)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Argument 1: the result in a new window (the default setting), 0: in place.
void BM_CorrectImageToPaintedWindow(benchmark::State& state) {
  Desktop& desktop = Shared();
  const bool newWindow = state.range(0) != 0;
  std::vector<double> correct;
  for (auto _ : state)
    for (int round = 0; round < kRounds; ++round) {
      OpenAndPaint(desktop);
      ProgramConfig.LayerOperation = 0;  // "Correct image"
      ProgramConfig.CreateNewWindow = newWindow;
      correct.push_back(Milliseconds([&] {
        desktop.window->btStartClick();
        TfrmMDIChild* result = desktop.window->ActiveChild();
        PaintWatch watch(result->viewport());
        Desktop::WaitForPaint(result->viewport(), watch);
      }));
      desktop.CloseWindowsFrom(0);
    }
  state.counters["correct_ms"] = Median(correct);
}
BENCHMARK(BM_CorrectImageToPaintedWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime()
    ->Arg(1)
    ->Arg(0);

}  // namespace
}  // namespace velmora::bench
