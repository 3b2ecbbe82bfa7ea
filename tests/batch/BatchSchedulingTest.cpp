// The scheduling options: work lists, shards, the report file.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "TempDir.h"
#include "batch/BatchInputList.h"
#include "batch/BatchOptions.h"
#include "batch/BatchReportFile.h"
#include "batch/BatchScheduling.h"

namespace velmora {
namespace {

using testing::TempDir;
using namespace std::string_literals;

// Builds unique names whose leading number is scrambled by i * 7919 % 1000 so name order differs
// from index order: i = 1 gives photo-919-1.jpg, i = 2 gives photo-838-2.jpg.
std::vector<std::filesystem::path> Inputs(std::size_t count) {
  std::vector<std::filesystem::path> inputs;
  for (std::size_t i = 0; i < count; ++i)
    inputs.push_back("in/photo-" + std::to_string(i * 7919 % 1000) + "-" + std::to_string(i) +
                     ".jpg");
  return inputs;
}

// The names of part `index` of `count`, in the order the part runs them.
std::vector<std::string> ShardNames(const std::vector<std::filesystem::path>& inputs,
                                    std::size_t index, std::size_t count) {
  std::vector<std::string> names;
  // ShardPositions returns indices into inputs, in the order the part runs them.
  for (const std::size_t position : ShardPositions(inputs, index, count))
    names.push_back(inputs.at(position).string());
  return names;
}

// For every part count from 1 to 64 and several list lengths, every name must land in exactly one
// part, part sizes differ by at most one, and a shuffled list yields the same parts in the same
// order.
TEST(BatchShard, EveryFileFallsInExactlyOneShardWhateverTheOrder) {
  std::mt19937 random(30);
  for (std::size_t count = 1; count <= 64; ++count) {
    // With count 1 the first length is 0, so an empty list is covered too.
    for (std::size_t length : {count - 1, count, count + 1, 2 * count + 3}) {
      SCOPED_TRACE("N=" + std::to_string(count) + " files=" + std::to_string(length));
      const std::vector<std::filesystem::path> inputs = Inputs(length);
      std::vector<std::filesystem::path> shuffled = inputs;
      std::shuffle(shuffled.begin(), shuffled.end(), random);
      std::map<std::string, int> seen;
      std::size_t smallest = length, largest = 0;
      // Another order of the same names gives the same shards (checked for
      // some N: every check sorts the whole list again).
      const bool checkOrder = count <= 8 || count % 16 == 0;
      for (std::size_t k = 0; k < count; ++k) {
        const std::vector<std::string> shard = ShardNames(inputs, k, count);
        if (checkOrder) {
          ASSERT_EQ(ShardNames(shuffled, k, count), shard) << "another order, another shard";
        }
        for (const std::string& name : shard) ++seen[name];
        smallest = std::min(smallest, shard.size());
        largest = std::max(largest, shard.size());
      }
      ASSERT_EQ(seen.size(), length);
      for (const auto& [name, times] : seen) ASSERT_EQ(times, 1) << name;
      ASSERT_LE(largest - smallest, 1u) << "shards are even";
    }
  }
}

// Line lists split on line feeds, drop a trailing carriage return and blank lines, and keep spaces
// and non-ASCII bytes; NUL lists split only on NUL, keep line ends and leading spaces inside
// names, and drop empty entries.
TEST(BatchInputList, NamesAsTheyAreWritten) {
  struct Case {
    std::string Text;
    bool Nul;
    std::vector<std::string> Names;
  };
  const Case cases[] = {
      {"a.jpg\nphoto one.jpg\n\nÄrger/ß.tif\r\nlast.bmp",
       false,
       {"a.jpg", "photo one.jpg", "Ärger/ß.tif", "last.bmp"}},
      {"line\nbreak.jpg\0 lead.bmp\0\0tail\r.tif\0"s,
       true,
       {"line\nbreak.jpg", " lead.bmp", "tail\r.tif"}},
      {"", false, {}},
      {"\0"s, true, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::filesystem::path> names;
    std::string error;
    ASSERT_TRUE(SplitInputList(c.Text, c.Nul, names, error)) << error;
    std::vector<std::string> got;
    for (const auto& name : names) got.push_back(name.string());
    EXPECT_EQ(got, c.Names);
  }
  std::vector<std::filesystem::path> names;
  std::string error;
  // A line list holding NUL bytes is refused, and the error points to the -0 option.
  EXPECT_FALSE(SplitInputList("a.jpg\0b.jpg\0"s, false, names, error));
  EXPECT_NE(error.find("-0"), std::string::npos) << error;
}

TParseResult Parse(std::vector<std::string> arguments, TBatchOptions& options) {
  return ParseBatchArguments(arguments, options);
}

// Names from a list are inserted where its --files-from stands among the plain inputs, giving a,
// b, c, x.
TEST(BatchSchedulingOptions, ListsTakeThePlaceOfTheirOption) {
  TempDir dir;
  std::ofstream(dir / "one.list") << "b.jpg\nc.jpg\n";
  std::ofstream(dir / "two.list", std::ios::binary) << "d\n.jpg\0e.jpg\0"s;
  TBatchOptions options;
  // -0 given after the lists still applies to both, so one.list becomes one name with line ends in
  // it and the run is refused.
  ASSERT_EQ(Parse({"a.jpg", "--files-from", (dir / "one.list").string(), "x.jpg",
                   "--files-from=" + (dir / "two.list").string(), "-d", "out", "-0"},
                  options)
                .Status,
            TParseStatus::UsageError)
      << "-0 holds for every list: the first is one name with line ends";
  TBatchOptions lines;
  ASSERT_EQ(
      Parse({"a.jpg", "--files-from", (dir / "one.list").string(), "x.jpg", "-d", "out"}, lines)
          .Status,
      TParseStatus::Run);
  EXPECT_EQ(lines.Inputs, (std::vector<std::filesystem::path>{"a.jpg", "b.jpg", "c.jpg", "x.jpg"}));
  TBatchOptions nul;
  ASSERT_EQ(
      Parse({"--null", "--files-from", (dir / "two.list").string(), "a.jpg", "-d", "out"}, nul)
          .Status,
      TParseStatus::Run);
  EXPECT_EQ(nul.Inputs, (std::vector<std::filesystem::path>{"d\n.jpg", "e.jpg", "a.jpg"}));
}

TEST(BatchSchedulingOptions, ShardsFromTheCommandLineOrTheSchedulersVariable) {
  TBatchOptions given;
  // The part index counts from zero: 3/4 is accepted and 4/4 is refused below.
  ASSERT_EQ(Parse({"--shard", "3/4", "a.jpg", "-d", "out"}, given).Status, TParseStatus::Run);
  EXPECT_TRUE(given.Scheduling.Sharded);
  EXPECT_EQ(given.Scheduling.ShardIndex, 3u);
  EXPECT_EQ(given.Scheduling.ShardCount, 4u);

  ::setenv("VELMORA_TEST_TASK", "5", 1);
  TBatchOptions fromEnv;
  // The index comes from the named environment variable and the count from --shard-count.
  ASSERT_EQ(Parse({"--shard-from-env", "VELMORA_TEST_TASK", "--shard-count", "8", "a.jpg", "-d",
                   "out", "--skip-existing"},
                  fromEnv)
                .Status,
            TParseStatus::Run);
  EXPECT_EQ(fromEnv.Scheduling.ShardIndex, 5u);
  EXPECT_EQ(fromEnv.Scheduling.ShardCount, 8u);
  EXPECT_TRUE(fromEnv.Scheduling.SkipExisting);

  ::unsetenv("VELMORA_TEST_UNSET");
  const std::vector<std::vector<std::string>> refused = {
      {"--shard", "4/4"},
      {"--shard", "1/0"},
      {"--shard", "-1/4"},
      {"--shard", "1"},
      {"--shard", "a/4"},
      {"--shard-from-env", "VELMORA_TEST_TASK"},                        // no count
      {"--shard-from-env", "VELMORA_TEST_TASK", "--shard-count", "5"},  // 5 is not below 5
      {"--shard-from-env", "VELMORA_TEST_UNSET", "--shard-count", "8"},
      {"--shard", "0/2", "--shard-from-env", "VELMORA_TEST_TASK", "--shard-count", "8"},
      {"--shard-count", "8"},
      {"--skip-existing", "--overwrite"},
      {"--files-from", "-", "--files-from", "-"},
      {"--files-from", "/no/such/list"},
  };
  for (std::vector<std::string> arguments : refused) {
    // Each case gets a valid input and output added, so only its own options can cause the
    // refusal.
    arguments.insert(arguments.end(), {"a.jpg", "-d", "out"});
    TBatchOptions options;
    EXPECT_EQ(Parse(arguments, options).Status, TParseStatus::UsageError) << arguments[1];
  }
  ::setenv("VELMORA_TEST_TASK", "1x", 1);
  TBatchOptions garbled;
  const TParseResult result =
      Parse({"--shard-from-env", "VELMORA_TEST_TASK", "--shard-count", "8", "a.jpg", "-d", "out"},
            garbled);
  EXPECT_EQ(result.Status, TParseStatus::UsageError);
  // A value that is not a whole number is refused with the variable's name and its value in the
  // message.
  EXPECT_NE(result.Error.find("VELMORA_TEST_TASK is 1x"), std::string::npos) << result.Error;
  ::unsetenv("VELMORA_TEST_TASK");
}

TEST(BatchReportFile, JsonStringsKeepEveryByteOfAName) {
  EXPECT_EQ(JsonString("plain/photo one.jpg"), "\"plain/photo one.jpg\"");
  EXPECT_EQ(JsonString("q\"b\\s\nt\tc\x01"), "\"q\\\"b\\\\s\\nt\\tc\\u0001\"");
  EXPECT_EQ(JsonString("Ärger ß 日本 😀"), "\"Ärger ß 日本 😀\"");
  // Latin-1, a lone continuation byte, an overlong slash, a surrogate, a
  // sequence cut short: each byte as \udcXX.
  EXPECT_EQ(JsonString("\xC4rger"), "\"\\udcc4rger\"");
  EXPECT_EQ(JsonString("a\x80"
                       "b"),
            "\"a\\udc80b\"");
  EXPECT_EQ(JsonString("\xC0\xAF"), "\"\\udcc0\\udcaf\"");
  EXPECT_EQ(JsonString("\xED\xA0\x80"), "\"\\udced\\udca0\\udc80\"");
  EXPECT_EQ(JsonString("\xE6\x97"), "\"\\udce6\\udc97\"");
  // JsonLine writes input, output, status, message and seconds in that order, with seconds at
  // three decimals: 1.23456 gives 1.235.
  EXPECT_EQ(JsonLine({"a.jpg", "out/a.jpg", "ok", "", 1.23456}),
            "{\"input\":\"a.jpg\",\"output\":\"out/a.jpg\",\"status\":\"ok\",\"message\":\"\","
            "\"seconds\":1.235}");
}

std::vector<std::string> Lines(const std::filesystem::path& file) {
  // Read in binary so carriage returns stay; getline drops the line feeds, and a last line without
  // one is still returned.
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Six forked processes each open the same file through their own TReportFile and append 150 lines;
// the multiset ignores how their lines interleave but demands every line exactly once and whole.
TEST(BatchReportFile, ConcurrentWritersKeepEveryLineWhole) {
  TempDir dir;
  const auto file = dir / "report.jsonl";
  constexpr int kWriters = 6;
  constexpr int kLines = 150;
  // Lines longer than a pipe's atomic write, so that only the lock keeps
  // them whole.
  const auto lineOf = [](int writer, int line) {
    return JsonLine({"in/" + std::to_string(writer) + "-" + std::to_string(line) + ".jpg",
                     std::string(static_cast<std::size_t>(line % 7 == 0 ? 9000 : 40 + line), 'x'),
                     "ok", "", 0.5});
  };
  std::vector<pid_t> children;
  for (int writer = 0; writer < kWriters; ++writer) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      TReportFile report;
      std::string error;
      bool ok = report.Open(file, error);
      // Every seventh line, 0, 7, 14 and so on, carries 9000 bytes of output name; the others 40
      // plus the line number.
      for (int line = 0; ok && line < kLines; ++line) ok = report.Append(lineOf(writer, line));
      ::_exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::multiset<std::string> expected;
  for (int writer = 0; writer < kWriters; ++writer)
    for (int line = 0; line < kLines; ++line) expected.insert(lineOf(writer, line));
  const std::vector<std::string> lines = Lines(file);
  EXPECT_EQ(std::multiset<std::string>(lines.begin(), lines.end()), expected);
}

// The file starts with a line cut off without its line end; the appended lines must begin on fresh
// lines and leave the cut one as it was.
TEST(BatchReportFile, ALineCutByAKilledTaskDoesNotSpoilTheNext) {
  TempDir dir;
  const auto file = dir / "report.jsonl";
  std::ofstream(file) << "{\"input\":\"a.jpg\"}\n{\"input\":\"b.j";
  TReportFile report;
  std::string error;
  ASSERT_TRUE(report.Open(file, error)) << error;
  const std::string line = JsonLine({"c.jpg", "out/c.jpg", "ok", "", 0});
  ASSERT_TRUE(report.Append(line));
  ASSERT_TRUE(report.Append(line));
  EXPECT_EQ(Lines(file),
            (std::vector<std::string>{"{\"input\":\"a.jpg\"}", "{\"input\":\"b.j", line, line}));
  TReportFile refused;
  EXPECT_FALSE(refused.Open(dir / "missing" / "report.jsonl", error));
  // Opening in a missing directory fails, and the error carries the system's own message.
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

}  // namespace
}  // namespace velmora
