#pragma once
// One recorded example in memory, and the example file ("shw"):
// "QVSHOW", the 80-byte header, the command list and the snapshot of the
// settings and the collection taken when the recording started.

#include <filesystem>
#include <istream>
#include <ostream>
#include <string>

#include "examples/ShowCommands.h"
#include "model/MyList.h"

namespace velmora {

inline constexpr const char* kShowMagic = "QVSHOW";
inline constexpr int kShowMagicSize = 6;
inline constexpr std::int32_t kShowVersion = 4;

// True when `snapshot` holds a whole settings block followed by a whole
// collection block (its magic and every colour its count announces).
bool SnapshotReadsCompletely(const std::string& snapshot);

class TShowList : public TMyList<TShowCommand> {
 public:
  // Loaded from or last saved to; empty means "Untitled".
  std::string FileName;
  // The configuration block (415 bytes) and the collection stream.
  std::string Snapshot;
  TShowHeader Header;
  // While set, loading stops after the header.
  bool HeaderOnly = false;

  // Frees the commands, empties the snapshot and the file name, and blanks
  // the title; the other header fields stay.
  void Clear();

  // These report failures with ShowError and return false; a failure leaves
  // FileName empty.
  bool LoadFromFile(const std::filesystem::path& name);
  bool LoadHeaderFromFile(const std::filesystem::path& name);
  bool SaveToFile(const std::filesystem::path& name);

  bool LoadFromStream(std::istream& in) override;
  bool SaveToStream(std::ostream& out) override;

  void AddEvent(const TShowEvent& event);
  void AddNote(const std::string& text, std::int32_t delayMs);
  void AddDelay(std::int32_t delayMs);
  void AddImageFile(const std::string& path);

 protected:
  std::unique_ptr<TShowCommand> ReadItem(std::istream& in) override;
  void WriteItem(std::ostream& out, const TShowCommand& command) override;

 private:
  bool Fail(const char* message);
  bool ReadSnapshot(std::istream& in);
};

}  // namespace velmora
