#include "collections/CollectionFile.h"

#include <fstream>
#include <string>
#include <system_error>

#include "imaging/StreamString.h"
#include "platform/ProgramFolder.h"
#include "platform/SafeFile.h"

namespace velmora {
namespace {

constexpr std::int32_t kMagicLength = 7;

}  // namespace

TCollectionRead ReadCollectionStream(std::istream& in, TRefColorList& list) {
  std::string magic;
  // A longer magic is wrong whatever it says, so it is never allocated.
  if (!ReadStreamString(in, magic, kMagicLength) || magic != kCollectionMagic) {
    list.ClearItems();
    return TCollectionRead::ReadError;
  }
  // A file that ends early keeps the colours read so far.
  list.LoadFromStream(in);
  return TCollectionRead::Loaded;
}

bool WriteCollectionStream(std::ostream& out, TRefColorList& list) {
  WriteStreamString(out, kCollectionMagic);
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
  const bool committed = writer.Commit();
  return written && committed ? TCollectionWrite::Saved : TCollectionWrite::WriteError;
}

std::filesystem::path DefaultCollectionFolder() {
  std::filesystem::path folder = WritableDataFolder() / kCollectionFolderName;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return folder;
}

}  // namespace velmora
