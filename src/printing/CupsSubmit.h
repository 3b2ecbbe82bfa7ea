#pragma once
// Hands a finished PDF page to a CUPS queue piece by piece, so that the
// user's Cancel is heard until the very moment the job is complete in the
// print system; a cancelled job is withdrawn and prints nothing.

#include <QString>
#include <functional>

namespace velmora {

struct TCupsJob {
  QString Printer;  // the queue
  QString Title;
  QString Media;  // the paper's name for CUPS ("A4", "Custom.100x150mm")
  bool Landscape = false;
  int Copies = 1;
};

enum class TSendResult { Sent, Cancelled, Failed };

// Sends `pdfFile` as `job`. `keepGoing` is asked after every piece and once
// more before the job is completed (it lets the user's input through);
// false withdraws the job. `jobId` receives the queue's number of the job
// (0 when none was made).
TSendResult SendPdfToCups(const TCupsJob& job, const QString& pdfFile,
                          const std::function<bool()>& keepGoing, int* jobId = nullptr);

// True while the queue exists and takes jobs.
bool CupsQueueTakesJobs(const QString& printer);

// The orientation the queue prints in unless told otherwise (its own or
// the user's lpoptions): true for landscape.
bool CupsQueueDefaultsToLandscape(const QString& printer);

}  // namespace velmora
