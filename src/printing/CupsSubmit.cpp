/*
 * Submits a PDF file to a CUPS queue over a connection of its own, writing it in fixed-size pieces
 * and asking the caller between pieces whether to go on; a send that stops before the document is
 * finished has its created job cancelled over the default connection. Two small owners wrap CUPS
 * allocations: Options frees the option array it builds, Dest frees the destination it looks up.
 * The two queue queries read options of a named destination through Dest.
 */
#include "printing/CupsSubmit.h"

#include <cups/cups.h>

#include <QByteArray>
#include <QFile>
#include <string_view>

namespace velmora {
namespace {

// A piece small enough that a Cancel is answered at once even on a slow
// connection.
constexpr qint64 kPieceBytes = 256 * 1024;

// Each Add may reallocate the array, so Get and Count must be read after the last Add.
class Options {
 public:
  ~Options() { cupsFreeOptions(count_, options_); }
  void Add(const char* name, const QByteArray& value) {
    count_ = cupsAddOption(name, value.constData(), count_, &options_);
  }
  int Count() const { return count_; }
  cups_option_t* Get() const { return options_; }

 private:
  int count_ = 0;
  cups_option_t* options_ = nullptr;
};

// The queue's name without an lpoptions instance ("queue/instance").
QByteArray QueueName(const QString& printer) { return printer.section('/', 0, 0).toLocal8Bit(); }

// Looks the destination up by its full name, instance included; a missing queue leaves dest_ null,
// and Option then answers null for every name.
class Dest {
 public:
  explicit Dest(const QString& printer)
      : dest_(cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.toLocal8Bit().constData(), nullptr)) {}
  ~Dest() {
    if (dest_) cupsFreeDests(1, dest_);
  }
  Dest(const Dest&) = delete;
  Dest& operator=(const Dest&) = delete;
  explicit operator bool() const { return dest_ != nullptr; }
  const char* Option(const char* name) const {
    return dest_ ? cupsGetOption(name, dest_->num_options, dest_->options) : nullptr;
  }

 private:
  cups_dest_t* dest_;
};

}  // namespace

TSendResult SendPdfToCups(const TCupsJob& job, const QString& pdfFile,
                          const std::function<bool()>& keepGoing, int* jobId) {
  // Zeroed first so that every early return reports that no job was made.
  if (jobId) *jobId = 0;
  QFile file(pdfFile);
  if (!file.open(QIODevice::ReadOnly)) return TSendResult::Failed;
  const QByteArray queue = QueueName(job.Printer);
  const QByteArray title = job.Title.toUtf8();
  Options options;
  options.Add("media", job.Media.toLocal8Bit());
  options.Add("sides", "one-sided");
  if (job.Landscape) options.Add("landscape", "true");
  if (job.Copies > 1) options.Add("copies", QByteArray::number(job.Copies));

  // A connection of the job's own: a withdrawn job closes it in the middle
  // of the document, and is then cancelled over the default connection.
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              30000, nullptr);
  if (!http) return TSendResult::Failed;
  const int id =
      cupsCreateJob(http, queue.constData(), title.constData(), options.Count(), options.Get());
  if (jobId) *jobId = id;
  TSendResult result = TSendResult::Failed;
  if (id > 0 && cupsStartDocument(http, queue.constData(), id, title.constData(), CUPS_FORMAT_PDF,
                                  1) == HTTP_STATUS_CONTINUE)
    result = TSendResult::Sent;
  // The loop ends as Sent only through the break: a piece shorter than kPieceBytes marks the end,
  // and when the file is an exact multiple the next read gives an empty piece, which is not
  // written but still counts. keepGoing is asked after each piece, the last one included. E.g. a
  // 600 KiB file goes as 256, 256 and 88 KiB, with three questions.
  while (result == TSendResult::Sent) {
    const QByteArray piece = file.read(kPieceBytes);
    if (!piece.isEmpty() &&
        cupsWriteRequestData(http, piece.constData(), static_cast<size_t>(piece.size())) !=
            HTTP_STATUS_CONTINUE)
      result = TSendResult::Failed;
    else if (!keepGoing())
      result = TSendResult::Cancelled;
    else if (piece.size() < kPieceBytes)
      break;
  }
  if (result == TSendResult::Sent) {
    // Statuses up to ok-conflicting count as success; any error status the server returns for the
    // finished document turns the result into Failed.
    if (cupsFinishDocument(http, queue.constData()) > IPP_STATUS_OK_CONFLICTING)
      result = TSendResult::Failed;
    httpClose(http);
    return result;
  }
  // The job's own connection is closed first, which breaks off a document still being written;
  // only then is the job cancelled over the default connection, and only when one was created.
  httpClose(http);
  // Nothing of a job that was not completed may print.
  if (id > 0) cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.constData(), id, 0);
  return result;
}

bool CupsQueueTakesJobs(const QString& printer) {
  const Dest dest(printer);
  if (!dest) return false;
  const char* accepting = dest.Option("printer-is-accepting-jobs");
  // A queue that does not report the option counts as accepting; only the exact value "false"
  // refuses.
  return !accepting || std::string_view(accepting) != "false";
}

bool CupsQueueDefaultsToLandscape(const QString& printer) {
  const Dest dest(printer);
  // A "landscape" option of any value counts; a missing queue has no options and so gives
  // portrait.
  if (dest.Option("landscape")) return true;
  const char* orientation = dest.Option("orientation-requested");
  // 4: landscape, 5: reverse landscape.
  return orientation &&
         (std::string_view(orientation) == "4" || std::string_view(orientation) == "5");
}

}  // namespace velmora
