/*
 * Names and clears the batch's temporary result files. TemporaryResultPath builds a hidden name
 * from the target and this process's owner tag, and ParseBatchTemporaryName turns such a name back
 * into target and owner. The two cleanup functions pass RemoveStaleTemporaries a classifier that
 * returns the owner for names it claims. ClearOutputFolder sweeps a whole folder once and marks
 * it, after which RemoveStaleResultsOf skips that folder.
 */
#include "batch/BatchTemporaries.h"

#include "imaging/PictureFormat.h"
#include "platform/SafeFile.h"

namespace velmora {
namespace {

constexpr std::string_view kBatchMark = ".velmora-batch-";

// Our temporaries in an output folder: a result's, or the safe writer's
// of a picture or of a result's temporary.
std::optional<TTemporaryOwner> OwnerOfOutputDebris(const std::string& name) {
  // Two kinds of name are claimed: our own result temporaries, and the safe writer's temporaries
  // whose target is a result temporary or has a picture extension. Everything else gets nothing
  // and is left alone.
  if (auto batch = ParseBatchTemporaryName(name)) return batch->Owner;
  auto safe = ParseSafeTemporaryName(name);
  if (!safe) return std::nullopt;
  if (ParseBatchTemporaryName(safe->TargetName) ||
      PictureFormatOf(std::filesystem::path(safe->TargetName)) != TPictureFormat::None)
    return safe->Owner;
  return std::nullopt;
}

}  // namespace

std::filesystem::path TemporaryResultPath(const std::filesystem::path& target) {
  // Example: out/photo.jpg gives out/.photo.velmora-batch-<tag>.jpg.
  std::filesystem::path name = "." + target.stem().string() + std::string(kBatchMark) +
                               OwnerTagOfThisProcess() + target.extension().string();
  return target.parent_path() / name;
}

std::optional<TBatchTemporaryName> ParseBatchTemporaryName(const std::string& name) {
  const auto mark = name.rfind(kBatchMark);
  // rfind takes the last mark, so a stem that itself contains the mark still parses. Requiring
  // mark ≥ 1 keeps the leading dot from being the mark's own.
  if (name.empty() || name[0] != '.' || mark == std::string::npos || mark < 1) return std::nullopt;
  const std::string rest = name.substr(mark + kBatchMark.size());
  // Host names in tags hold no dots: the extension begins at the first.
  const auto dot = rest.find('.');
  if (dot == std::string::npos) return std::nullopt;
  std::optional<TTemporaryOwner> owner = ParseOwnerTag(std::string_view(rest).substr(0, dot));
  if (!owner) return std::nullopt;
  // Drops the added leading dot and rejoins the stem with the extension. For a target a.tar.gz,
  // the temporary .a.tar.velmora-batch-<tag>.gz gives back a.tar plus .gz.
  return TBatchTemporaryName{name.substr(1, mark - 1) + rest.substr(dot), std::move(*owner)};
}

std::size_t ClearOutputFolder(const std::filesystem::path& folder) {
  const std::size_t removed = RemoveStaleTemporaries(folder, OwnerOfOutputDebris);
  // The folder is marked even when nothing was removed, so that later writes in it skip the scan.
  MarkFolderCleared(folder);
  return removed;
}

void RemoveStaleResultsOf(const std::filesystem::path& target) {
  const std::filesystem::path folder = target.parent_path();
  if (FolderWasCleared(folder)) return;
  const std::string name = target.filename().string();
  RemoveStaleTemporaries(
      folder, [&name](const std::string& entry) -> std::optional<TTemporaryOwner> {
        if (auto batch = ParseBatchTemporaryName(entry))
          return batch->TargetName == name ? std::optional(batch->Owner) : std::nullopt;
        auto safe = ParseSafeTemporaryName(entry);
        if (!safe) return std::nullopt;
        auto batch = ParseBatchTemporaryName(safe->TargetName);
        return batch && batch->TargetName == name ? std::optional(safe->Owner) : std::nullopt;
      });
}

}  // namespace velmora
