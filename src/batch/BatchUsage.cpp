/*
 * Assembles the --help text of velmora-batch. The fixed sections are raw strings. The settings
 * section comes from walking the settings table: each setting with a batch option name has any
 * "{}" in its help replaced by its numeric limits, and is laid out as a name column plus a help
 * column wrapped at word ends. The scheduling section comes from SchedulingUsageText.
 */
#include <cstdio>
#include <type_traits>

#include "batch/BatchOptions.h"
#include "batch/BatchScheduling.h"
#include "control/SettingsTable.h"

namespace velmora {
namespace {

// The help column and wrap width match the hand-aligned raw text in BatchUsageText.
constexpr std::size_t kHelpColumn = 26;
constexpr std::size_t kLineWidth = 78;

template <typename T>
std::string LimitText(T value) {
  char text[32];
  // if constexpr picks the format at compile time: floating-point limits get two decimals (0.5
  // gives "0.50"), integers a whole number. snprintf truncates to the buffer.
  if constexpr (std::is_floating_point_v<T>)
    std::snprintf(text, sizeof text, "%.2Lf", static_cast<long double>(value));
  else
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  return text;
}

// The help with "{}" replaced by the setting's limits.
template <typename T>
std::string SettingHelp(const TSetting<T>& setting) {
  std::string help = setting.BatchHelp;
  const auto mark = help.find("{}");
  // Only the first "{}" is replaced, and only when the setting has limits and an arithmetic type.
  // Example: integer limits 0 and 100 give "0..100". Otherwise the text is returned unchanged,
  // "{}" included.
  if (mark != std::string::npos && setting.Limits) {
    if constexpr (std::is_arithmetic_v<T>)
      help.replace(mark, 2, LimitText(setting.Limits->Min) + ".." + LimitText(setting.Limits->Max));
  }
  return help;
}

// "  --name VALUE" with its help from column 26, on the next line when the
// name is too long, wrapped at word ends.
std::string OptionLines(const std::string& head, const std::string& help) {
  std::string text = "  " + head;
  std::size_t column = text.size();
  // Example: a head of 25 characters ("  " included) still fits, since 25 + 1 is not above 26, and
  // the help starts after one space. A longer head puts the help on the next line.
  if (column + 1 > kHelpColumn) {
    text += "\n";
    column = 0;
  }
  std::size_t start = 0;
  while (start < help.size()) {
    std::size_t end = help.find(' ', start);
    if (end == std::string::npos) end = help.size();
    const std::string word = help.substr(start, end - start);
    // A line wraps only once it is already in the help column, so the first word after the padding
    // never wraps. A word wider than the remaining width still goes alone on a line and runs past
    // 78.
    if (column >= kHelpColumn && column + 1 + word.size() > kLineWidth) {
      text += "\n";
      column = 0;
    }
    // At the start of the help or after a line break, pad out to the help column; otherwise put a
    // single space before the word.
    if (column < kHelpColumn) {
      text.append(kHelpColumn - column, ' ');
      column = kHelpColumn;
    } else {
      text += ' ';
      ++column;
    }
    text += word;
    column += word.size();
    // Two spaces in a row yield an empty word, which is written as one extra space.
    start = end + 1;
  }
  return text + "\n";
}

std::string SettingOptionsHelp() {
  std::string text;
  // A generic lambda, instantiated for each setting type T that ForEachSetting passes.
  ForEachSetting([&]<typename T>(const TSetting<T>& setting) {
    if (setting.BatchOption)
      text += OptionLines(std::string(setting.BatchOption) + " " + setting.BatchValueName,
                          SettingHelp(setting));
  });
  return text;
}

}  // namespace


std::string BatchUsageText() {
  // Three raw strings, with the generated settings lines and the scheduling text between them, so
  // each lands in its own section.
  return std::string(R"(Usage: velmora-batch [OPTIONS] INPUT... (-o OUTPUT_FILE | -d OUTPUT_FOLDER)

Runs the corrections of Velmora on BMP, JPEG and TIFF files (.bmp, .jpg,
.tif), with the same analysis, kernels, readers and writers as the desktop
program. Every picture counts as opened from a file, so Auto applies as there.

Output:
  -o OUTPUT_FILE          the result of the one INPUT; its extension chooses
                          the format
  -d OUTPUT_FOLDER        results keep their input's file name (the folder is
                          created when missing)
  --format bmp|jpg|tif    format of the results with -d (default: the input's)
  --overwrite             replace existing output files (default: such a file
                          fails and stays as it is)
  Results are written to a temporary file and moved into place when complete.

Operation:
  --operation NAME        correct-image (default), correct-layer,
                          replace-color, fill-layer, transfer-layer, filter,
                          gray, rotate90, rotate180, rotate270 (clockwise),
                          resize=WxH (pixels), cut=L,T,R,B

Regions, in picture pixels: left, top, right (exclusive), bottom (exclusive);
a region reaching past the picture is clipped to it:
  --white L,T,R,B         reference white
  --black L,T,R,B         reference black
  --gray L,T,R,B          reference gray
  --region L,T,R,B[:RRGGBB]
                          a colour region; repeatable. Every colour region
                          is pulled toward the current colour (--color), as
                          in the program. RRGGBB is not a target: it only
                          groups regions, and regions with the same RRGGBB
                          are measured together as one (without it, a region
                          joins the group of --color). Example, two patches of
                          one wall measured together and taken toward C8A080:
                            --color C8A080 --region 10,10,30,30:000001
                            --region 50,12,70,32:000001
  --internal-area L,T,R,B an internal area; repeatable
  --external-area L,T,R,B an external area; repeatable

Settings (start: the defaults, or --config; then each option overrides one):
  --config FILE           read a Velmora.cfg as the starting settings
)"
         + SettingOptionsHelp() + R"(  --color RRGGBB          the current collection colour

Answers to the program's questions:
  --on-question yes|no    answer to the warning questions (default no: the
                          file fails with the question's text as the reason)
  --on-background special|usual|cancel
                          answer to the strong colour cast question (default
                          usual; cancel fails the file)

Running:
  -j N                    files processed at once (default: the number of
                          cores); each file runs in a process of its own
  -q, --quiet             no progress lines and no bar; failures are still
                          named
  -h, --help              this text

)" + SchedulingUsageText() + R"(
Progress: one line per file on standard error (file, operation, time), and a
live bar while standard error is a terminal.

Exit status: 0 when every file succeeded (or was skipped), 1 when some failed
(each named with the program's message), 2 for a usage error (nothing was
run), 128 + the signal's number when interrupted (130 Ctrl+C, 143 SIGTERM,
129 SIGHUP): the files not finished are left for a rerun. The running files
stop where they can; a second interruption stops them at once.
)");
}

}  // namespace velmora
