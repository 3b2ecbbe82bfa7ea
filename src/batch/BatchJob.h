#pragma once
// One file of a batch: read it as the program opens a picture, mark the
// regions, run the operation through the same processing control as the
// desktop program, and write the result safely.

#include <filesystem>
#include <string>
#include <vector>

#include "batch/BatchOptions.h"
#include "control/Configuration.h"
#include "model/ImageDocument.h"

namespace velmora {

struct TJobReport {
  bool Succeeded = false;
  // The program's messages that stopped the file (or a refusal of the tool).
  std::vector<std::string> Reasons;
  // Information the program gave that did not stop it, and questions
  // answered yes.
  std::vector<std::string> Notes;
};

class TBatchHost;

// Runs one file (its page `page`, counted from 1, for a TIFF file of
// several) with its own settings record. Every question and message of the
// job goes to `host` (for the file readers and writers it is the user
// channel of the running thread while the job runs), and so does the
// progress of reading, the operation and writing. Metadata left out as
// damaged, and pages left unread, are noted.
TJobReport RunBatchJob(const TBatchOptions& options, const TProgramConfiguration& config,
                       const std::filesystem::path& input, const std::filesystem::path& output,
                       TBatchHost& host, int page = 1);

// Adds the command line's regions and areas to a document, clipped to its
// picture as the drawing tools clip them. False (with `reason`) when one
// lies wholly outside the picture.
bool MarkRegions(const std::vector<TBatchRegion>& regions, const TProgramConfiguration& config,
                 TImageDocument& document, std::string& reason);

}  // namespace velmora
