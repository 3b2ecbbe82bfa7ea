#pragma once
// Writing a file so that a failure never destroys the file it replaces:
// the bytes go to a temporary file in the same folder, which replaces the
// target only once it is complete and flushed to disk. The temporary file
// is named "<target name>.tmp-<pid>@<host>-<n>"; what a killed writer left
// of a target is removed when the target is written next.

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>

#include "platform/FileOutBuffer.h"
#include "platform/StaleTemporaries.h"

namespace velmora {

struct TSafeTemporaryName {
  std::string TargetName;  // the file name the temporary was to replace
  TTemporaryOwner Owner;
};

// Reads a temporary name of SafeFileWriter; nothing for other names.
std::optional<TSafeTemporaryName> ParseSafeTemporaryName(const std::string& name);

class SafeFileWriter {
 public:
  explicit SafeFileWriter(std::filesystem::path target);
  ~SafeFileWriter();  // discards the temporary file unless committed
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  // False when the temporary file could not be created.
  bool IsOpen() const { return buffer_.IsOpen(); }
  std::ostream& Stream() { return stream_; }

  // Work on the complete temporary file before it replaces the target
  // (adding what another library writes into the file); false abandons it.
  using TBeforeRename = std::function<bool(const std::filesystem::path& temporary)>;

  // Closes, runs `beforeRename`, syncs and renames the temporary file over
  // the target. False (target untouched, temporary removed) when any write
  // or `beforeRename` failed.
  bool Commit(const TBeforeRename& beforeRename = {});

  const std::filesystem::path& TemporaryPath() const { return temporary_; }

  // Why the file could not be created or completed: the system's reason
  // of the first failure (empty while none is known).
  std::error_code Error() const;
  // A failure found by someone else writing the temporary file (a library
  // that writes it by name); the first one known is kept.
  void SetError(int error);

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  FileOutBuffer buffer_;
  std::ostream stream_{&buffer_};
  std::error_code error_;
  bool committed_ = false;
};

}  // namespace velmora
