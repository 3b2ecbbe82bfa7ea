#pragma once
// The program's side of the TIFF module: loading TIFF.DLL from the program
// folder for one read or write, forwarding progress to a TProgressCallback,
// and the messages of the module's result codes.

#include <string>

#include "imaging/Procs.h"
#include "imaging/TiffModuleApi.h"

namespace velmora {

// The module, loaded for the lifetime of this object and unloaded after.
class TiffModule {
 public:
  TiffModule();
  ~TiffModule();
  TiffModule(const TiffModule&) = delete;
  TiffModule& operator=(const TiffModule&) = delete;

  // nullptr when the module or the export is missing.
  TReadTiffProc ReadTiff() const;
  TStoreTiffProc StoreTiff() const;
  // nullptr also for a module that states only pixels per centimetre.
  TStoreTiffResolutionProc StoreTiffResolution() const;

 private:
  void* handle_ = nullptr;
};

// While alive, Proc() is a plain function that forwards to `callback`
// (nullptr for an empty callback). One at a time per thread.
class ScopedTiffProgress {
 public:
  explicit ScopedTiffProgress(const TProgressCallback& callback);
  ~ScopedTiffProgress();
  ScopedTiffProgress(const ScopedTiffProgress&) = delete;
  ScopedTiffProgress& operator=(const ScopedTiffProgress&) = delete;
  TTiffProgressProc Proc() const { return proc_; }

 private:
  const TProgressCallback* previous_;
  TTiffProgressProc proc_;
};

inline constexpr const char* kTiffLoadError = "Error of loading TIFF.DLL.";

// The message for a result code; empty for codes that show none
// (0, 30 and codes outside the table).
std::string TiffErrorMessage(int code);
// Shows TiffErrorMessage(code) with ShowError when there is one.
void ShowTiffError(int code);

}  // namespace velmora
