#pragma once
// An output stream buffer over a file descriptor that keeps the system's
// reason of its first failure (errno), which std::ofstream loses: a write
// that fails on a full disk must be reported as such, with the file's name.

#include <array>
#include <filesystem>
#include <streambuf>

namespace velmora {

class FileOutBuffer : public std::streambuf {
 public:
  FileOutBuffer() = default;
  ~FileOutBuffer() override;
  FileOutBuffer(const FileOutBuffer&) = delete;
  FileOutBuffer& operator=(const FileOutBuffer&) = delete;

  // Creates or truncates `path`. False (with Error set) when it cannot.
  bool Open(const std::filesystem::path& path);
  bool IsOpen() const { return fd_ >= 0; }
  // Writes what is buffered and closes the file; false when any write or
  // the close failed.
  bool Close();
  // The errno of the first failure; 0 while there was none.
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type ch) override;
  std::streamsize xsputn(const char* data, std::streamsize count) override;
  int sync() override;

 private:
  bool Drain();
  bool WriteAll(const char* data, std::size_t count);

  int fd_ = -1;
  int error_ = 0;
  std::array<char, 64 * 1024> buffer_{};
};

}  // namespace velmora
