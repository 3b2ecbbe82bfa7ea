#include "model/DocumentHistory.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "model/HistoryBudget.h"

namespace velmora {
namespace {

struct TFreeBlock {
  void operator()(std::uint8_t* block) const { FreeGlobalBlock(block); }
};

// A block of bytes that may be refused: large copies must not throw. They
// are blocks as a picture's rows are, so that a large one given up goes
// back to the system at once, where a picture can have it.
struct TBytes {
  std::unique_ptr<std::uint8_t[], TFreeBlock> Data;
  std::size_t Size = 0;

  bool Allocate(std::size_t size) {
    Data.reset(size ? static_cast<std::uint8_t*>(AllocGlobalBlock(size)) : nullptr);
    Size = Data || size == 0 ? size : 0;
    return Data || size == 0;
  }
};

std::vector<TRefRegion> CopyItems(const TRefRegionList& list) {
  std::vector<TRefRegion> items;
  items.reserve(static_cast<std::size_t>(list.Count()));
  for (int i = 0; i < list.Count(); ++i) items.push_back(*list.Items(i));
  return items;
}

void SwapItems(TRefRegionList& list, std::vector<TRefRegion>& items) {
  std::vector<TRefRegion> held = CopyItems(list);
  list.ClearItems();
  for (const TRefRegion& item : items) list.Add(std::make_unique<TRefRegion>(item));
  items = std::move(held);
}

std::size_t HeaderBlockSize(const TDibImage& image) {
  return image.Header ? GlobalBlockSize(image.Header) : 0;
}

std::size_t PixelBytes(const TDibImage& image) {
  const std::int64_t bytes = image.Header ? DibPixelBytes(*image.Header) : -1;
  return bytes > 0 ? static_cast<std::size_t>(bytes) : 0;
}

std::uint64_t PictureBytes(const TDibImage& image) {
  return HeaderBlockSize(image) + PixelBytes(image);
}

std::uint64_t MetadataBytes(const TPictureMetadata& metadata) {
  return metadata.Exif.size() + metadata.Xmp.size() + metadata.Iptc.size() + metadata.Icc.size();
}

// The rectangle of picture memory that a change altered: memory rows
// [FirstRow, FirstRow + Rows), bytes [Left, Left + Width) of each.
struct TByteRect {
  std::size_t FirstRow = 0;
  std::size_t Rows = 0;
  std::size_t Left = 0;
  std::size_t Width = 0;
  std::size_t Bytes() const { return Rows * Width; }
};

TByteRect ChangedBytes(const std::uint8_t* before, const std::uint8_t* after, std::size_t stride,
                       std::size_t rows) {
  TByteRect changed;
  std::size_t left = stride;
  std::size_t right = 0;
  bool any = false;
  for (std::size_t row = 0; row < rows; ++row) {
    const std::uint8_t* a = before + row * stride;
    const std::uint8_t* b = after + row * stride;
    if (std::memcmp(a, b, stride) == 0) continue;
    if (!any) changed.FirstRow = row;
    any = true;
    changed.Rows = row + 1 - changed.FirstRow;
    for (std::size_t i = 0; i < left; ++i)
      if (a[i] != b[i]) {
        left = i;
        break;
      }
    for (std::size_t i = stride; i > right; --i)
      if (a[i - 1] != b[i - 1]) {
        right = i;
        break;
      }
  }
  if (any) {
    changed.Left = left;
    changed.Width = right - left;
  }
  return changed;
}

// One side of a change: what the document does not hold.
struct TSide {
  std::string FileName;
  TPictureMetadata Metadata;
  TRGBPixel WhitePoint;
  TRGBPixel BlackPoint;
  bool FromFile = false;
  TRect CutRect;
  std::vector<TRefRegion> Regions;
  std::vector<TRefRegion> Areas;
  // Pixels and Header steps: the header block with the colour table.
  std::vector<std::uint8_t> HeaderBlock;
  // Pixels steps: the bytes of Patch, row after row.
  TByteRect Patch;
  TBytes PatchBytes;
  // Picture steps: the whole picture and its view.
  DibHolder Picture;
  std::int32_t View = 0;

  static TSide Of(const TImageDocument& document) {
    TSide side;
    side.FileName = document.FileName;
    side.Metadata = document.Metadata;
    side.WhitePoint = document.WhitePoint;
    side.BlackPoint = document.BlackPoint;
    side.FromFile = document.FromFile;
    side.CutRect = document.CutRect;
    side.Regions = CopyItems(document.Regions);
    side.Areas = CopyItems(document.Areas);
    return side;
  }

  void SwapMarks(TImageDocument& document) {
    std::swap(FileName, document.FileName);
    std::swap(Metadata, document.Metadata);
    std::swap(WhitePoint, document.WhitePoint);
    std::swap(BlackPoint, document.BlackPoint);
    std::swap(FromFile, document.FromFile);
    std::swap(CutRect, document.CutRect);
    SwapItems(document.Regions, Regions);
    SwapItems(document.Areas, Areas);
  }

  std::uint64_t Bytes() const {
    return sizeof(TSide) + FileName.size() + MetadataBytes(Metadata) +
           (Regions.size() + Areas.size()) * sizeof(TRefRegion) + HeaderBlock.size() +
           PatchBytes.Size + PictureBytes(Picture.Get());
  }
};

}  // namespace

struct TDocumentHistory::TStep {
  TChangeKind Kind = TChangeKind::Pixels;
  std::string Name;
  std::uint64_t Sequence = 0;
  std::uint64_t Bytes = 0;
  // Pixels and Header steps fit only the picture memory they were made on.
  std::size_t PictureSize = 0;
  TSide Other;
};

struct TDocumentHistory::TPendingChange {
  TChangeKind Kind = TChangeKind::Pixels;
  TSide Before;
  // Pixels: the picture's bytes before the change.
  TBytes Copy;
  bool Recordable = true;
};

TDocumentHistory::TDocumentHistory(THistoryBudget* budget) : budget_(budget) {
  if (budget_) budget_->Attach(this);
}

TDocumentHistory::~TDocumentHistory() {
  Forget(false);
  if (budget_) budget_->Detach(this);
}

void TDocumentHistory::Begin(const TImageDocument& document, TChangeKind kind,
                             std::int32_t view) {
  pending_ = std::make_unique<TPendingChange>();
  pending_->Kind = kind;
  pending_->Before = TSide::Of(document);
  pending_->Before.View = view;
  const TDibImage& image = document.Image.Get();
  if (kind == TChangeKind::Picture || !image.Header) return;
  const auto* header = reinterpret_cast<const std::uint8_t*>(image.Header);
  pending_->Before.HeaderBlock.assign(header, header + HeaderBlockSize(image));
  if (kind != TChangeKind::Pixels) return;
  const std::size_t size = PixelBytes(image);
  // A copy that could never be kept is not made; one that does not fit in
  // memory makes room from the oldest steps first.
  bool copied = !budget_ || size <= budget_->Limit();
  while (copied && !pending_->Copy.Allocate(size))
    copied = budget_ && budget_->DropOldest();
  pending_->Recordable = copied;
  if (copied) std::memcpy(pending_->Copy.Data.get(), image.Bits, size);
}

void TDocumentHistory::TakeOutgoingPicture(DibHolder& image) {
  if (pending_ && pending_->Kind == TChangeKind::Picture && pending_->Before.Picture.Empty())
    pending_->Before.Picture = std::move(image);
}

void TDocumentHistory::Abandon() { pending_.reset(); }

void TDocumentHistory::Commit(TImageDocument& document, const std::string& name) {
  if (!pending_) return;
  const std::unique_ptr<TPendingChange> change = std::move(pending_);
  DropRedoSteps();
  auto step = std::make_unique<TStep>();
  step->Kind = change->Kind;
  step->Name = name;
  step->Other = std::move(change->Before);
  step->PictureSize = PixelBytes(document.Image.Get());
  bool recorded = change->Recordable;
  if (change->Kind == TChangeKind::Pixels && recorded) {
    const TDibImage& image = document.Image.Get();
    const std::size_t stride = image.Header ? static_cast<std::size_t>(DibImageRowStride(*image.Header)) : 0;
    recorded = stride > 0 && change->Copy.Size == step->PictureSize &&
               step->Other.HeaderBlock.size() == HeaderBlockSize(image);
    if (recorded) {
      TSide& other = step->Other;
      other.Patch = ChangedBytes(change->Copy.Data.get(), image.Bits, stride,
                                 step->PictureSize / stride);
      if (other.Patch.Bytes() == change->Copy.Size) {
        other.PatchBytes = std::move(change->Copy);
      } else if (other.PatchBytes.Allocate(other.Patch.Bytes())) {
        for (std::size_t row = 0; row < other.Patch.Rows; ++row)
          std::memcpy(other.PatchBytes.Data.get() + row * other.Patch.Width,
                      change->Copy.Data.get() + (other.Patch.FirstRow + row) * stride +
                          other.Patch.Left,
                      other.Patch.Width);
      } else {
        recorded = false;
      }
    }
  }
  if (change->Kind == TChangeKind::Picture) recorded = !step->Other.Picture.Empty();
  step->Bytes = sizeof(TStep) + step->Name.size() + step->Other.Bytes();
  if (recorded && budget_) recorded = budget_->MakeRoom(step->Bytes);
  if (!recorded) {
    // The state after the change has no way back: the steps before it go.
    // Only a change that leaves the picture as saved keeps the saved mark.
    Forget(change->Kind == TChangeKind::Header);
    document.Saved = AtSavedState();
    return;
  }
  if (budget_) {
    step->Sequence = budget_->NextSequence();
    budget_->Charge(step->Bytes);
  }
  bytes_ += step->Bytes;
  steps_.push_back(std::move(step));
  ++position_;
  document.Saved = AtSavedState();
}

std::string TDocumentHistory::UndoName() const {
  return CanUndo() ? steps_[position_ - 1]->Name : std::string();
}

std::string TDocumentHistory::RedoName() const {
  return CanRedo() ? steps_[position_]->Name : std::string();
}

std::uint64_t TDocumentHistory::UndoStepBytes() const {
  return CanUndo() ? steps_[position_ - 1]->Bytes : 0;
}

bool TDocumentHistory::Undo(TImageDocument& document, std::int32_t& view) {
  if (!CanUndo() || pending_) return false;
  if (!Swap(*steps_[position_ - 1], document, view)) return false;
  --position_;
  document.Saved = AtSavedState();
  if (budget_) budget_->MakeRoom(0);
  return true;
}

bool TDocumentHistory::Redo(TImageDocument& document, std::int32_t& view) {
  if (!CanRedo() || pending_) return false;
  if (!Swap(*steps_[position_], document, view)) return false;
  ++position_;
  document.Saved = AtSavedState();
  if (budget_) budget_->MakeRoom(0);
  return true;
}

// Exchanges the step's side with the document's. A step that no longer
// fits the picture (which only a change made behind the history's back
// could cause) ends the history instead.
bool TDocumentHistory::Swap(TStep& step, TImageDocument& document, std::int32_t& view) {
  TSide& other = step.Other;
  TDibImage& image = document.Image.Get();
  if (step.Kind == TChangeKind::Picture) {
    std::swap(image, other.Picture.Get());
    std::swap(view, other.View);
  } else {
    const bool fits = image.Header && PixelBytes(image) == step.PictureSize &&
                      HeaderBlockSize(image) == other.HeaderBlock.size();
    if (!fits) {
      Forget(false);
      document.Saved = false;
      return false;
    }
    auto* header = reinterpret_cast<std::uint8_t*>(image.Header);
    std::swap_ranges(other.HeaderBlock.begin(), other.HeaderBlock.end(), header);
    const std::size_t stride = static_cast<std::size_t>(DibImageRowStride(*image.Header));
    for (std::size_t row = 0; row < other.Patch.Rows; ++row) {
      std::uint8_t* kept = other.PatchBytes.Data.get() + row * other.Patch.Width;
      std::swap_ranges(kept, kept + other.Patch.Width,
                       image.Bits + (other.Patch.FirstRow + row) * stride + other.Patch.Left);
    }
  }
  other.SwapMarks(document);
  // The two sides need not be of one size (a resized picture, new regions).
  Recount(step);
  return true;
}

void TDocumentHistory::Recount(TStep& step) {
  const std::uint64_t bytes = sizeof(TStep) + step.Name.size() + step.Other.Bytes();
  if (budget_) {
    budget_->Refund(step.Bytes);
    budget_->Charge(bytes);
  }
  bytes_ = bytes_ - step.Bytes + bytes;
  step.Bytes = bytes;
}

// Saved under a name, the picture is that file whichever step it shows:
// undo and redo no longer give back an older name.
void TDocumentHistory::MarkSaved(TImageDocument& document) {
  savedAt_ = static_cast<std::int64_t>(position_);
  document.Saved = true;
  for (auto& step : steps_) {
    step->Other.FileName = document.FileName;
    Recount(*step);
  }
}

void TDocumentHistory::MarkUnsaved(TImageDocument& document) {
  savedAt_ = -1;
  document.Saved = false;
}

bool TDocumentHistory::ChangesPicture(std::size_t from, std::size_t to) const {
  for (std::size_t i = from; i < to; ++i)
    if (steps_[i]->Kind != TChangeKind::Header) return true;
  return false;
}

bool TDocumentHistory::AtSavedState() const {
  if (savedAt_ < 0) return false;
  const auto saved = static_cast<std::size_t>(savedAt_);
  return !ChangesPicture(std::min(saved, position_), std::max(saved, position_));
}

void TDocumentHistory::Clear() { Forget(true); }

void TDocumentHistory::Forget(bool keepSaved) {
  const bool saved = keepSaved && AtSavedState();
  for (auto& step : steps_) Release(step);
  steps_.clear();
  position_ = 0;
  savedAt_ = saved ? 0 : -1;
}

void TDocumentHistory::Release(std::unique_ptr<TStep>& step) {
  if (!step) return;
  if (budget_) budget_->Refund(step->Bytes);
  bytes_ -= step->Bytes;
  step.reset();
}

// A new step drops the steps that could be redone. The saved state among
// them is gone too, unless only header changes lay between it and now.
void TDocumentHistory::DropRedoSteps() {
  if (savedAt_ > static_cast<std::int64_t>(position_))
    savedAt_ = ChangesPicture(position_, static_cast<std::size_t>(savedAt_))
                   ? -1
                   : static_cast<std::int64_t>(position_);
  while (steps_.size() > position_) {
    Release(steps_.back());
    steps_.pop_back();
  }
}

// The oldest step that can be undone; with none, the redo step farthest
// from the present (the nearest is needed to reach the others).
bool TDocumentHistory::OldestStep(std::uint64_t& sequence) const {
  if (busy_ || steps_.empty()) return false;
  sequence = position_ > 0 ? steps_.front()->Sequence : steps_.back()->Sequence;
  return true;
}

bool TDocumentHistory::ReleasePendingCopy() {
  if (!pending_ || !pending_->Copy.Data) return false;
  pending_->Copy = TBytes{};
  pending_->Recordable = false;
  return true;
}

bool TDocumentHistory::DropOldestStep() {
  if (busy_ || steps_.empty()) return false;
  if (position_ > 0) {
    // The saved state, when it is the first one, survives only a step
    // that left the picture as it was.
    if (savedAt_ == 0 && steps_.front()->Kind != TChangeKind::Header) savedAt_ = -1;
    else if (savedAt_ > 0) --savedAt_;
    Release(steps_.front());
    steps_.erase(steps_.begin());
    --position_;
  } else {
    if (savedAt_ == static_cast<std::int64_t>(steps_.size()))
      savedAt_ = steps_.back()->Kind != TChangeKind::Header ? -1 : savedAt_ - 1;
    Release(steps_.back());
    steps_.pop_back();
  }
  return true;
}

bool TDocumentHistory::PictureBeforeLastStep(const TImageDocument& document, DibHolder& picture) {
  picture.Reset();
  if (!CanUndo() || document.Image.Empty()) return false;
  // The copies below may call for memory; the budget must leave the step.
  busy_ = true;
  const TStep& step = *steps_[position_ - 1];
  const TDibImage& source =
      step.Kind == TChangeKind::Picture ? step.Other.Picture.Get() : document.Image.Get();
  TDibImage copy;
  const bool made = source.Header && CreateDibFromHeader(source, copy);
  busy_ = false;
  if (!made) return false;
  picture.Reset(copy);
  std::memcpy(copy.Bits, source.Bits, PixelBytes(source));
  if (step.Kind == TChangeKind::Picture) return true;
  if (step.Other.HeaderBlock.size() != HeaderBlockSize(copy) ||
      PixelBytes(copy) != step.PictureSize) {
    picture.Reset();
    return false;
  }
  std::memcpy(copy.Header, step.Other.HeaderBlock.data(), step.Other.HeaderBlock.size());
  const TByteRect& patch = step.Other.Patch;
  const std::size_t stride = static_cast<std::size_t>(DibImageRowStride(*copy.Header));
  for (std::size_t row = 0; row < patch.Rows; ++row)
    std::memcpy(copy.Bits + (patch.FirstRow + row) * stride + patch.Left,
                step.Other.PatchBytes.Data.get() + row * patch.Width, patch.Width);
  return true;
}

}  // namespace velmora
