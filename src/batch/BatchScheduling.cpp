/*
 * Parses the scheduling options into options.Scheduling and, once the whole command line is read,
 * resolves them together. Flags without a value go through ParseSchedulingFlag and options with a
 * value through a map from name to handler. The handlers only record what they are given.
 * FinishSchedulingOptions then checks the combinations, takes the shard index from the environment
 * when asked, and splices each --files-from list into options.Inputs at the position recorded when
 * that option was seen. ShardPositions picks this task's inputs in an order that does not depend
 * on how they were given, and OutputExists serves --skip-existing.
 */
#include "batch/BatchScheduling.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "batch/BatchInputList.h"
#include "batch/BatchValues.h"

namespace velmora {
namespace {

// Upper bound for N in both --shard K/N and --shard-count N.
constexpr long long kMaxShards = 1000000;

bool ParseFilesFrom(const std::string& value, TBatchOptions& options) {
  if (value.empty()) return false;
  // The list is not read here: it is recorded with the number of inputs given so far, so that
  // ExpandInputLists can later place its names right after exactly those inputs.
  options.Scheduling.InputLists.push_back({value, options.Inputs.size()});
  return true;
}

// "K/N" with K from 0 to N-1.
bool ParseShard(const std::string& value, TBatchOptions& options) {
  const auto slash = value.find('/');
  long long index = 0, count = 0;
  // N is parsed first so that K can be checked against 0..N-1. For example, "2/3" gives count 3
  // and then index 2, while "3/3" fails. A missing slash, an empty side or trailing text also
  // fails.
  if (slash == std::string::npos || !ParseInteger(value.substr(slash + 1), 1, kMaxShards, count) ||
      !ParseInteger(value.substr(0, slash), 0, count - 1, index))
    return false;
  TBatchScheduling& scheduling = options.Scheduling;
  scheduling.Sharded = true;
  scheduling.ShardIndex = static_cast<std::size_t>(index);
  scheduling.ShardCount = static_cast<std::size_t>(count);
  return true;
}

bool ParseShardVariable(const std::string& value, TBatchOptions& options) {
  // An empty name or a name holding '=' is refused.
  if (value.empty() || value.find('=') != std::string::npos) return false;
  options.Scheduling.ShardVariable = value;
  return true;
}

bool ParseShardCount(const std::string& value, TBatchOptions& options) {
  long long count = 0;
  if (!ParseInteger(value, 1, kMaxShards, count)) return false;
  options.Scheduling.ShardCount = static_cast<std::size_t>(count);
  return true;
}

bool ParseReport(const std::string& value, TBatchOptions& options) {
  if (value.empty()) return false;
  options.Scheduling.ReportFile = value;
  return true;
}

// The inputs with every list's names in the place of its option.
bool ExpandInputLists(TBatchOptions& options, std::string& error) {
  const TBatchScheduling& scheduling = options.Scheduling;
  // Without lists, Inputs stays exactly as given.
  if (scheduling.InputLists.empty()) return true;
  const auto fromStandardInput =
      std::count_if(scheduling.InputLists.begin(), scheduling.InputLists.end(),
                    [](const TInputList& list) { return list.File == "-"; });
  // A second "-" would ask for standard input again after it has already been consumed.
  if (fromStandardInput > 1) {
    error = "standard input can be read as a list only once";
    return false;
  }
  std::vector<std::filesystem::path> inputs;
  // `given` runs across all lists, so each positional input is moved once, in order. The recorded
  // Positions never decrease, because each was taken as the inputs grew.
  std::size_t given = 0;
  for (const TInputList& list : scheduling.InputLists) {
    // Example: inputs a, b, c with a list at position 2 give a, b, then the list's names; c
    // follows once the loop ends.
    for (; given < list.Position; ++given) inputs.push_back(std::move(options.Inputs[given]));
    if (!ReadInputList(list.File, scheduling.NulSeparated, inputs, error)) return false;
  }
  for (; given < options.Inputs.size(); ++given) inputs.push_back(std::move(options.Inputs[given]));
  options.Inputs = std::move(inputs);
  return true;
}

// K from the scheduler's variable, N from --shard-count.
bool ResolveShard(TBatchScheduling& scheduling, std::string& error) {
  const std::string& name = scheduling.ShardVariable;
  if (name.empty()) {
    // --shard K/N also sets ShardCount, so a count without a variable is an error only when
    // --shard was not given.
    if (!scheduling.Sharded && scheduling.ShardCount > 0) {
      error = "--shard-count goes with --shard-from-env";
      return false;
    }
    return true;
  }
  if (scheduling.Sharded) {
    error = "give one of --shard and --shard-from-env";
    return false;
  }
  if (scheduling.ShardCount == 0) {
    error = "--shard-from-env needs --shard-count N";
    return false;
  }
  // Example: with --shard-count 4, a variable holding "3" gives index 3, while "4" fails with a
  // message naming the range 0 to 3.
  const char* value = std::getenv(name.c_str());
  const long long last = static_cast<long long>(scheduling.ShardCount) - 1;
  long long index = 0;
  if (!value) {
    error = name + " is not set (--shard-from-env)";
    return false;
  }
  if (!ParseInteger(value, 0, last, index)) {
    error = name + " is " + value + ", not a shard from 0 to " + std::to_string(last) +
            " (--shard-count " + std::to_string(scheduling.ShardCount) + ")";
    return false;
  }
  // From here on the shard is treated exactly as if --shard K/N had been given.
  scheduling.Sharded = true;
  scheduling.ShardIndex = static_cast<std::size_t>(index);
  return true;
}

}  // namespace

// False means the argument is none of these flags, and nothing was changed.
bool ParseSchedulingFlag(const std::string& argument, TBatchOptions& options) {
  if (argument == "-0" || argument == "--null")
    options.Scheduling.NulSeparated = true;
  else if (argument == "--skip-existing")
    options.Scheduling.SkipExisting = true;
  else
    return false;
  return true;
}

const std::map<std::string, TSchedulingHandler>& SchedulingValueOptions() {
  // A function-local static, so the map is built once on the first call.
  static const std::map<std::string, TSchedulingHandler> handlers = {
      {"--files-from", ParseFilesFrom},
      {"--shard", ParseShard},
      {"--shard-from-env", ParseShardVariable},
      {"--shard-count", ParseShardCount},
      {"--report", ParseReport},
  };
  return handlers;
}

bool FinishSchedulingOptions(TBatchOptions& options, std::string& error) {
  if (options.Scheduling.SkipExisting && options.Overwrite) {
    error = "--skip-existing and --overwrite exclude each other";
    return false;
  }
  // The && short-circuits, so the lists (standard input included) are read only after the shard
  // settings have passed their checks.
  return ResolveShard(options.Scheduling, error) && ExpandInputLists(options, error);
}

std::vector<std::size_t> ShardPositions(const std::vector<std::filesystem::path>& inputs,
                                        std::size_t index, std::size_t count) {
  // Positions are sorted rather than paths, so the result indexes into the caller's vector.
  // Comparing native() compares the raw characters of the names.
  std::vector<std::size_t> order(inputs.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&inputs](std::size_t a, std::size_t b) {
    return inputs[a].native() < inputs[b].native();
  });
  std::vector<std::size_t> shard;
  // Example: five inputs with index 1 and count 2 give the sorted positions 1 and 3. An index past
  // the end gives an empty shard.
  for (std::size_t i = index; i < order.size(); i += count) shard.push_back(order[i]);
  return shard;
}

bool OutputExists(const std::filesystem::path& output) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as present. Any error other
  // than not found makes the result false.
  return std::filesystem::symlink_status(output, ec).type() !=
             std::filesystem::file_type::not_found &&
         !ec;
}

}  // namespace velmora

namespace velmora {

// Spliced into the --help text by BatchUsageText.
std::string SchedulingUsageText() {
  return R"(Many files, many tasks (one run of a job array, GNU parallel, ...):
  --files-from LIST       read input names from LIST, one a line ("-":
                          standard input); repeatable, beside INPUTs
  -0, --null              names in the lists end in NUL, not in a line end
                          (find -print0); for names holding line ends
  --shard K/N             run only part K of N (K from 0 to N-1): the inputs
                          sorted by name, every N-th from the K-th on. N runs
                          with K = 0..N-1 do every file exactly once, on any
                          machine and in any order the names are given
  --shard-from-env VAR    K from the variable VAR (SLURM_ARRAY_TASK_ID,
                          JOB_COMPLETION_INDEX), with --shard-count N
  --shard-count N         the number of parts with --shard-from-env
  --skip-existing         leave out inputs whose output is there already
                          (outputs appear only when complete, so a rerun
                          after a crash does just what is missing)
  --report FILE           append one JSON line per input to FILE: input,
                          output, status (ok, skipped, failed, interrupted),
                          message, seconds; many runs may share one FILE
)";
}

}  // namespace velmora
