#pragma once
// A writer killed midway: a child process that starts writing (and leaves
// its temporary files as they are), tells the test it has, and waits for
// the SIGKILL.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace velmora::testing {

class KilledWriter {
 public:
  // Forks; returns once `write` has run in the child.
  explicit KilledWriter(const std::function<void()>& write) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      write();
      const char done = 1;
      [[maybe_unused]] const ssize_t sent = ::write(fds[1], &done, 1);
      for (;;) ::pause();
    }
    ::close(fds[1]);
    char done = 0;
    if (pid_ > 0 && ::read(fds[0], &done, 1) != 1) pid_ = -1;
    ::close(fds[0]);
  }
  ~KilledWriter() { Kill(true); }
  KilledWriter(const KilledWriter&) = delete;
  KilledWriter& operator=(const KilledWriter&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // SIGKILL; without `reap` the child stays a zombie until destroyed.
  void Kill(bool reap) {
    if (pid_ <= 0) return;
    if (!killed_) ::kill(pid_, SIGKILL);
    killed_ = true;
    if (!reap) {
      siginfo_t info;  // waits for the end and leaves the zombie
      ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT);
      return;
    }
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool killed_ = false;
};

}  // namespace velmora::testing
