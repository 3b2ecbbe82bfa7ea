#pragma once
// Undo and redo for one image document. Every change of the picture in
// place is a step that can be taken back and done again, back to the
// picture as it was opened; a step gives back the exact bytes of the
// picture with its header (and so its resolution), its metadata, name
// (until the picture is saved under a name: then it keeps that one), white
// and black points, regions, areas and cut rectangle.
//
// A step keeps one side of the change, the one the document does not
// hold: the state before it while it can be undone, the state after it
// while it can be redone. Undo and redo both swap that side with the
// document's. How much a step keeps depends on the change:
// - Pixels (an operation that writes into the picture): the picture is
//   copied before the change; afterwards only the rectangle of bytes that
//   the change altered is kept (the whole picture for a correction, a part
//   for a layer operation on a part, nothing when nothing changed);
// - Picture (rotation, resizing, cutting: a new picture replaces the old):
//   the old picture itself, moved, not copied;
// - Header (the resolution): the old header block alone. As the resolution
//   change leaves the document's Saved state alone, such steps do not count
//   when the history decides whether the document is as last saved.
//
// The steps of all documents share one THistoryBudget; the oldest go first.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "imaging/DibImage.h"
#include "model/ImageDocument.h"

namespace velmora {

class THistoryBudget;

enum class TChangeKind { Pixels, Picture, Header };

class TDocumentHistory {
 public:
  // Without a budget the history holds any number of steps.
  explicit TDocumentHistory(THistoryBudget* budget = nullptr);
  ~TDocumentHistory();
  TDocumentHistory(const TDocumentHistory&) = delete;
  TDocumentHistory& operator=(const TDocumentHistory&) = delete;

  // Recording one change: Begin before the change touches the document,
  // Commit after it succeeded, Abandon after it failed or was cancelled.
  // `view` is the caller's own value (the window's zoom), given back by
  // Undo and Redo of a Picture step with the picture it belonged to. When
  // memory is short for the copy of a Pixels change, or is needed while
  // the change runs and no step is left to drop, the change goes on
  // unrecorded: Commit then forgets every step, which no longer leads back.
  void Begin(const TImageDocument& document, TChangeKind kind, std::int32_t view = 0);
  // A Picture change hands over the outgoing picture here, just before the
  // document takes the new one; without a pending Picture change `image`
  // is left alone.
  void TakeOutgoingPicture(DibHolder& image);
  // The change named `name` ("Correct image", "Rotate 90°") is done: the
  // redo steps are dropped and the new step kept, within the budget.
  // document.Saved then tells whether the document is as last saved.
  void Commit(TImageDocument& document, const std::string& name);
  void Abandon();
  bool Pending() const { return pending_ != nullptr; }

  bool CanUndo() const { return position_ > 0; }
  bool CanRedo() const { return position_ < steps_.size(); }
  // The names of the steps that Undo and Redo would take (empty if none).
  std::string UndoName() const;
  std::string RedoName() const;
  // False when there is nothing to undo or redo, or when the document no
  // longer fits the step (the history is then forgotten). `view` receives
  // the view value of the picture a Picture step gives back, and is left
  // alone by other steps.
  bool Undo(TImageDocument& document, std::int32_t& view);
  bool Redo(TImageDocument& document, std::int32_t& view);

  // The document now holds what its file holds (opened or saved); its
  // name stays whatever step is undone or redone.
  void MarkSaved(TImageDocument& document);
  // No state of the document is on disk (its file is gone or never was).
  void MarkUnsaved(TImageDocument& document);
  // The document is as last saved: no picture change lies between.
  bool AtSavedState() const;
  // Forgets every step; the document keeps its state and its saved mark.
  void Clear();

  std::size_t Count() const { return steps_.size(); }
  std::size_t Position() const { return position_; }
  // Bytes held by the steps.
  std::uint64_t Bytes() const { return bytes_; }
  // Bytes held by the step that Undo would take (0 when none).
  std::uint64_t UndoStepBytes() const;

  // A copy of the picture as it was before the step that Undo would take,
  // made into `picture`. False when there is no such step or no memory.
  bool PictureBeforeLastStep(const TImageDocument& document, DibHolder& picture);

 private:
  friend class THistoryBudget;
  struct TStep;
  struct TPendingChange;

  // The step the budget would drop first, and its sequence number.
  bool OldestStep(std::uint64_t& sequence) const;
  // Drops that step; false when there is none or it must stay.
  bool DropOldestStep();
  // Gives up the copy that a change in progress holds, which then goes on
  // unrecorded; false when there is none.
  bool ReleasePendingCopy();
  void DropRedoSteps();
  void Forget(bool keepSaved);
  void Release(std::unique_ptr<TStep>& step);
  // Brings the step's byte count, and the budget's, up to date.
  void Recount(TStep& step);
  bool Swap(TStep& step, TImageDocument& document, std::int32_t& view);
  bool ChangesPicture(std::size_t from, std::size_t to) const;

  THistoryBudget* budget_;
  std::vector<std::unique_ptr<TStep>> steps_;
  // Steps [0, position_) can be undone, [position_, size) redone.
  std::size_t position_ = 0;
  // The index of the state last saved; -1 when no state here is.
  std::int64_t savedAt_ = -1;
  std::uint64_t bytes_ = 0;
  std::unique_ptr<TPendingChange> pending_;
  // While a copy is made from a step, the budget must not drop it.
  bool busy_ = false;
};

}  // namespace velmora
