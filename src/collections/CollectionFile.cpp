/*
 * Reads and writes collection files and prepares the folder where the collection dialogs open.
 * ReadCollectionFile and WriteCollectionFile only open the file; they hand the stream to
 * ReadCollectionStream and WriteCollectionStream, which deal with a length-limited magic followed
 * by the colour list's own stream. Writing goes through SafeFileWriter, and its Commit result
 * counts together with the stream's. DefaultCollectionFolder creates the per-user folder, then
 * fills it from the folder beside the program while it holds no collection.
 */
#include "collections/CollectionFile.h"

#include <fstream>
#include <string>
#include <system_error>

#include "imaging/StreamString.h"
#include "platform/ProgramFolder.h"
#include "platform/SafeFile.h"

namespace velmora {
namespace {

// With the error_code overload, an entry whose type cannot be read counts as "not a file" and does
// not throw. Only an extension equal to "." plus kCollectionExtension matches.
bool IsCollectionFile(const std::filesystem::directory_entry& entry) {
  std::error_code ec;
  return entry.is_regular_file(ec) &&
         entry.path().extension() == std::string(".") + kCollectionExtension;
}

// A folder that cannot be opened leaves the iterator empty and reports false, so seeding is still
// tried.
bool HoldsCollections(const std::filesystem::path& folder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (IsCollectionFile(entry)) return true;
  return false;
}

}  // namespace

TCollectionRead ReadCollectionStream(std::istream& in, TRefColorList& list) {
  std::string magic;
  // A longer magic is wrong whatever it says, so it is never allocated.
  if (!ReadStreamString(in, magic, kCollectionMagicLength) || magic != kCollectionMagic) {
    list.ClearItems();
    return TCollectionRead::ReadError;
  }
  // A file that ends early keeps the colours read so far.
  list.LoadFromStream(in);
  return TCollectionRead::Loaded;
}

bool WriteCollectionStream(std::ostream& out, TRefColorList& list) {
  WriteStreamString(out, kCollectionMagic);
  // Any failure while writing the magic shows up in out.good(), so one result covers both parts.
  return list.SaveToStream(out) && out.good();
}

TCollectionRead ReadCollectionFile(const std::filesystem::path& fileName,
                                   TRefColorList& list) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in.is_open()) return TCollectionRead::NotFound;
  return ReadCollectionStream(in, list);
}

TCollectionWrite WriteCollectionFile(const std::filesystem::path& fileName,
                                     TRefColorList& list) {
  SafeFileWriter writer(fileName);
  if (!writer.IsOpen()) return TCollectionWrite::NotCreated;
  const bool written = WriteCollectionStream(writer.Stream(), list);
  // Commit is called whether or not writing succeeded. The result is Saved only when both the
  // write and the commit succeeded.
  const bool committed = writer.Commit();
  return written && committed ? TCollectionWrite::Saved : TCollectionWrite::WriteError;
}

std::filesystem::path DefaultCollectionFolder() {
  std::filesystem::path folder = WritableDataFolder() / kCollectionFolderName;
  std::error_code ec;
  // A failure to create the folder is ignored here. Seeding and the dialogs then run against
  // whatever exists.
  std::filesystem::create_directories(folder, ec);
  SeedCollectionFolder(ProgramFolder() / kCollectionFolderName, folder);
  return folder;
}

void SeedCollectionFolder(const std::filesystem::path& shipped,
                          const std::filesystem::path& folder) {
  std::error_code ec;
  // When either path is missing, equivalent returns false with ec set. A folder that already holds
  // any collection file is left alone, so files the user deleted are not copied back.
  if (std::filesystem::equivalent(shipped, folder, ec) || HoldsCollections(folder)) return;
  for (const auto& entry : std::filesystem::directory_iterator(shipped, ec)) {
    if (!IsCollectionFile(entry)) continue;
    std::error_code copyError;
    // skip_existing keeps any file of the same name, and each copy has its own error code, so one
    // failed copy does not stop the rest.
    std::filesystem::copy_file(entry.path(), folder / entry.path().filename(),
                               std::filesystem::copy_options::skip_existing, copyError);
  }
}

}  // namespace velmora
