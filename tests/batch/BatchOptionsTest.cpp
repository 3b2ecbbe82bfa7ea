/*
 * Checks the command-line side of the batch tool without running it. ParseBatchArguments turns an
 * argument vector into TBatchOptions and a status (Run, Help or UsageError with a non-empty
 * Error). BuildJobConfiguration then turns those options into a TProgramConfiguration, starting
 * from the defaults or a --config file and applying each given setting over them. OutputPathFor
 * and PlanBatch map inputs to output paths and refuse clashing names. Each test parses first and
 * only then builds a configuration or plans, because the later steps read what parsing stored.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <type_traits>

#include "TempDir.h"
#include "batch/BatchOptions.h"
#include "batch/BatchRunner.h"
#include "control/SettingsTable.h"

namespace velmora {
namespace {

// Takes the vector by value so each test can pass a braced list of literals straight in; the
// options are filled through the reference.
TParseResult Parse(std::vector<std::string> arguments, TBatchOptions& options) {
  return ParseBatchArguments(arguments, options);
}

// Regions stay in command-line order whatever option made them: --white, --region, --region and
// --external-area land at indices 0 to 3.
TEST(BatchOptions, RegionsKeepTheirOrderKindAndColour) {
  TBatchOptions options;
  // Both the "--option value" and "--option=value" spellings are exercised in one call.
  ASSERT_EQ(Parse({"--white", "1,2,3,4", "--region=5,6,7,8:FF8000", "--region", "0,0,1,1",
                   "--external-area", "2,2,9,9", "a.bmp", "-d", "out"},
                  options)
                .Status,
            TParseStatus::Run);
  ASSERT_EQ(options.Regions.size(), 4u);
  EXPECT_EQ(options.Regions[0].Kind, rkWhite);
  EXPECT_EQ(options.Regions[0].Rect, (TRect{1, 2, 3, 4}));
  EXPECT_EQ(options.Regions[1].Kind, rkColor);
  // The suffix after the colon is read as RRGGBB hex: FF8000 gives red 0xFF, green 0x80, blue
  // 0x00.
  EXPECT_EQ(options.Regions[1].Color, MakeRGB(0xFF, 0x80, 0x00));
  // The second --region has no colour suffix, so its optional colour stays empty rather than
  // defaulting to some value.
  EXPECT_FALSE(options.Regions[2].Color.has_value());
  EXPECT_EQ(options.Regions[3].Kind, rkExternalArea);
}

TEST(BatchOptions, OperationsWithArguments) {
  TBatchOptions options;
  ASSERT_EQ(Parse({"--operation", "resize=640x480", "a.jpg", "-o", "b.jpg"}, options).Status,
            TParseStatus::Run);
  EXPECT_EQ(options.Operation, TBatchOperation::Resize);
  EXPECT_EQ(options.ResizeWidth, 640);
  EXPECT_EQ(options.ResizeHeight, 480);
  TBatchOptions cut;
  // Only the first '=' separates option from value; "cut=1,2,30,40" stays whole as the operation
  // and its L,T,R,B argument.
  ASSERT_EQ(Parse({"--operation=cut=1,2,30,40", "a.jpg", "-o", "b.jpg"}, cut).Status,
            TParseStatus::Run);
  EXPECT_EQ(cut.CutRect, (TRect{1, 2, 30, 40}));
}

TEST(BatchOptions, SettingsOverrideTheDefaults) {
  TBatchOptions options;
  ASSERT_EQ(Parse({"--auto", "off", "--white-level", "deep", "--black-level", "none", "--gamma",
                   "0.45", "--layer-range", "-99", "--passes", "3", "--color", "102030",
                   "--color-mode", "brightness", "--background-level", "2.5", "--jpeg-quality",
                   "90", "--white-sheet", "off", "a.bmp", "-d", "o"},
                  options)
                .Status,
            TParseStatus::Run);
  TProgramConfiguration config;
  std::string error;
  // Settings are applied here, not during parsing; the call returns false and fills error when the
  // configuration cannot be built.
  ASSERT_TRUE(BuildJobConfiguration(options, config, error));
  EXPECT_FALSE(config.AutoCorrection);
  // Named levels map to numbers: "deep" gives 4 for the white level, "none" gives 0 for the black
  // level.
  EXPECT_EQ(config.WhiteLevel, 4);
  EXPECT_EQ(config.BlackLevel, 0);
  EXPECT_EQ(config.Gamma, 0.45f);
  EXPECT_EQ(config.LayerRange, -99);
  EXPECT_EQ(config.FilterPasses, 3);
  EXPECT_EQ(config.FilterRange, 10);  // untouched default
  // "102030" splits into red 0x10, green 0x20 and blue 0x30.
  EXPECT_EQ(config.CollectionRed, 0x10);
  EXPECT_EQ(config.CollectionBlue, 0x30);
  EXPECT_EQ(config.ColorMode, 1);
  EXPECT_EQ(config.BackgroundLevel, 2.5L);
  EXPECT_EQ(config.JpegQuality, 90);
  EXPECT_FALSE(config.WhiteSheet);
  EXPECT_TRUE(config.BlackPaint);
}

// A --config file supplies the starting values and explicit options override it: FilterRange keeps
// the file's 42, while the file's gamma of 2.0 gives way to the command line's 1.5.
TEST(BatchOptions, ConfigurationFileIsTheStart) {
  testing::TempDir dir;
  TProgramConfiguration written;
  SetDefaultConfiguration(written);
  written.FilterRange = 42;
  written.Gamma = 2.0f;
  {
    // The inner block closes and flushes the stream before the tool reads the file back.
    std::ofstream out(dir / "Velmora.cfg", std::ios::binary);
    ASSERT_TRUE(WriteConfiguration(out, true, written));
  }
  TBatchOptions options;
  ASSERT_EQ(Parse({"--config", (dir / "Velmora.cfg").string(), "--gamma", "1.5", "a.bmp", "-d",
                   "o"},
                  options)
                .Status,
            TParseStatus::Run);
  TProgramConfiguration config;
  std::string error;
  ASSERT_TRUE(BuildJobConfiguration(options, config, error));
  EXPECT_EQ(config.FilterRange, 42);
  EXPECT_EQ(config.Gamma, 1.5f);

  std::ofstream(dir / "bad.cfg") << "not a configuration";
  // The file is set after parsing and still fails at build time, so the configuration file is read
  // by BuildJobConfiguration; its error names the file.
  options.ConfigFile = dir / "bad.cfg";
  EXPECT_FALSE(BuildJobConfiguration(options, config, error));
  EXPECT_NE(error.find("bad.cfg"), std::string::npos);
}

// Each vector must give UsageError with a message: no output, both -o and -d, several inputs with
// one -o, an unsupported extension, an empty or negative rectangle such as 5,5,5,9, a bad or
// five-digit colour, unknown operations or arguments, a comma decimal, values past their limits,
// unknown words, --format with -o, and -j 0.
TEST(BatchOptions, UsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"a.bmp"},
      {"a.bmp", "-o", "b.bmp", "-d", "out"},
      {"a.bmp", "c.bmp", "-o", "b.bmp"},
      {"a.bmp", "-o", "b.png"},
      {"a.png", "-d", "out"},
      {"a.bmp", "-d", "out", "--bogus"},
      {"a.bmp", "-d", "out", "--white"},
      {"a.bmp", "-d", "out", "--white", "1,2,3"},
      {"a.bmp", "-d", "out", "--white", "5,5,5,9"},
      {"a.bmp", "-d", "out", "--white", "-1,0,3,3"},
      {"a.bmp", "-d", "out", "--region", "0,0,4,4:GG0000"},
      {"a.bmp", "-d", "out", "--region", "0,0,4,4:12345"},
      {"a.bmp", "-d", "out", "--operation", "sharpen"},
      {"a.bmp", "-d", "out", "--operation", "gray=1"},
      {"a.bmp", "-d", "out", "--operation", "resize=0x5"},
      {"a.bmp", "-d", "out", "--operation", "resize=5"},
      {"a.bmp", "-d", "out", "--gamma", "0"},
      {"a.bmp", "-d", "out", "--gamma", "1,5"},
      {"a.bmp", "-d", "out", "--passes", "11"},
      {"a.bmp", "-d", "out", "--layer-range", "101"},
      {"a.bmp", "-d", "out", "--white-level", "hard"},
      {"a.bmp", "-d", "out", "--auto", "yes"},
      {"a.bmp", "-d", "out", "--on-question", "maybe"},
      {"a.bmp", "-d", "out", "--on-background", "never"},
      {"a.bmp", "-d", "out", "--format", "png"},
      {"a.bmp", "-o", "b.bmp", "--format", "jpg"},
      {"a.bmp", "-d", "out", "-j", "0"},
      {"a.bmp", "-d", "out", "--jpeg-quality", "101"},
  };
  for (const auto& arguments : cases) {
    TBatchOptions options;
    const TParseResult result = ParseBatchArguments(arguments, options);
    std::string line;
    // Joins the arguments so a failing case names itself in the output.
    for (const auto& a : arguments) line += a + " ";
    EXPECT_EQ(result.Status, TParseStatus::UsageError) << line;
    EXPECT_FALSE(result.Error.empty()) << line;
  }
}

// Every numeric setting option takes both ends of the setting's limits as
// written in --help (9.99 although the float nearest it is below 9.99) and
// refuses one step beyond.
TEST(BatchOptions, SettingOptionsTakeTheirLimitsAndNoMore) {
  // Visits every setting through a generic lambda; only arithmetic settings whose batch value is a
  // plain number are checked, the rest return at once.
  ForEachSetting([]<typename T>(const TSetting<T>& setting) {
    if constexpr (std::is_arithmetic_v<T>) {
      if (setting.Batch != TBatchValue::Number) return;
      SCOPED_TRACE(setting.BatchOption);
      // Prints floats with two decimals and integers whole, as --help shows limits; a float max of
      // 9.99 is stored just below 9.99 but still prints "9.99", which the parser must accept.
      const auto text = [](long double value) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, std::is_floating_point_v<T> ? "%.2Lf" : "%.0Lf",
                      value);
        return std::string(buffer);
      };
      // One step beyond is 0.01 for floats and 1 for integers.
      const long double step = std::is_floating_point_v<T> ? 0.01L : 1.0L;
      const T min = setting.Limits->Min, max = setting.Limits->Max;
      for (const T limit : {min, max}) {
        TBatchOptions options;
        ASSERT_EQ(Parse({setting.BatchOption, text(limit), "a.bmp", "-d", "o"}, options).Status,
                  TParseStatus::Run);
        TProgramConfiguration config;
        std::string error;
        ASSERT_TRUE(BuildJobConfiguration(options, config, error));
        // setting.Field is a member pointer, so this reads the configuration field that option
        // writes.
        EXPECT_EQ(config.*setting.Field, limit);
      }
      // The out-of-range values are long double so max plus one cannot overflow an integer T
      // before it is printed.
      for (const long double beyond : {min - step, max + step}) {
        TBatchOptions options;
        EXPECT_EQ(Parse({setting.BatchOption, text(beyond), "a.bmp", "-d", "o"}, options).Status,
                  TParseStatus::UsageError)
            << text(beyond);
      }
    }
  });
}

TEST(BatchOptions, HelpNamesEveryOption) {
  TBatchOptions options;
  // --help alone parses to the Help status, with no input or output needed.
  EXPECT_EQ(Parse({"--help"}, options).Status, TParseStatus::Help);
  const std::string help = BatchUsageText();
  // "-o ", "-d " and "-j " carry a trailing space because "-o" alone would already match inside
  // "--overwrite".
  for (const char* option :
       {"--operation", "--white", "--black", "--gray", "--region", "--internal-area",
        "--external-area", "--config", "--auto", "--white-level", "--black-level",
        "--contrast-white", "--contrast-black", "--white-sheet", "--black-paint", "--gamma",
        "--layer-range", "--filter-range", "--passes", "--color", "--color-mode",
        "--background-level", "--jpeg-quality", "--on-question", "--on-background", "--format",
        "-o ", "-d ", "--overwrite", "-j ", "--quiet", "--help", "correct-layer", "replace-color",
        "fill-layer", "transfer-layer", "filter", "rotate270", "resize=WxH", "cut=L,T,R,B"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

// A region's RRGGBB is easily read as its target; the help says it is not,
// and shows the target given with --color.
TEST(BatchOptions, HelpSaysRegionColoursOnlyGroup) {
  const std::string help = BatchUsageText();
  for (const char* text : {"pulled toward the current colour (--color)", "RRGGBB is not a target",
                           "--color C8A080 --region 10,10,30,30:000001"})
    EXPECT_NE(help.find(text), std::string::npos) << text;
  // The older wording must be gone from the help text, not merely joined by the new one.
  EXPECT_EQ(help.find("standing for the collection colour"), std::string::npos);
}

TEST(BatchOptions, OutputNamesAndCollisions) {
  TBatchOptions options;
  ASSERT_EQ(Parse({"x/a.JPG", "y/b.tif", "-d", "out", "--format", "bmp"}, options).Status,
            TParseStatus::Run);
  // The input's directory is dropped and its extension, whatever its case, is replaced by the
  // --format one: x/a.JPG becomes out/a.bmp.
  EXPECT_EQ(OutputPathFor(options, "x/a.JPG"), std::filesystem::path("out/a.bmp"));
  std::vector<TFileTask> tasks;
  std::string error;
  // PlanBatch makes one task per input here.
  EXPECT_TRUE(PlanBatch(options, tasks, error));
  ASSERT_EQ(tasks.size(), 2u);

  TBatchOptions clash;
  ASSERT_EQ(Parse({"x/a.jpg", "y/a.tif", "-d", "out", "--format", "bmp"}, clash).Status,
            TParseStatus::Run);
  tasks.clear();
  // x/a.jpg and y/a.tif both map to out/a.bmp, so planning fails and the error names the clashing
  // output.
  EXPECT_FALSE(PlanBatch(clash, tasks, error));
  EXPECT_NE(error.find("a.bmp"), std::string::npos);

  // A task of a list plans its own part, but refuses a clash in any part.
  TBatchOptions part;
  ASSERT_EQ(Parse({"x/a.jpg", "y/b.tif", "z/c.bmp", "-d", "out", "--shard", "1/2"}, part).Status,
            TParseStatus::Run);
  tasks.clear();
  // With --shard 1/2 only this part's share is planned; of the three inputs it holds y/b.tif
  // alone.
  ASSERT_TRUE(PlanBatch(part, tasks, error));
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].Input, std::filesystem::path("y/b.tif"));
  EXPECT_EQ(tasks[0].Output, std::filesystem::path("out/b.tif"));
  part.Inputs.push_back("w/a.jpg");
  tasks.clear();
  // w/a.jpg and x/a.jpg both map to out/a.jpg, so planning fails even though neither is in the
  // planned part.
  EXPECT_FALSE(PlanBatch(part, tasks, error));
}

}  // namespace
}  // namespace velmora
