#pragma once
// The collection file: a length-prefixed magic followed by the stream of the
// colour list. Reading and writing report what happened; the palette panel
// turns the outcome into the user's messages.

#include <filesystem>
#include <istream>
#include <ostream>

#include "model/RefColorList.h"

namespace velmora {

inline constexpr const char* kCollectionExtension = "col";
inline constexpr const char* kCollectionFolderName = "Collection";

inline constexpr const char* kCollectionNotFound = "Collection file %s not found.";
inline constexpr const char* kCollectionReadError = "Collection file read error.";
inline constexpr const char* kCollectionWriteError = "Collection file write error.";
inline constexpr const char* kCollectionModified = "Collection was modified. Save it?";

enum class TCollectionRead {
  Loaded,     // the colours that the file holds (a short file: those read)
  NotFound,   // the file could not be opened; the list is unchanged
  ReadError,  // another magic or an unreadable start; the list is emptied
};

enum class TCollectionWrite {
  Saved,
  NotCreated,  // the file could not be created; nothing was written
  WriteError,  // writing failed; the previous file is kept as it was
};

// The magic and the list, read from or written to a stream.
TCollectionRead ReadCollectionStream(std::istream& in, TRefColorList& list);
bool WriteCollectionStream(std::ostream& out, TRefColorList& list);

TCollectionRead ReadCollectionFile(const std::filesystem::path& fileName,
                                   TRefColorList& list);
// Writes through a temporary file that replaces the target only when
// complete.
TCollectionWrite WriteCollectionFile(const std::filesystem::path& fileName,
                                     TRefColorList& list);

// Where the collection dialogs open: the folder "Collection" among the
// files the program writes. Created when missing; a per-user folder that
// holds no collection yet receives copies of those shipped beside the
// program, so that a first run of an installed program finds them.
std::filesystem::path DefaultCollectionFolder();

// Copies the collection files of `shipped` that `folder` lacks, when
// `folder` is another folder and holds no collection file.
void SeedCollectionFolder(const std::filesystem::path& shipped,
                          const std::filesystem::path& folder);

}  // namespace velmora
