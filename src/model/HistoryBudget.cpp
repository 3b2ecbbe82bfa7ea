/*
 * Keeps the undo memory of every attached history under one shared limit. Histories register
 * through Attach and Detach and report their step bytes through Charge and Refund. MakeRoom then
 * calls DropOldest until the request fits. DropOldest compares step sequence numbers across all
 * histories, so the step taken first anywhere goes first, and it only falls back to the copies
 * held by changes in progress when no history offers a step.
 */
#include "model/HistoryBudget.h"

#include <unistd.h>

#include <algorithm>

#include "model/DocumentHistory.h"

namespace velmora {

std::uint64_t HistoryBudgetFor(std::uint64_t physicalBytes) {
  // For example, 16 GiB of physical memory gives 4 GiB, which is exactly the ceiling. 512 MiB
  // gives 128 MiB, which is raised to the 256 MiB floor. An unreadable size of 0 also gives the
  // floor.
  return std::clamp(physicalBytes / kHistoryShareDivisor, kHistoryFloorBytes,
                    kHistoryCeilingBytes);
}

std::uint64_t PhysicalMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  // sysconf reports failure as -1, so this check returns 0 and the budget falls back to the floor.
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

THistoryBudget::THistoryBudget(std::uint64_t limit) : limit_(limit) {}

// Histories may outlive the budget (windows are deleted after the main
// window's members): they go on without one.
THistoryBudget::~THistoryBudget() {
  for (TDocumentHistory* history : histories_) history->budget_ = nullptr;
}

void THistoryBudget::SetLimit(std::uint64_t limit) {
  limit_ = limit;
  // Asking room for zero bytes drops steps only until used_ is back at or under the new limit.
  MakeRoom(0);
}

void THistoryBudget::Attach(TDocumentHistory* history) { histories_.push_back(history); }

void THistoryBudget::Detach(TDocumentHistory* history) {
  histories_.erase(std::remove(histories_.begin(), histories_.end(), history), histories_.end());
}

bool THistoryBudget::DropOldest() {
  TDocumentHistory* oldest = nullptr;
  std::uint64_t oldestSequence = 0;
  for (TDocumentHistory* history : histories_) {
    std::uint64_t sequence = 0;
    // Only histories that can spare a step take part, and the lowest sequence number wins.
    if (history->OldestStep(sequence) && (!oldest || sequence < oldestSequence)) {
      oldest = history;
      oldestSequence = sequence;
    }
  }
  if (oldest) return oldest->DropOldestStep();
  // Last, the copies of changes in progress: the change itself comes first.
  for (TDocumentHistory* history : histories_)
    if (history->ReleasePendingCopy()) return true;
  return false;
}

bool THistoryBudget::MakeRoom(std::uint64_t bytes) {
  // Checked first so that limit_ - bytes cannot wrap below zero. With a 256 MiB limit, 250 MiB
  // used and 10 MiB asked, steps go while used_ exceeds 246 MiB.
  if (bytes > limit_) return false;
  while (used_ > limit_ - bytes)
    if (!DropOldest()) return false;
  return true;
}

}  // namespace velmora
