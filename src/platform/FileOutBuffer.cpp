/*
 * Buffers stream output in a 64 KiB array and writes it to a POSIX file descriptor, keeping the
 * errno of the first failure. Open sets the put area; overflow, sync and Close empty it through
 * Drain and WriteAll, and blocks at least as large as the buffer bypass it. Once error_ is set
 * every later write fails.
 */
#include "platform/FileOutBuffer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace velmora {

FileOutBuffer::~FileOutBuffer() {
  // Does not drain: buffered bytes reach the file only through overflow, sync or Close.
  if (fd_ >= 0) ::close(fd_);
}

bool FileOutBuffer::Open(const std::filesystem::path& path) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    error_ = errno;
    return false;
  }
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return true;
}

bool FileOutBuffer::Close() {
  if (fd_ < 0) return false;
  const bool drained = Drain();
  const int fd = fd_;
  // Cleared before closing, so a second Close returns false and the destructor does not close
  // again.
  fd_ = -1;
  setp(nullptr, nullptr);
  // Some file systems report a failed write only when the file closes.
  if (::close(fd) != 0 && error_ == 0) error_ = errno;
  return drained && error_ == 0;
}

bool FileOutBuffer::WriteAll(const char* data, std::size_t count) {
  if (error_ != 0 || fd_ < 0) return false;
  while (count > 0) {
    const ssize_t written = ::write(fd_, data, count);
    if (written < 0) {
      // Interrupted calls are retried; partial writes advance the pointer and loop until
      // everything is written.
      if (errno == EINTR) continue;
      error_ = errno;
      return false;
    }
    // A write that takes nothing without an error: the device is full.
    if (written == 0) {
      error_ = ENOSPC;
      return false;
    }
    data += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

bool FileOutBuffer::Drain() {
  const std::size_t pending = static_cast<std::size_t>(pptr() - pbase());
  const bool ok = WriteAll(pbase(), pending);
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return ok;
}

FileOutBuffer::int_type FileOutBuffer::overflow(int_type ch) {
  if (!Drain()) return traits_type::eof();
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  *pptr() = traits_type::to_char_type(ch);
  pbump(1);
  return ch;
}

// Large blocks (a picture's rows) go straight to the file.
std::streamsize FileOutBuffer::xsputn(const char* data, std::streamsize count) {
  if (count < static_cast<std::streamsize>(buffer_.size()))
    return std::streambuf::xsputn(data, count);
  if (!Drain() || !WriteAll(data, static_cast<std::size_t>(count))) return 0;
  return count;
}

int FileOutBuffer::sync() { return Drain() ? 0 : -1; }

}  // namespace velmora
