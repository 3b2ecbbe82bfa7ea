/*
 * Loads and saves an example's command list as a file. The file holds a magic, an encoded header,
 * the commands one after another, and a snapshot of settings and colour collection that runs to
 * the end of the file. Loading is all or nothing: a failure after the header leaves no commands
 * and no snapshot, and a failed file load also clears FileName. Errors go through ShowError with
 * the file name put into the message. Image file paths are written as bare names and expanded on
 * reading to the example's own folder, so FileName is set before any item is read.
 */
#include "examples/ShowList.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "control/Configuration.h"
#include "examples/ShowRecords.h"
#include "imaging/StreamString.h"
#include "model/RefColorList.h"
#include "platform/SafeFile.h"
#include "platform/UserChannel.h"

namespace velmora {
namespace {

constexpr const char* kNotAnExample = "File %s is not a Velmora Example file.";
constexpr const char* kWrongVersion = "Incorrect Example version of %s.";
constexpr const char* kReadError = "Example file %s read error.";
constexpr const char* kWriteError = "Example file %s write error.";

// Kind byte and three reserved bytes before the fields of notes, delays and
// image files.
constexpr int kCommandPrefixSize = 4;

std::string WithFileName(const char* pattern, const std::string& fileName) {
  std::string text = pattern;
  // Replaces the first %s; each message pattern here has exactly one.
  text.replace(text.find("%s"), 2, fileName);
  return text;
}

// The stored image name is a bare file name; anything that looks like a
// folder in it is dropped, so an example never points outside its folder.
std::string BareFileName(const std::string& name) {
  // Both kinds of separator count. Example: "C:\pics/a.bmp" becomes "a.bmp".
  const std::size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

bool ReadBytes(std::istream& in, void* data, std::size_t size) {
  // True only when all `size` bytes were read.
  return static_cast<bool>(in.read(static_cast<char*>(data), static_cast<std::streamsize>(size)));
}

void WriteBytes(std::ostream& out, const void* data, std::size_t size) {
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void WriteCommandPrefix(std::ostream& out, TShowCommandKind kind) {
  // Only the kind byte is set; the three reserved bytes are written as zero.
  const char prefix[kCommandPrefixSize] = {static_cast<char>(kind), 0, 0, 0};
  out.write(prefix, kCommandPrefixSize);
}

}  // namespace

// The snapshot passes only when a configuration, the collection magic and a collection all parse
// in that order.
bool SnapshotReadsCompletely(const std::string& snapshot) {
  std::istringstream in(snapshot);
  TProgramConfiguration settings;
  if (!ReadConfiguration(in, false, settings)) return false;
  std::string magic;
  if (!ReadStreamString(in, magic, kCollectionMagicLength) || magic != kCollectionMagic)
    return false;
  TRefColorList collection;
  return collection.LoadFromStream(in);
}

void TShowList::Clear() {
  // Of the header, only the title is emptied.
  ClearItems();
  Snapshot.clear();
  FileName.clear();
  Header.Title.fill('\0');
}

bool TShowList::Fail(const char* message) {
  ShowError(WithFileName(message, FileName));
  return false;
}

bool TShowList::LoadFromFile(const std::filesystem::path& name) {
  // Set before reading so that error messages and image paths use this name.
  FileName = name.string();
  std::ifstream in(name, std::ios::binary);
  const bool loaded = in.is_open() ? LoadFromStream(in) : Fail(kReadError);
  // A failed load leaves no file name, so the list does not count as loaded from a file.
  if (!loaded) FileName.clear();
  return loaded;
}

bool TShowList::LoadHeaderFromFile(const std::filesystem::path& name) {
  // LoadFromStream stops after the header while this is set; it is reset whatever the result.
  HeaderOnly = true;
  const bool loaded = LoadFromFile(name);
  HeaderOnly = false;
  return loaded;
}

bool TShowList::SaveToFile(const std::filesystem::path& name) {
  FileName = name.string();
  SafeFileWriter writer(name);
  bool saved = writer.IsOpen() ? SaveToStream(writer.Stream()) : Fail(kWriteError);
  // The file counts as saved only when both the writing and Commit succeed.
  if (saved && !writer.Commit()) saved = Fail(kWriteError);
  if (!saved) FileName.clear();
  return saved;
}

bool TShowList::LoadFromStream(std::istream& in) {
  // Old commands and snapshot go first, so a bad magic or header leaves the list empty while
  // Header keeps its previous value.
  ClearItems();
  Snapshot.clear();
  char magic[kShowMagicSize];
  if (!ReadBytes(in, magic, sizeof magic)) return Fail(kReadError);
  if (std::memcmp(magic, kShowMagic, kShowMagicSize) != 0) return Fail(kNotAnExample);
  TShowHeaderBytes header;
  if (!ReadBytes(in, header.data(), header.size())) return Fail(kReadError);
  const TShowHeader read = DecodeShowHeader(header);
  // Only kShowVersion is accepted; any other version is refused.
  if (read.Version != kShowVersion) return Fail(kWrongVersion);
  Header = read;
  // Commands stay empty and the snapshot stays unread.
  if (HeaderOnly) return true;
  // A snapshot cut short would play with the settings and colours that
  // happen to be read, so the clicks on them would land on others.
  if (!ReadItems(in) || !ReadSnapshot(in) || !SnapshotReadsCompletely(Snapshot)) {
    // Half an example must not play: nothing of it is kept.
    ClearItems();
    Snapshot.clear();
    return Fail(kReadError);
  }
  return true;
}

bool TShowList::ReadSnapshot(std::istream& in) {
  char buffer[1 << 14];
  // Reads 16 KiB blocks to the end of input. The last short block fails the read but still has
  // gcount bytes, and eof ends the loop after it.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    Snapshot.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (in.eof()) break;
  }
  // Reaching end of input is expected here; only a stream error fails.
  return !in.bad();
}

bool TShowList::SaveToStream(std::ostream& out) {
  WriteBytes(out, kShowMagic, kShowMagicSize);
  const TShowHeaderBytes header = EncodeShowHeader(Header);
  WriteBytes(out, header.data(), header.size());
  WriteItems(out);
  WriteBytes(out, Snapshot.data(), Snapshot.size());
  // Any failed write along the way leaves the stream failed, which is checked once here.
  return out ? true : Fail(kWriteError);
}

std::unique_ptr<TShowCommand> TShowList::ReadItem(std::istream& in) {
  // The kind is peeked, not consumed. An event's 40 bytes begin with its own kind byte, and other
  // commands read it again as the first byte of their 4-byte prefix.
  const int kind = in.peek();
  // Null at end of input, as it is for an unknown kind or a truncated command.
  if (kind == std::char_traits<char>::eof()) return nullptr;
  auto command = std::make_unique<TShowCommand>();
  command->Kind = static_cast<TShowCommandKind>(kind);
  if (kind == sckEvent) {
    TShowEventBytes event;
    if (!ReadBytes(in, event.data(), event.size())) return nullptr;
    command->Event = DecodeShowEvent(event);
    return command;
  }
  if (kind != sckNote && kind != sckDelay && kind != sckImageFile) return nullptr;
  char prefix[kCommandPrefixSize];
  if (!ReadBytes(in, prefix, sizeof prefix)) return nullptr;
  // Notes and delays carry a 32-bit delay after the prefix; image files do not.
  if (kind != sckImageFile && !ReadInt32(in, command->DelayMs)) return nullptr;
  if (kind == sckDelay) return command;
  if (!ReadStreamString(in, command->Text)) return nullptr;
  if (kind == sckImageFile)
    command->Text = (std::filesystem::path(FileName).parent_path() / BareFileName(command->Text)).string();
  return command;
}

void TShowList::WriteItem(std::ostream& out, const TShowCommand& command) {
  switch (command.Kind) {
    case sckEvent: {
      const TShowEventBytes event = EncodeShowEvent(command.Event);
      WriteBytes(out, event.data(), event.size());
      return;
    }
    case sckNote:
    case sckDelay:
      WriteCommandPrefix(out, command.Kind);
      WriteInt32(out, command.DelayMs);
      // A delay ends with its delay value; a note's text follows it.
      if (command.Kind == sckNote) WriteStreamString(out, command.Text);
      return;
    case sckImageFile:
      WriteCommandPrefix(out, command.Kind);
      // Only the bare file name is written; the folder comes back from the example's own location
      // on reading.
      WriteStreamString(out, BareFileName(command.Text));
      return;
  }
  out.setstate(std::ios::failbit);  // a kind no file can hold
}

void TShowList::AddEvent(const TShowEvent& event) {
  auto command = std::make_unique<TShowCommand>();
  command->Kind = sckEvent;
  command->Event = event;
  // The kind inside the event is forced to sckEvent, since the event's first byte is written to
  // the file as the command's kind.
  command->Event.Kind = sckEvent;
  Add(std::move(command));
}

void TShowList::AddNote(const std::string& text, std::int32_t delayMs) {
  // The Event field keeps its defaults; only the delay and text are used.
  Add(std::make_unique<TShowCommand>(TShowCommand{sckNote, {}, delayMs, text}));
}

void TShowList::AddDelay(std::int32_t delayMs) {
  Add(std::make_unique<TShowCommand>(TShowCommand{sckDelay, {}, delayMs, {}}));
}

void TShowList::AddImageFile(const std::string& path) {
  Add(std::make_unique<TShowCommand>(TShowCommand{sckImageFile, {}, 0, path}));
}

}  // namespace velmora
