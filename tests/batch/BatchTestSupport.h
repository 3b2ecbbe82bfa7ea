#pragma once
// Running the built velmora-batch on fixture files, and reading its results.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptedUserChannel.h"
#include "TempDir.h"
#include "TestPictures.h"
#include "imaging/PictureFiles.h"
#include "platform/UserChannel.h"

namespace velmora::testing {

// The tool is built into the same folder as the test program.
inline std::filesystem::path BatchToolPath() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "velmora-batch";
}

inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct ToolRun {
  int ExitCode = -1;
  std::string Log;  // standard error
};

// Runs the tool to its end; standard input from `input` when given.
inline ToolRun RunBatchTool(const std::vector<std::string>& arguments,
                            const std::filesystem::path& logFile,
                            const std::filesystem::path& input = {}) {
  std::string command = ShellQuoted(BatchToolPath().string());
  for (const std::string& argument : arguments) command += " " + ShellQuoted(argument);
  command += " >/dev/null 2>" + ShellQuoted(logFile.string());
  if (!input.empty()) command += " <" + ShellQuoted(input.string());
  const int status = std::system(command.c_str());
  ToolRun run;
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(logFile);
  std::stringstream text;
  text << in.rdbuf();
  run.Log = text.str();
  return run;
}

// Starts the tool in a process group of its own (the group is its id), as
// a shell or a scheduler starts a job; WaitBatchTool gives its exit status.
inline pid_t StartBatchTool(const std::vector<std::string>& arguments,
                            const std::filesystem::path& logFile) {
  const std::string tool = BatchToolPath().string();
  const pid_t pid = ::fork();
  if (pid != 0) {
    if (pid > 0) ::setpgid(pid, pid);  // also here, so that the test may signal the group at once
    return pid;
  }
  ::setpgid(0, 0);
  std::FILE* log = std::fopen(logFile.c_str(), "w");
  if (log) ::dup2(::fileno(log), 2);
  std::vector<char*> argv{const_cast<char*>(tool.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  ::execv(tool.c_str(), argv.data());
  ::_exit(127);
}

inline int WaitBatchTool(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Results carry a modification time in their metadata: a fixed one makes
// runs in different processes agree byte for byte.
inline void FixTheClock() { ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1); }

// The lines of a --report file, a field of one (values without escapes),
// and the status of each input by its file name.
inline std::vector<std::string> ReportLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::istringstream in(ReadText(file));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline std::string ReportField(const std::string& line, const std::string& name) {
  const std::string key = "\"" + name + "\":\"";
  const auto start = line.find(key);
  if (start == std::string::npos) return {};
  return line.substr(start + key.size(), line.find('"', start + key.size()) - start - key.size());
}

inline std::map<std::string, std::string> ReportStatuses(const std::filesystem::path& file) {
  std::map<std::string, std::string> statuses;
  for (const std::string& line : ReportLines(file))
    statuses[std::filesystem::path(ReportField(line, "input")).filename().string()] =
        ReportField(line, "status");
  return statuses;
}

inline void WriteFixture(const std::filesystem::path& path, const DibHolder& picture) {
  ScriptedUserChannel quiet;
  ScopedUserChannel scope(quiet);
  ASSERT_TRUE(WritePictureFile(path, picture.Get(), 90, TFileProgress{})) << path;
}

inline DibHolder ReadResult(const std::filesystem::path& path) {
  ScriptedUserChannel quiet;
  ScopedUserChannel scope(quiet);
  TOpenedPicture picture;
  if (!ReadPictureFile(path, TFileProgress{}, picture)) return {};
  return DibHolder(picture.Image);
}

// A picture with a colour cast and a bit of everything: a light patch at
// the top left, a dark patch at the bottom right, gradients elsewhere.
inline DibHolder CastPicture(int width = 24, int height = 16) {
  DibHolder picture = MakePicture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      TRGBPixel pixel = MakeRGB(static_cast<std::uint8_t>(60 + 7 * x),
                                static_cast<std::uint8_t>(50 + 9 * y),
                                static_cast<std::uint8_t>(30 + 3 * x + 4 * y));
      if (x < 6 && y < 5) pixel = MakeRGB(236, 226, 200 + x + y);
      if (x >= width - 5 && y >= height - 4) pixel = MakeRGB(24 + x % 3, 30, 40 + y % 2);
      SetPixel(picture.Get(), x, y, pixel);
    }
  return picture;
}

}  // namespace velmora::testing
