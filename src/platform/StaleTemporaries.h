#pragma once
// Temporary files that a writer killed midway leaves behind. Every
// temporary file we write carries its owner in its name: the process id and
// the host ("<pid>@<host>"), so that a later writer can tell debris from a
// file that a live process is still writing, also in a folder that several
// machines share. A file is debris only when its owner ran on this host and
// no longer runs there (or a newer process has taken over its id); files of
// other hosts are left to their own host.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

struct TTemporaryOwner {
  pid_t Pid = 0;
  std::string Host;  // empty in names written before hosts were named: this host
};

// "<pid>@<host>" of this process.
std::string OwnerTagOfThisProcess();

// Reads "<pid>" or "<pid>@<host>"; nothing for any other text.
std::optional<TTemporaryOwner> ParseOwnerTag(std::string_view text);

// True when `owner` ran on this host and no process of it is still there
// that could be writing `file`: its id is free, a zombie, or taken by a
// process started after the file was last written.
bool OwnerIsGone(const TTemporaryOwner& owner, const std::filesystem::path& file);

// Recognizes our temporary names: the owner of `name`, or nothing.
using TTemporaryNameReader = std::function<std::optional<TTemporaryOwner>(const std::string& name)>;

// Removes the files of `folder` whose name `reader` recognizes and whose
// owner is gone; errors (an unreadable folder, a file already gone) are
// ignored. The number of files removed.
std::size_t RemoveStaleTemporaries(const std::filesystem::path& folder,
                                   const TTemporaryNameReader& reader);

// A process that has cleared a folder of debris when it started (the batch
// tool on its output folder) says so, and later writes into that folder
// (also by its child processes) do not read the folder again for each file.
void MarkFolderCleared(const std::filesystem::path& folder);
bool FolderWasCleared(const std::filesystem::path& folder);

}  // namespace velmora
