#pragma once
// The memory that the undo histories of all image windows may hold
// together: a share of the machine's physical memory, between a floor and a
// ceiling. A step that would pass it makes room by dropping the oldest steps
// of any history first.

#include <cstdint>
#include <vector>

namespace velmora {

class TDocumentHistory;

// A quarter of physical memory, at least 256 MiB and at most 4 GiB.
inline constexpr std::uint64_t kHistoryFloorBytes = std::uint64_t{256} << 20;
inline constexpr std::uint64_t kHistoryCeilingBytes = std::uint64_t{4} << 30;
inline constexpr std::uint64_t kHistoryShareDivisor = 4;

std::uint64_t HistoryBudgetFor(std::uint64_t physicalBytes);
// The machine's physical memory; 0 when it cannot be read.
std::uint64_t PhysicalMemoryBytes();

class THistoryBudget {
 public:
  explicit THistoryBudget(std::uint64_t limit = HistoryBudgetFor(PhysicalMemoryBytes()));
  ~THistoryBudget();
  THistoryBudget(const THistoryBudget&) = delete;
  THistoryBudget& operator=(const THistoryBudget&) = delete;

  std::uint64_t Limit() const { return limit_; }
  // Bytes held by the steps of all histories.
  std::uint64_t Used() const { return used_; }
  // A new limit; the oldest steps go until the rest fits.
  void SetLimit(std::uint64_t limit);

  // Drops the oldest step that any history can spare, or when none is
  // left the copy that a change in progress holds; false when none can.
  bool DropOldest();
  // Drops the oldest steps until `bytes` more fit under the limit; false
  // (having dropped what it could) when they cannot.
  bool MakeRoom(std::uint64_t bytes);

 private:
  friend class TDocumentHistory;
  void Attach(TDocumentHistory* history);
  void Detach(TDocumentHistory* history);
  void Charge(std::uint64_t bytes) { used_ += bytes; }
  void Refund(std::uint64_t bytes) { used_ -= bytes < used_ ? bytes : used_; }
  std::uint64_t NextSequence() { return nextSequence_++; }

  std::vector<TDocumentHistory*> histories_;
  std::uint64_t limit_;
  std::uint64_t used_ = 0;
  std::uint64_t nextSequence_ = 0;
};

}  // namespace velmora
