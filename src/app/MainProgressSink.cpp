/*
 * Forwards progress calls to the progress form and counts the busy cursors it has pushed, so that
 * pushes and pops stay balanced.
 */
#include "app/MainProgressSink.h"

#include <QApplication>

#include "control/ui/Progress.h"

namespace velmora {

// Pops every busy cursor still pushed, so none outlives the sink.
TMainProgressSink::~TMainProgressSink() {
  while (cursorDepth_-- > 0) QApplication::restoreOverrideCursor();
}

void TMainProgressSink::BeginProgress(const std::string& caption, bool cancelEnabled) {
  form_.BeginProgress(QString::fromStdString(caption), cancelEnabled);
}

void TMainProgressSink::EndProgress() { form_.EndProgress(); }

bool TMainProgressSink::Progress(float fraction) { return form_.ProgressCallback(fraction); }

// A false with nothing pushed does nothing; depth never drops below zero.
void TMainProgressSink::SetWaitCursor(bool waiting) {
  if (waiting) {
    QApplication::setOverrideCursor(Qt::BusyCursor);
    ++cursorDepth_;
  } else if (cursorDepth_ > 0) {
    QApplication::restoreOverrideCursor();
    --cursorDepth_;
  }
}

}  // namespace velmora
