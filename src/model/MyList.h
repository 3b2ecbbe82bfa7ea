#pragma once
// An ordered list that owns heap records, with a count-prefixed stream form:
// a little-endian int32 count followed by the items, each read and written
// by the concrete list. Used without streaming as a scratch owning list too.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <istream>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "imaging/StreamString.h"
#include "platform/SafeFile.h"

namespace velmora {

template <typename T>
class TMyList {
 public:
  using Item = T;

  TMyList() = default;
  virtual ~TMyList() { ClearItems(); }
  TMyList(const TMyList&) = delete;
  TMyList& operator=(const TMyList&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  T* Items(int index) const {
    return InRange(index) ? items_[static_cast<std::size_t>(index)].get() : nullptr;
  }
  T* operator[](int index) const { return Items(index); }

  // The list takes ownership; a null item is never stored (returns null).
  T* Add(std::unique_ptr<T> item) {
    if (!item) return nullptr;
    items_.push_back(std::move(item));
    return items_.back().get();
  }
  T* Insert(int index, std::unique_ptr<T> item) {
    if (!item || index < 0 || index > Count()) return nullptr;
    T* raw = item.get();
    items_.insert(items_.begin() + index, std::move(item));
    return raw;
  }
  int IndexOf(const T* item) const {
    for (int i = 0; i < Count(); ++i)
      if (items_[static_cast<std::size_t>(i)].get() == item) return i;
    return -1;
  }
  // Moves one item to another index; the others shift.
  void Move(int from, int to) {
    if (!InRange(from) || !InRange(to) || from == to) return;
    auto item = std::move(items_[static_cast<std::size_t>(from)]);
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, std::move(item));
  }

  // Releases the item at `index`; an index out of range is ignored.
  void DeleteItem(int index) {
    if (InRange(index)) items_.erase(items_.begin() + index);
  }
  // Releases `item` if the list holds it.
  void RemoveItem(const T* item) {
    if (item) DeleteItem(IndexOf(item));
  }
  // Releases every item, last first.
  void ClearItems() {
    while (!items_.empty()) items_.pop_back();
  }

  // Replaces the contents with the list read from the stream. False when the
  // stream is short or an item cannot be read; the items read so far stay.
  virtual bool LoadFromStream(std::istream& in) {
    ClearItems();
    return ReadItems(in);
  }

  // Writes the count and every item. False only when the count could not be
  // written; item write errors stay in the stream's state.
  virtual bool SaveToStream(std::ostream& out) { return WriteItems(out); }

  // False (list unchanged) when the file cannot be opened.
  bool LoadFromFile(const std::filesystem::path& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in.is_open()) return false;
    return LoadFromStream(in);
  }

  // Writes through a temporary file, so a failed save leaves the previous
  // file as it was.
  bool SaveToFile(const std::filesystem::path& fileName) {
    SafeFileWriter writer(fileName);
    if (!writer.IsOpen()) return false;
    const bool saved = SaveToStream(writer.Stream());
    return writer.Commit() && saved;
  }

 protected:
  // Reads one item; null when the stream cannot supply a whole item. Lists
  // that are not streamed keep this default.
  virtual std::unique_ptr<T> ReadItem(std::istream& /*in*/) { return nullptr; }
  virtual void WriteItem(std::ostream& out, const T& /*item*/) {
    out.setstate(std::ios::failbit);
  }

  // The count-prefixed item list, appended to the current items.
  bool ReadItems(std::istream& in) {
    std::int32_t count = 0;
    if (!ReadInt32(in, count) || count < 0) return false;
    // The count is not trusted: items are read one at a time, so a lying
    // count stops at the first item the stream cannot supply.
    for (std::int32_t i = 0; i < count; ++i) {
      std::unique_ptr<T> item = ReadItem(in);
      if (!item) return false;
      Add(std::move(item));
    }
    return true;
  }
  bool WriteItems(std::ostream& out) {
    WriteInt32(out, Count());
    if (!out) return false;
    for (const auto& item : items_) WriteItem(out, *item);
    return true;
  }

 private:
  bool InRange(int index) const { return index >= 0 && index < Count(); }

  std::vector<std::unique_ptr<T>> items_;
};

}  // namespace velmora
