#pragma once
// Reading the scheduling options of the command line and applying them:
// the input lists, the part of the list this task takes, and what is
// already done.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "batch/BatchOptions.h"
#include "batch/BatchRunner.h"

namespace velmora {

// The options without a value: true when `argument` is one of them.
bool ParseSchedulingFlag(const std::string& argument, TBatchOptions& options);

// The options with a value, by name; each handler returns false for a value
// it refuses.
using TSchedulingHandler = bool (*)(const std::string& value, TBatchOptions& options);
const std::map<std::string, TSchedulingHandler>& SchedulingValueOptions();

// Once the command line is read: reads the input lists into the inputs and
// the shard's index from its variable, and checks the options together.
// False (with `error`) on a usage error.
bool FinishSchedulingOptions(TBatchOptions& options, std::string& error);

// The part `index` (from 0) of `count` parts of `inputs`, as positions in
// it: the inputs sorted by the bytes of their names, every count-th from
// the index-th on. The same whatever order the names came in, so that
// tasks on several machines, given the same names, share them out exactly
// once.
std::vector<std::size_t> ShardPositions(const std::vector<std::filesystem::path>& inputs,
                                        std::size_t index, std::size_t count);

// Whether an output is there (also a dangling link: it blocks the name).
bool OutputExists(const std::filesystem::path& output);

// The text of the scheduling options in --help.
std::string SchedulingUsageText();

}  // namespace velmora
