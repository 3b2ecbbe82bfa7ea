/*
 * Runs one file of a batch from reading to writing. OpenDocument reads the chosen page into a
 * document and notes dropped metadata or unread pages. MarkRegions adds the command line's
 * regions, and RunJobOperation sends the job either to a processing code or to a geometry command.
 * WriteResultFile then writes the new picture or the document's own. Every message, question and
 * progress report goes through one TBatchHost, which is the user channel for the job's scope. Its
 * reasons and notes become the TJobReport, with the temporary file's name replaced by the
 * target's.
 */
#include "batch/BatchJob.h"

#include <algorithm>
#include <memory>

#include "batch/BatchHost.h"
#include "batch/BatchOutput.h"
#include "control/Dispatch.h"
#include "control/GeometryCommands.h"
#include "engine/PicturePoints.h"
#include "imaging/FileProgress.h"
#include "imaging/PictureFiles.h"
#include "imaging/TiffFile.h"

namespace velmora {
namespace {

inline constexpr const char* kMsgRegionOutside = "%s lies outside the picture";

std::string RectText(const TRect& rect) {
  return std::to_string(rect.Left) + "," + std::to_string(rect.Top) + "," +
         std::to_string(rect.Right) + "," + std::to_string(rect.Bottom);
}

// Each coordinate is clamped to the picture's width or height. A rectangle wholly past the right
// or bottom edge collapses to zero width or height, which MarkRegions refuses. For a 100x80
// picture, 90,70,150,120 becomes 90,70,100,80.
TRect ClipToPicture(const TRect& rect, const TImageDocument& document) {
  return TRect{std::min(rect.Left, DocumentImageWidth(document)),
               std::min(rect.Top, DocumentImageHeight(document)),
               std::min(rect.Right, DocumentImageWidth(document)),
               std::min(rect.Bottom, DocumentImageHeight(document))};
}

std::uint32_t RegionColor(const TBatchRegion& region, const TProgramConfiguration& config) {
  const TRGBPixel color =
      region.Color.value_or(MakeRGB(config.CollectionRed, config.CollectionGreen,
                                    config.CollectionBlue));
  // Packs red into the lowest byte, green into the next and blue into the third, so red 255, green
  // 128, blue 0 gives 0x80FF. A region without a colour of its own takes the configuration's
  // collection colour.
  return static_cast<std::uint32_t>(color.Red) | static_cast<std::uint32_t>(color.Green) << 8 |
         static_cast<std::uint32_t>(color.Blue) << 16;
}

// Reading and writing report through the same host as the operation.
TFileProgress FileProgressOf(TOperationHost& host) {
  return {[&host](const std::string& caption) { host.BeginProgress(caption, false); },
          [&host](float fraction) { return host.Progress(fraction); },
          [&host] { host.EndProgress(); }};
}

// A page the file does not have is named as such, not as the reader's
// complaint about its tags.
bool HasPage(const std::filesystem::path& input, int page, TBatchHost& host) {
  if (page <= 1) return true;
  // Only TIFF files are counted; any other format has one page. A count of 0 is passed on to the
  // reader instead of being reported here.
  const int pages = PictureFormatForReading(input) == TPictureFormat::Tiff ? TiffPageCount(input) : 1;
  if (pages == 0 || page <= pages) return true;
  host.AddReason(ShortFileName(input) + " holds " + std::to_string(pages) + " page" +
                 (pages == 1 ? "" : "s") + ": there is no page " + std::to_string(page));
  return false;
}

void NoteWhatWasLeft(const std::filesystem::path& input, const TBatchOptions& options,
                     const TOpenedPicture& picture, TBatchHost& host) {
  if (!picture.Metadata.Dropped.empty())
    host.AddNote(DroppedPartsNote(picture.Metadata, input.string()));
  // The note is given only when the default first page was read from a file that has more than one
  // page.
  if (picture.Pages > 1 && options.Page == 1)
    host.AddNote(ShortFileName(input) + " holds " + std::to_string(picture.Pages) +
                 " pages; page 1 was read (--page all reads every page)");
}

bool OpenDocument(const std::filesystem::path& input, const TBatchOptions& options, int page,
                  const TFileProgress& progress, TBatchHost& host, TImageDocument& document) {
  TOpenedPicture picture;
  TPicturePointCounter points;
  // progress is const and is used again for writing, so the point counter watches a copy of it.
  TFileProgress reading = progress;
  points.WatchReading(reading);
  // HasPage runs first so that a missing page is reported in plain words before the reader is
  // tried.
  if (!HasPage(input, page, host) || !ReadPictureFile(input, reading, picture, page)) return false;
  NoteWhatWasLeft(input, options, picture, host);
  document.Image.Reset(picture.Image);
  document.FileName = input.string();
  document.Metadata = std::move(picture.Metadata);
  // The white and black points are those the counter gathered while it watched the reading.
  document.WhitePoint = points.WhitePoint();
  document.BlackPoint = points.BlackPoint();
  document.Saved = true;
  document.FromFile = true;
  return true;
}

int ProcessingCode(TBatchOperation operation) {
  switch (operation) {
    case TBatchOperation::CorrectImage: return kOpCorrectImage;
    case TBatchOperation::CorrectLayer: return kOpCorrectLayer;
    case TBatchOperation::ReplaceColor: return kOpReplaceLayerColor;
    case TBatchOperation::FillLayer: return kOpFillLayer;
    case TBatchOperation::TransferLayer: return kOpTransferLayer;
    case TBatchOperation::Filter: return kOpFilter;
    case TBatchOperation::Gray: return kOpConvertToGray;
    // -1 marks the geometry operations, which RunJobOperation sends to RunGeometry instead.
    default: return -1;
  }
}

TGeometryOutcome RunGeometry(const TBatchOptions& options, TImageDocument& document,
                             TOperationHost* host, TProgramConfiguration& config) {
  switch (options.Operation) {
    case TBatchOperation::Rotate90: return RotateCommand(&document, kRotate90, host, config);
    case TBatchOperation::Rotate180: return RotateCommand(&document, kRotate180, host, config);
    case TBatchOperation::Rotate270: return RotateCommand(&document, kRotate270, host, config);
    case TBatchOperation::Resize:
      return ResizeCommand(&document, options.ResizeWidth, options.ResizeHeight, host, config);
    default:
      // The default case serves Cut: its rectangle is put on the document before the cut command
      // reads it.
      document.CutRect = options.CutRect;
      return CutCommand(&document, host, config);
  }
}

// The correction writes every pixel from the same pixel alone, so done in
// the document's own picture it gives the same result as into a new one,
// without a second picture's memory and the time to provide it.
bool CorrectsInPlace(int code) { return code == kOpCorrectImage || code == kOpCorrectLayer; }

// Runs the operation; the result is left in `result` (a new picture) or in
// the document's own picture. False when the program stopped it.
bool RunJobOperation(const TBatchOptions& options, TImageDocument& document, TOperationHost* host,
                     TProgramConfiguration& config, DibHolder& result) {
  const int code = ProcessingCode(options.Operation);
  if (code >= 0) {
    // Only the job's own copy of the configuration is changed. For the two correction codes it
    // asks for no new window, following the in-place reasoning above.
    if (CorrectsInPlace(code)) config.CreateNewWindow = false;
    TOperationResult outcome = RunOperation(&document, code, host, config);
    result = std::move(outcome.NewImage);
    return outcome.Succeeded;
  }
  TGeometryOutcome outcome = RunGeometry(options, document, host, config);
  result = std::move(outcome.NewImage);
  return outcome.Succeeded;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains from is not
  // replaced again, and an empty from leaves the text unchanged. Replacing "ab" by "xab" in "abab"
  // gives "xabab", then "xabxab".
  for (auto at = text.find(from); !from.empty() && at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The writers name the temporary file in their messages; the user knows
// only the target.
void NameTargetInReasons(const std::filesystem::path& output, std::vector<std::string>& reasons) {
  const std::string temporary = ShortFileName(TemporaryResultPath(output));
  for (std::string& reason : reasons) reason = ReplaceAll(reason, temporary, ShortFileName(output));
}

}  // namespace

bool MarkRegions(const std::vector<TBatchRegion>& regions, const TProgramConfiguration& config,
                 TImageDocument& document, std::string& reason) {
  for (const TBatchRegion& given : regions) {
    // Clipping needs the picture's size, so regions can be marked only after the document has been
    // opened.
    const TRect rect = ClipToPicture(given.Rect, document);
    // An empty or inverted result means no part of the region lay inside the picture. The reason
    // quotes the rectangle as the user gave it, not as clipped.
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) {
      reason = FormatMessage(kMsgRegionOutside, RectText(given.Rect));
      return false;
    }
    auto region = std::make_unique<TRefRegion>();
    region->Left = rect.Left;
    region->Top = rect.Top;
    region->Right = rect.Right;
    region->Bottom = rect.Bottom;
    region->Kind = given.Kind;
    TRect replaced;
    // Areas go to a list of their own, colour regions carry a colour, and every remaining kind
    // (white, black and gray among those parsed) goes through AddReference.
    if (given.Kind == rkInternalArea || given.Kind == rkExternalArea) {
      document.Areas.Add(std::move(region));
    } else if (given.Kind == rkColor) {
      region->Color = RegionColor(given, config);
      document.Regions.Add(std::move(region));
    } else {
      document.Regions.AddReference(std::move(region), replaced);
    }
  }
  return true;
}

TJobReport RunBatchJob(const TBatchOptions& options, const TProgramConfiguration& startConfig,
                       const std::filesystem::path& input, const std::filesystem::path& output,
                       TBatchHost& host, int page) {
  TJobReport report;
  // The job works on its own copy of the configuration, so changes made by the operation do not
  // reach the next file.
  TProgramConfiguration config = startConfig;
  {
    // The inner scope ends the user-channel installation and destroys the document and result
    // before the host's lists are copied into the report.
    ScopedUserChannel channel(host);
    TImageDocument document;
    DibHolder result;
    std::string reason;
    const TFileProgress progress = FileProgressOf(host);
    if (OpenDocument(input, options, page, progress, host, document)) {
      if (!MarkRegions(options.Regions, config, document, reason)) {
        host.AddReason(reason);
      } else if (RunJobOperation(options, document, &host, config, result)) {
        // An empty result means the operation left its output in the document's own picture, which
        // is then written.
        const TDibImage& picture = result.Empty() ? document.Image.Get() : result.Get();
        report.Succeeded =
            WriteResultFile(output, picture, {config.JpegQuality, options.WebpLossless},
                            options.Overwrite, progress,
                            reason, &document.Metadata);
        // The writer's reason goes into the host's list so that it is renamed to the target below,
        // like every other reason.
        if (!reason.empty()) host.AddReason(reason);
      }
    }
  }
  report.Reasons = host.Reasons();
  report.Notes = host.Notes();
  NameTargetInReasons(output, report.Reasons);
  // A failure with no recorded message is reported as "stopped", so every failed file carries at
  // least one reason.
  if (!report.Succeeded && report.Reasons.empty()) report.Reasons.push_back("stopped");
  return report;
}

}  // namespace velmora
