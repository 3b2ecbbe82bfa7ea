/*
 * Names a temporary's owner as "pid@host" and decides whether that owner can still be writing. A
 * process on another host is always assumed alive; a local one counts as gone only when it no
 * longer exists, is a zombie, or started more than kClockMarginSeconds after the file last
 * changed, which means its pid was reused. RemoveStaleTemporaries applies that test to every
 * regular file whose name a caller-supplied reader accepts. A mutex-guarded set records folders
 * already swept so later per-target sweeps can skip them.
 */
#include "platform/StaleTemporaries.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <fstream>
#include <limits>
#include <mutex>
#include <set>
#include <sstream>

namespace velmora {
namespace fs = std::filesystem;

namespace {

// A process whose start lies this far after a file's last change cannot
// have written it; the margin covers a file server's clock running behind.
constexpr long long kClockMarginSeconds = 5;

bool IsHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

// The host's short name, reduced to characters that are safe in a file
// name and cannot be mistaken for the separators of our names.
std::string ReadHostName() {
  char buffer[256] = {};
  std::string host;
  // One byte is held back so the buffer stays terminated if the name is truncated.
  if (::gethostname(buffer, sizeof buffer - 1) == 0)
    for (const char* c = buffer; *c && *c != '.'; ++c)
      if (IsHostCharacter(*c)) host += *c;
  if (host.size() > 63) host.resize(63);
  return host.empty() ? "localhost" : host;
}

const std::string& ThisHost() {
  static const std::string host = ReadHostName();
  return host;
}

long long BootTimeSeconds() {
  static const long long boot = [] {
    std::ifstream in("/proc/stat");
    std::string key;
    long long value = 0;
    while (in >> key) {
      if (key == "btime" && in >> value) return value;
      in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    // Without a btime line the result is 0, and ReadProcessState then leaves start times unknown.
    return 0LL;
  }();
  return boot;
}

struct TProcessState {
  bool Zombie = false;
  long long StartSeconds = 0;  // since the epoch; 0 when unknown
};

// State and start time from /proc/PID/stat; the command name in
// parentheses may hold spaces and parentheses, so the fields are counted
// from the last ')'.
bool ReadProcessState(pid_t pid, TProcessState& state) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return false;
  const auto close = line.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  // Field 3 is the state, field 22 the start in clock ticks after boot.
  for (int number = 3; number <= 22 && fields >> field; ++number) {
    // Z is a zombie; X and x mark a dead process.
    if (number == 3) state.Zombie = field == "Z" || field == "X" || field == "x";
    if (number == 22) {
      long long started = 0;
      const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), started);
      const long ticks = ::sysconf(_SC_CLK_TCK);
      const long long boot = BootTimeSeconds();
      // Ticks after boot become seconds since the epoch: boot 1000000 and 250000 ticks at 100 per
      // second give 1002500.
      if (error == std::errc() && ticks > 0 && boot > 0)
        state.StartSeconds = boot + started / ticks;
    }
  }
  // A line with too few fields still succeeds, leaving StartSeconds at 0.
  return true;
}

fs::path FolderKey(const fs::path& folder) {
  std::error_code ec;
  fs::path key = fs::absolute(folder.empty() ? fs::path(".") : folder, ec).lexically_normal();
  // Drops the empty last element a trailing slash leaves, so "a/b/" and "a/b" give one key; the
  // root stays as it is.
  if (!key.has_filename() && key != key.root_path()) key = key.parent_path();
  return key;
}

struct TClearedFolders {
  std::mutex Lock;
  std::set<fs::path> Folders;
};

TClearedFolders& ClearedFolders() {
  static TClearedFolders cleared;
  return cleared;
}

}  // namespace

std::string OwnerTagOfThisProcess() { return std::to_string(::getpid()) + "@" + ThisHost(); }

std::optional<TTemporaryOwner> ParseOwnerTag(std::string_view text) {
  const auto at = text.find('@');
  const std::string_view digits = text.substr(0, at);
  long long pid = 0;
  const auto [rest, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  // The sign tests reject "+5" and "-5"; the pid must fill all the digits and lie between 1 and
  // INT_MAX.
  if (digits.empty() || digits[0] == '+' || digits[0] == '-' || error != std::errc() ||
      rest != digits.data() + digits.size() || pid <= 0 || pid > INT_MAX)
    return std::nullopt;
  TTemporaryOwner owner;
  owner.Pid = static_cast<pid_t>(pid);
  // Without "@" the host stays empty, which OwnerIsGone treats as this host.
  if (at != std::string_view::npos) {
    const std::string_view host = text.substr(at + 1);
    if (host.empty()) return std::nullopt;
    for (char c : host)
      if (!IsHostCharacter(c)) return std::nullopt;
    owner.Host = host;
  }
  return owner;
}

bool OwnerIsGone(const TTemporaryOwner& owner, const fs::path& file) {
  // Every doubt counts as alive: another host, or a failed read of /proc or of the file's time,
  // returns false.
  if (!owner.Host.empty() && owner.Host != ThisHost()) return false;
  if (::kill(owner.Pid, 0) != 0) return errno == ESRCH;  // EPERM: another user's live process
  TProcessState state;
  if (!ReadProcessState(owner.Pid, state)) return false;
  if (state.Zombie) return true;
  struct stat info;
  if (state.StartSeconds == 0 || ::stat(file.c_str(), &info) != 0) return false;
  // With a file changed at second 5000, a process started at 5006 has a reused pid; one started at
  // 5005 does not.
  return state.StartSeconds > static_cast<long long>(info.st_mtime) + kClockMarginSeconds;
}

std::size_t RemoveStaleTemporaries(const fs::path& folder, const TTemporaryNameReader& reader) {
  std::size_t removed = 0;
  std::error_code ec;
  const fs::path where = folder.empty() ? fs::path(".") : folder;
  for (fs::directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec)) {
    const std::optional<TTemporaryOwner> owner = reader(it->path().filename().string());
    if (!owner) continue;
    std::error_code statError;
    // symlink_status keeps links from being followed or removed, so only regular files go.
    if (!fs::is_regular_file(it->symlink_status(statError)) || statError) continue;
    std::error_code removeError;
    if (OwnerIsGone(*owner, it->path()) && fs::remove(it->path(), removeError)) ++removed;
  }
  return removed;
}

void MarkFolderCleared(const fs::path& folder) {
  TClearedFolders& cleared = ClearedFolders();
  std::lock_guard lock(cleared.Lock);
  cleared.Folders.insert(FolderKey(folder));
}

bool FolderWasCleared(const fs::path& folder) {
  TClearedFolders& cleared = ClearedFolders();
  std::lock_guard lock(cleared.Lock);
  // The empty test spares building an absolute key while nothing is marked.
  return !cleared.Folders.empty() && cleared.Folders.count(FolderKey(folder)) > 0;
}

}  // namespace velmora
