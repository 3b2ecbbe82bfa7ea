#pragma once
// The temporary files of velmora-batch: a result is written under the
// hidden name ".<stem>.velmora-batch-<pid>@<host><ext>" beside its target
// and moved onto it when complete. What a killed run left behind (those
// files and the safe writer's own temporaries of pictures) is removed when
// the batch starts on an output folder, and for one output file when it
// is written.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/StaleTemporaries.h"

namespace velmora {

// The temporary name used for `target` by this process.
std::filesystem::path TemporaryResultPath(const std::filesystem::path& target);

struct TBatchTemporaryName {
  std::string TargetName;
  TTemporaryOwner Owner;
};

// Reads a temporary name of TemporaryResultPath; nothing for other names.
std::optional<TBatchTemporaryName> ParseBatchTemporaryName(const std::string& name);

// Removes what killed runs left in `folder` and records that the folder
// was cleared, so that writing each result does not look again. The
// number of files removed.
std::size_t ClearOutputFolder(const std::filesystem::path& folder);

// Removes what killed runs left of `target`, unless its folder was cleared.
void RemoveStaleResultsOf(const std::filesystem::path& target);

}  // namespace velmora
