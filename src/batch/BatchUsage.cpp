#include "batch/BatchOptions.h"

namespace velmora {

std::string BatchUsageText() {
  return R"(Usage: velmora-batch [OPTIONS] INPUT... (-o OUTPUT_FILE | -d OUTPUT_FOLDER)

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
  --auto on|off           automatic white and black points where no reference
                          region is marked
  --white-level LEVEL     correction level for white hues, and
  --black-level LEVEL     for black hues: none, supersoft, soft, mean, deep
  --contrast-white on|off increase contrast, white hues
  --contrast-black on|off increase contrast, black hues
  --white-sheet on|off    reference white becomes neutral
  --black-paint on|off    reference black becomes neutral
  --gamma G               gamma of the correction, 0.01..9.99 (1 means none)
  --layer-range P         widening of the layer's colour ranges, -99..100 %
  --filter-range P        widening of the filter's colour ranges, -99..100 %
  --passes N              filter passes, 1..10
  --color RRGGBB          the current collection colour
  --color-mode color|brightness
                          a collection colour sets the hue only, or the hue
                          and the brightness
  --background-level L    coefficient of background suppression, 0.01..9.99
  --jpeg-quality Q        quality of JPEG results, 1..100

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

Progress: one line per file on standard error (file, operation, time), and a
live bar while standard error is a terminal.

Exit status: 0 when every file succeeded, 1 when some failed (each named with
the program's message), 2 for a usage error.
)";
}

}  // namespace velmora
