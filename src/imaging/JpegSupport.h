#pragma once
// The glue between libjpeg and the JPEG components: an error manager that
// turns every libjpeg error into a jump back to the component (libjpeg
// would otherwise print and exit), and a progress monitor that forwards
// percentages and carries out an abort.
//
// The component function that calls setjmp holds only plain records and
// pointers, so the jump skips no destructor.

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include "imaging/JpegComponent.h"

namespace velmora::jpeg {

struct ErrorManager {
  jpeg_error_mgr pub;  // first: libjpeg sees only this part
  std::jmp_buf jump;
  // A warning that means pixels were lost (truncated or damaged data).
  bool dataLost;
};

// Installs `manager` as the error handler of `cinfo` (set cinfo.err).
jpeg_error_mgr* InstallErrorManager(ErrorManager& manager);

struct ProgressMonitor {
  jpeg_progress_mgr pub;  // first: libjpeg sees only this part
  TJPEGComponent* component;
};

// Installs the monitor on `cinfo` when progress or abort must be seen.
void InstallProgressMonitor(ProgressMonitor& monitor, TJPEGComponent& component,
                            j_common_ptr cinfo);

}  // namespace velmora::jpeg
