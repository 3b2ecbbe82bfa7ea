/*
 * Spreads a pass over the picture's rows on up to 8 threads, the count held in one process-wide
 * atomic setting. RunRowBands gives each thread a fixed band of rows, while RunRows hands out
 * blocks of 8 rows from a shared counter so faster threads take more; in both the calling thread
 * works too, and TWorkers joins every started thread before the call returns. In RunRows only the
 * calling thread calls the progress callback, turning a false answer into a stop flag every thread
 * reads before each row.
 */
#include "engine/RowBands.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace velmora {
namespace {

constexpr int kMaxThreads = 8;
// 2^18 = 262144 pixels per thread worth starting.
constexpr std::int64_t kPixelsPerThread = std::int64_t{1} << 18;
// Rows a thread takes at a time: few enough to share out evenly, many
// enough that taking them costs nothing.
constexpr int kRowsPerBlock = 8;

int DefaultThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(static_cast<int>(cores), 1, kMaxThreads);
}

std::atomic<int>& ThreadSetting() {
  // Created on first use from the processor count clamped to 1..8; relaxed order suffices as the
  // value guards no other data.
  static std::atomic<int> threads{DefaultThreads()};
  return threads;
}

// Threads started for a pass, joined when it ends (also on the way out).
class TWorkers {
 public:
  explicit TWorkers(int reserve) { threads_.reserve(static_cast<std::size_t>(reserve)); }
  // Joining here keeps the threads from outliving the locals their work refers to, also when the
  // caller leaves by an exception.
  ~TWorkers() { Join(); }
  TWorkers(const TWorkers&) = delete;
  TWorkers& operator=(const TWorkers&) = delete;

  template <typename F>
  void Start(F&& work) {
    threads_.emplace_back(std::forward<F>(work));
  }
  void Join() {
    for (std::thread& thread : threads_)
      if (thread.joinable()) thread.join();
  }

 private:
  std::vector<std::thread> threads_;
};

}  // namespace

int KernelThreads() { return ThreadSetting().load(std::memory_order_relaxed); }

void SetKernelThreads(int threads) {
  ThreadSetting().store(std::clamp(threads, 1, kMaxThreads), std::memory_order_relaxed);
}

int ThreadsForPixels(std::int64_t pixels) {
  // Example: 1,000,000 pixels give 3 useful threads, then capped by KernelThreads; fewer than
  // 262144 pixels give 1.
  const std::int64_t useful = std::max<std::int64_t>(1, pixels / kPixelsPerThread);
  return static_cast<int>(std::min<std::int64_t>(KernelThreads(), useful));
}

void RunRowBands(int rows, int bands, const std::function<void(int, int, int)>& work) {
  // At most one band per row, and one band when there are no rows.
  bands = std::clamp(bands, 1, std::max(rows, 1));
  auto first = [rows, bands](int band) {
    // The 64-bit product cannot overflow. Example 10 rows in 3 bands: bands start at 0, 3 and 6
    // and the last ends at 10.
    return static_cast<int>(static_cast<std::int64_t>(rows) * band / bands);
  };
  TWorkers workers(bands - 1);
  for (int band = 1; band < bands; ++band)
    workers.Start([&work, band, from = first(band), to = first(band + 1)] { work(band, from, to); });
  work(0, 0, first(1));
}

bool RunRows(int rows, int threads, const std::function<void(int)>& row,
             const TProgressCallback& progress) {
  // Fewer than 16 rows make less than two blocks, so the plain loop runs.
  if (threads <= 1 || rows < 2 * kRowsPerBlock) {
    for (int y = 0; y < rows; ++y) {
      row(y);
      if (!ReportProgress(progress, static_cast<float>(y + 1) / static_cast<float>(rows)))
        return false;
    }
    return true;
  }
  std::atomic<int> nextBlock{0};
  std::atomic<int> rowsDone{0};
  std::atomic<bool> stop{false};
  auto runBlocks = [&](const std::function<bool()>& afterRow) {
    for (;;) {
      // Blocks go out top first, one fetch per 8 rows; a thread ends when the next block starts
      // past the last row.
      const int first = nextBlock.fetch_add(kRowsPerBlock, std::memory_order_relaxed);
      if (first >= rows) return;
      const int last = std::min(rows, first + kRowsPerBlock);
      for (int y = first; y < last; ++y) {
        if (stop.load(std::memory_order_relaxed)) return;
        row(y);
        rowsDone.fetch_add(1, std::memory_order_relaxed);
        if (!afterRow()) {
          stop.store(true, std::memory_order_relaxed);
          return;
        }
      }
    }
  };
  bool completed = true;
  int reported = 0;
  {
    // The scope ends with TWorkers joining, so completed, reported and stop are read below only
    // after every thread has finished.
    TWorkers workers(threads - 1);
    // The other threads report nothing; their afterRow always agrees to go on.
    for (int t = 1; t < threads; ++t) workers.Start([&] { runBlocks([] { return true; }); });
    runBlocks([&] {
      reported = rowsDone.load(std::memory_order_relaxed);
      completed = ReportProgress(progress, static_cast<float>(reported) / static_cast<float>(rows));
      return completed;
    });
  }
  // The calling thread's last report may have come before the others ended.
  if (completed && !stop.load() && reported < rows) completed = ReportProgress(progress, 1.0f);
  return completed && !stop.load();
}

}  // namespace velmora
