// The tool's result files against the processing control of the desktop
// program run directly on the same document, regions and settings.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

#include "BatchTestSupport.h"
#include "ResultImageData.h"
#include "ScriptedHost.h"
#include "ScriptedUserChannel.h"
#include "control/Dispatch.h"
#include "control/GeometryCommands.h"
#include "engine/Analysis.h"
#include "imaging/MetadataFixtures.h"

namespace velmora::testing {
namespace {

using TReferenceRun = std::function<DibHolder(TImageDocument&, TProgramConfiguration&)>;

// Each case pairs the tool's command-line flags with a Prepare step that puts the same marks and
// settings into a desktop document and configuration. Run then produces the desktop program's
// result image.
struct IdentityCase {
  const char* Name;
  std::vector<std::string> Arguments;
  std::function<void(TImageDocument&, TProgramConfiguration&)> Prepare;
  TReferenceRun Run;
};

void Mark(TImageDocument& document, TRegionKind kind, TRect rect, std::uint32_t color = 0) {
  AddMark(document, kind, rect, color);
}

// Mirrors the tool's defaults: up to four questions are answered Yes and the background question
// No. On failure it returns an empty holder. Otherwise it returns the operation's new image, or,
// if there is none, the document's own image taken out of the document.
TReferenceRun Operation(int code) {
  return [code](TImageDocument& document, TProgramConfiguration& config) {
    // The tool's defaults: questions Yes (as --on-question yes), the usual
    // correction for a strong cast.
    ScriptedHost host;
    for (int i = 0; i < 4; ++i) host.QueueAnswer(IDYES);
    host.BackgroundAnswer = IDNO;
    TOperationResult result = RunOperation(&document, code, &host, config);
    if (!result.Succeeded) return DibHolder();
    if (!result.NewImage.Empty()) return std::move(result.NewImage);
    return DibHolder(document.Image.Release());
  };
}

// Turns a geometry command into a reference run; a failed outcome yields an empty holder, so
// ReferenceFile reports the case.
TReferenceRun Geometry(std::function<TGeometryOutcome(TImageDocument&, TProgramConfiguration&)> run) {
  return [run](TImageDocument& document, TProgramConfiguration& config) {
    TGeometryOutcome outcome = run(document, config);
    return outcome.Succeeded ? std::move(outcome.NewImage) : DibHolder();
  };
}

void SetCollectionColor(TProgramConfiguration& config, std::uint8_t r, std::uint8_t g,
                        std::uint8_t b) {
  config.CollectionRed = r;
  config.CollectionGreen = g;
  config.CollectionBlue = b;
}

// The 14-byte file header and the 40-byte information header.
constexpr std::size_t kBmpHeaders = 54;

// Red sits in the low byte: 0xC0 | 0x80<<8 | 0x40<<16 gives 0x4080C0, the packed form of the
// tool's "C08040".
constexpr std::uint32_t kOrange = 0xC0 | 0x80u << 8 | 0x40u << 16;  // C08040

// Built once and shared by both tests. Tool rectangles are written as "x1,y1,x2,y2", the same
// order as the TRect given to Mark in each Prepare.
const std::vector<IdentityCase>& Cases() {
  static const std::vector<IdentityCase> cases = {
      {"auto correction", {}, [](TImageDocument&, TProgramConfiguration&) {},
       Operation(kOpCorrectImage)},
      {"white, black and gamma",
       {"--white", "0,0,6,5", "--black", "19,12,24,16", "--gamma", "0.8"},
       [](TImageDocument& d, TProgramConfiguration& c) {
         Mark(d, rkWhite, {0, 0, 6, 5});
         Mark(d, rkBlack, {19, 12, 24, 16});
         c.Gamma = 0.8f;
       },
       Operation(kOpCorrectImage)},
      {"gray reference, levels and sheet",
       {"--gray", "3,10,7,14", "--white-level", "mean", "--white-sheet", "off"},
       [](TImageDocument& d, TProgramConfiguration& c) {
         Mark(d, rkGray, {3, 10, 7, 14});
         c.WhiteLevel = 3;
         c.WhiteSheet = false;
       },
       Operation(kOpCorrectImage)},
      {"areas",
       {"--internal-area", "2,2,20,14", "--external-area", "8,6,12,10"},
       [](TImageDocument& d, TProgramConfiguration&) {
         Mark(d, rkInternalArea, {2, 2, 20, 14});
         Mark(d, rkExternalArea, {8, 6, 12, 10});
       },
       Operation(kOpCorrectImage)},
      {"collection colour",
       {"--region", "8,4,12,8:C08040", "--region", "14,2,18,6:406080", "--color", "C08040",
        "--color-mode", "brightness"},
       [](TImageDocument& d, TProgramConfiguration& c) {
         Mark(d, rkColor, {8, 4, 12, 8}, kOrange);
         // The second region's "406080" packs the same way, to 0x806040.
         Mark(d, rkColor, {14, 2, 18, 6}, 0x40 | 0x60u << 8 | 0x80u << 16);
         // The collection color must match --color C08040, so each color case sets it to 0xC0,
         // 0x80, 0x40.
         SetCollectionColor(c, 0xC0, 0x80, 0x40);
         c.ColorMode = 1;
       },
       Operation(kOpCorrectImage)},
      {"correct layer",
       {"--operation", "correct-layer", "--region", "8,4,12,8", "--color", "C08040",
        "--layer-range", "30"},
       [](TImageDocument& d, TProgramConfiguration& c) {
         SetCollectionColor(c, 0xC0, 0x80, 0x40);
         Mark(d, rkColor, {8, 4, 12, 8}, kOrange);
         c.LayerRange = 30;
       },
       Operation(kOpCorrectLayer)},
      {"replace color",
       {"--operation", "replace-color", "--region", "8,4,12,8", "--color", "C08040"},
       [](TImageDocument& d, TProgramConfiguration& c) {
         SetCollectionColor(c, 0xC0, 0x80, 0x40);
         Mark(d, rkColor, {8, 4, 12, 8}, kOrange);
       },
       Operation(kOpReplaceLayerColor)},
      {"fill layer",
       {"--operation", "fill-layer", "--region", "8,4,12,8", "--color", "C08040"},
       [](TImageDocument& d, TProgramConfiguration& c) {
         SetCollectionColor(c, 0xC0, 0x80, 0x40);
         Mark(d, rkColor, {8, 4, 12, 8}, kOrange);
       },
       Operation(kOpFillLayer)},
      {"transfer layer",
       {"--operation", "transfer-layer", "--region", "8,4,12,8", "--color", "C08040"},
       [](TImageDocument& d, TProgramConfiguration& c) {
         SetCollectionColor(c, 0xC0, 0x80, 0x40);
         Mark(d, rkColor, {8, 4, 12, 8}, kOrange);
       },
       Operation(kOpTransferLayer)},
      {"filter",
       {"--operation", "filter", "--region", "8,4,10,6", "--passes", "2", "--filter-range", "40"},
       [](TImageDocument& d, TProgramConfiguration& c) {
         Mark(d, rkColor, {8, 4, 10, 6});
         c.FilterPasses = 2;
         c.FilterRange = 40;
       },
       Operation(kOpFilter)},
      {"gray", {"--operation", "gray"}, [](TImageDocument&, TProgramConfiguration&) {},
       Operation(kOpConvertToGray)},
      {"rotate90", {"--operation", "rotate90"}, [](TImageDocument&, TProgramConfiguration&) {},
       Geometry([](TImageDocument& d, TProgramConfiguration& c) {
         return RotateCommand(&d, kRotate90, nullptr, c);
       })},
      {"rotate180", {"--operation", "rotate180"}, [](TImageDocument&, TProgramConfiguration&) {},
       Geometry([](TImageDocument& d, TProgramConfiguration& c) {
         return RotateCommand(&d, kRotate180, nullptr, c);
       })},
      {"rotate270", {"--operation", "rotate270"}, [](TImageDocument&, TProgramConfiguration&) {},
       Geometry([](TImageDocument& d, TProgramConfiguration& c) {
         return RotateCommand(&d, kRotate270, nullptr, c);
       })},
      {"resize", {"--operation", "resize=10x7"}, [](TImageDocument&, TProgramConfiguration&) {},
       Geometry([](TImageDocument& d, TProgramConfiguration& c) {
         return ResizeCommand(&d, 10, 7, nullptr, c);
       })},
      {"cut", {"--operation", "cut=2,3,12,9"},
       [](TImageDocument& d, TProgramConfiguration&) { d.CutRect = TRect{2, 3, 12, 9}; },
       Geometry([](TImageDocument& d, TProgramConfiguration& c) { return CutCommand(&d, nullptr, c); })},
  };
  return cases;
}

// What the desktop program does: open the file, mark, run, save as BMP.
std::vector<unsigned char> ReferenceFile(const IdentityCase& test, const std::filesystem::path& input,
                                         const std::filesystem::path& saved) {
  // The scripted channel catches any message the reader or the operation shows, so no real box
  // opens during the reference run.
  ScriptedUserChannel channel;
  ScopedUserChannel scope(channel);
  TProgramConfiguration config;
  SetDefaultConfiguration(config);
  TImageDocument document;
  TOpenedPicture picture;
  EXPECT_TRUE(ReadPictureFile(input, TFileProgress{}, picture));
  // The document takes the read image and starts out as a freshly opened, saved file, with white
  // and black points found from the picture. Only then do the case's marks and settings go on.
  document.Image.Reset(picture.Image);
  FindPicturePoints(picture.Image, document.WhitePoint, document.BlackPoint);
  document.Saved = true;
  document.FromFile = true;
  test.Prepare(document, config);
  const DibHolder result = test.Run(document, config);
  EXPECT_FALSE(result.Empty()) << test.Name;
  // On failure the result is an empty byte list, which the caller's size check then turns into a
  // failed assertion.
  if (result.Empty()) return {};
  EXPECT_TRUE(WritePictureFile(saved, result.Get(), config.JpegQuality, TFileProgress{}));
  return ReadAllBytes(saved);
}

TEST(BatchIdentity, ToolResultsEqualTheProcessingControlByteForByte) {
  TempDir dir;
  // Every case reads the same cast picture and overwrites tool.bmp and reference.bmp in the same
  // folder.
  const auto input = dir / "cast.bmp";
  WriteFixture(input, CastPicture());
  for (const IdentityCase& test : Cases()) {
    SCOPED_TRACE(test.Name);
    const auto output = dir / "tool.bmp";
    // Removing the old output first means a run that writes nothing cannot pass by matching the
    // previous case's file.
    std::filesystem::remove(output);
    std::vector<std::string> arguments = test.Arguments;
    // The tool is run with --on-question yes, -o with the output path, and then the input, in that
    // order, to match the Yes answers scripted in Operation.
    for (const char* extra : {"--on-question", "yes", "-o"}) arguments.push_back(extra);
    arguments.push_back(output.string());
    arguments.push_back(input.string());
    const ToolRun run = RunBatchTool(arguments, dir / "log.txt");
    ASSERT_EQ(run.ExitCode, 0) << run.Log;
    const std::vector<unsigned char> expected = ReferenceFile(test, input, dir / "reference.bmp");
    const std::vector<unsigned char> actual = ReadAllBytes(output);
    // The reference file must be longer than its 54 header bytes, so two files that hold only
    // headers cannot count as equal.
    ASSERT_GT(expected.size(), kBmpHeaders);
    EXPECT_TRUE(actual == expected) << "the files differ";
    const DibHolder tool = ReadResult(output);
    ASSERT_FALSE(tool.Empty());
    // The operation must have changed something, or the comparison proves little.
    const DibHolder original = ReadResult(input);
    // Every case except fill layer must change the picture's pixels.
    if (std::string(test.Name) != "fill layer") {
      EXPECT_FALSE(AllPixels(tool.Get()) == AllPixels(original.Get()));
    }
  }
}


// The results of every operation from a few small pictures (a JPEG photograph,
// the same with camera metadata and held on its side, a BMP scan and a TIFF),
// in every output format, against the table recorded by the program as it
// was: a change of the readers, the analysis, the kernels or the writers that
// moves one byte of a result's image data shows here. Recording a new table
// (VELMORA_RECORD_RESULTS=1) is only for a change of results that is meant.
const std::filesystem::path kRecordedResults = BATCH_TESTDATA "/recorded-results.txt";

// Three inputs are copied from the test data. A fourth, camera.jpg, is photo.jpg with camera
// metadata added, with orientation 6.
std::vector<std::filesystem::path> RecordingInputs(const TempDir& dir) {
  std::vector<std::filesystem::path> inputs;
  for (const char* name : {"photo.jpg", "scan.bmp", "print.tif"}) {
    inputs.push_back(dir / name);
    std::filesystem::copy_file(std::filesystem::path(BATCH_TESTDATA) / name, inputs.back());
  }
  inputs.push_back(dir / "camera.jpg");
  std::filesystem::copy_file(dir / "photo.jpg", inputs.back());
  AddCameraMetadata(inputs.back(), 6);
  return inputs;
}

// Replaces every character that is not a letter or digit. For example, "white, black and gamma"
// becomes "white--black-and-gamma", so keys and folder names hold no spaces.
std::string CaseSlug(const std::string& name) {
  std::string slug = name;
  for (char& c : slug)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
  return slug;
}

// "case|input|format" -> fingerprint of the result's image data.
using TFingerprints = std::map<std::string, std::string>;

// Reads whitespace-separated key and fingerprint pairs. This works because the keys hold no
// spaces. A missing file gives an empty table, which the test then rejects.
TFingerprints ReadRecordedResults() {
  TFingerprints table;
  std::ifstream in(kRecordedResults);
  std::string key, fingerprint;
  while (in >> key >> fingerprint) table[key] = fingerprint;
  return table;
}

// The map is sorted, so writing it again in the same order gives a file that changes only where a
// fingerprint does.
void WriteRecordedResults(const TFingerprints& table) {
  std::ofstream out(kRecordedResults, std::ios::trunc);
  for (const auto& [key, fingerprint] : table) out << key << " " << fingerprint << "\n";
}

// With 16 cases and 3 formats, the tool runs 48 times over 4 inputs each, giving 192 keys.
TEST(BatchIdentity, ResultsStayAsRecorded) {
  TempDir dir;
  const std::vector<std::filesystem::path> inputs = RecordingInputs(dir);
  TFingerprints found;
  for (const IdentityCase& test : Cases())
    for (const std::string format : {"bmp", "jpg", "tif"}) {
      SCOPED_TRACE(std::string(test.Name) + " as " + format);
      // Each case and format gets its own output folder, so no result overwrites another.
      const std::filesystem::path folder = dir / (CaseSlug(test.Name) + "-" + format);
      std::vector<std::string> arguments = test.Arguments;
      for (const std::string extra : {"--on-question", "yes", "--format", format.c_str(), "-d"})
        arguments.push_back(extra);
      arguments.push_back(folder.string());
      for (const auto& input : inputs) arguments.push_back(input.string());
      const ToolRun run = RunBatchTool(arguments, dir / "log.txt");
      ASSERT_EQ(run.ExitCode, 0) << run.Log;
      for (const auto& input : inputs) {
        // The result keeps the input's stem and takes the format as its extension; for example,
        // scan.bmp run as tif gives scan.tif.
        const auto result = folder / (input.stem().string() + "." + format);
        const std::vector<unsigned char> data = ResultImageData(result);
        EXPECT_FALSE(data.empty()) << result;
        found[CaseSlug(test.Name) + "|" + input.filename().string() + "|" + format] = Fingerprint(data);
      }
    }
  // In record mode the table is rewritten from this run and the test skips instead of comparing,
  // so recording can never fail.
  if (std::getenv("VELMORA_RECORD_RESULTS")) {
    WriteRecordedResults(found);
    GTEST_SKIP() << "recorded " << found.size() << " results in " << kRecordedResults;
  }
  const TFingerprints recorded = ReadRecordedResults();
  ASSERT_FALSE(recorded.empty()) << kRecordedResults;
  // Only recorded keys are compared: a recorded key that no longer runs fails, and a key found
  // only in this run is not checked.
  for (const auto& [key, fingerprint] : recorded) {
    const auto it = found.find(key);
    if (it == found.end()) {
      ADD_FAILURE() << key << " was recorded but no longer runs";
      continue;
    }
    EXPECT_EQ(it->second, fingerprint) << key << ": the image data changed";
  }
}

}  // namespace
}  // namespace velmora::testing
