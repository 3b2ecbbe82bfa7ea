#pragma once
// The one application object of a benchmark program that needs Qt: made on
// first use, offscreen unless QT_QPA_PLATFORM says otherwise, and never
// destroyed (at exit Qt's own globals may already be gone).

#include <QApplication>

namespace velmora::bench {

inline QApplication& BenchApp() {
  static int argc = 1;
  static char name[] = "velmora-bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace velmora::bench
