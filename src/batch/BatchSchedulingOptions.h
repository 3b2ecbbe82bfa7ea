#pragma once
// The options that make velmora-batch one task of many under a job
// scheduler: long lists of files, a part of such a list, resuming, and a
// report that the tasks append to.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// A --files-from list ("-": standard input), read in place of the option:
// its files come after the inputs given before it on the command line.
struct TInputList {
  std::filesystem::path File;
  std::size_t Position = 0;
};

struct TBatchScheduling {
  std::vector<TInputList> InputLists;
  bool NulSeparated = false;  // -0: the lists' names end in NUL, not in a line end
  // --shard K/N, or K from the variable named by --shard-from-env with N
  // from --shard-count.
  bool Sharded = false;
  std::size_t ShardIndex = 0;
  std::size_t ShardCount = 0;
  std::string ShardVariable;
  bool SkipExisting = false;
  std::optional<std::filesystem::path> ReportFile;
};

}  // namespace velmora
