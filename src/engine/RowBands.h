#pragma once
// Splitting a whole-picture pass over the rows of the picture, on a few
// threads. Only passes whose rows are independent use it, so the pixels
// they write are the same however the rows are shared out; the calling
// thread takes a share of the rows itself and is the only one that calls
// the progress callback (which may run the user interface's events).

#include <cstdint>
#include <functional>

#include "imaging/Procs.h"

namespace velmora {

// Threads a pass may use, the calling one included (at least 1). By
// default the machine's processors, at most 8.
int KernelThreads();
// Sets it (a process running several pictures side by side sets 1).
void SetKernelThreads(int threads);

// Threads worth using for `pixels` pixels: 1 below about a quarter of a
// megapixel, where starting a thread costs more than it saves.
int ThreadsForPixels(std::int64_t pixels);

// Runs work(band, first, last) for `bands` consecutive bands of rows
// [first, last) that together cover [0, rows), band 0 (the top) on the
// calling thread, and returns when all are done.
void RunRowBands(int rows, int bands, const std::function<void(int band, int first, int last)>& work);

// Runs row(y) for every y in [0, rows) on `threads` threads, in blocks of
// rows taken top first. After each row it ran itself the calling thread
// reports the fraction of rows done; a false answer stops every thread
// before its next row and makes the result false. With one thread this is
// the plain loop: rows in order, progress (y + 1) / rows after each.
bool RunRows(int rows, int threads, const std::function<void(int y)>& row,
             const TProgressCallback& progress);

}  // namespace velmora
