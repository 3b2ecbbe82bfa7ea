#!/usr/bin/env bash
# velmora-batch beside libvips and ImageMagick on the same photographs, in
# one run, and the ratios the project holds itself to:
#
#   bench/side-by-side.sh [rounds]      (default 3 rounds; medians printed)
#
# Four photographs of 6000 x 4000 pixels with a colour cast and camera
# metadata (made once from the photographs of Debian's lomiri-wallpapers
# package, kept in build-bench/side-by-side/photos) go through
#   - velmora-batch automatic correction, one job and two jobs (-j 2),
#   - velmora-batch's identity run (a cut of the whole picture),
#   - vips copy in.jpg out.jpg[Q=75], one file after the other,
#   - ImageMagick's convert -auto-level -quality 75, one file after the other,
# all writing JPEG quality 75. CPU seconds are the whole processes' (user +
# system, children included); peak memory is the largest process's.
#
# vips, ImageMagick and exiftool are installed here when missing; the
# program's own setup does not need them. Timings depend on what else the
# machine does: the script prints the load average beside them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-3}
work=$root/build-bench/side-by-side
photos=$work/photos

need=()
command -v vips >/dev/null || need+=(libvips-tools)
[[ -x /usr/bin/convert ]] || need+=(imagemagick)
command -v exiftool >/dev/null || need+=(libimage-exiftool-perl)
[[ -x /usr/bin/time ]] || need+=(time)
if ((${#need[@]})); then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}" >/dev/null
fi
convert=/usr/bin/convert  # ImageMagick's, not a stand-in earlier on the path

"$root/scripts/build.sh" build-bench -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_BENCH=ON \
  -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_GUI=OFF >/dev/null
batch=$root/build-bench/bin/velmora-batch

# The photographs: scaled to fill 6000 x 4000, red and blue weakened (a
# green cast), a little sensor noise, 4:2:2 at quality 92 as a camera
# writes them, and the EXIF block of a camera.
if [[ ! -f $photos/photo4.jpg ]]; then
  mkdir -p "$photos"
  source=$(mktemp -d)
  (cd "$source" && apt-get download lomiri-wallpapers-16.04 >/dev/null &&
    dpkg-deb -x lomiri-wallpapers-16.04_*.deb x)
  i=0
  for name in aitzgorri_by_Aitzol_Berasategi picosdeeuropa_by_Aitzol_Berasategi \
    sunset_by_Aitzol_Berasategi Dragonfly_by_Bolly; do
    i=$((i + 1))
    "$convert" "$source/x/usr/share/backgrounds/$name.jpg" -resize '6000x4000^' \
      -gravity center -extent 6000x4000 -channel R -evaluate multiply 0.85 \
      -channel B -evaluate multiply 0.78 +channel -attenuate 0.4 +noise Gaussian \
      -sampling-factor 2x1 -quality 92 "$photos/photo$i.jpg"
  done
  rm -rf "$source"
  exiftool -q -overwrite_original -Make="Bench Camera" -Model="Model 24" \
    -DateTimeOriginal="2024:05:06 07:08:09" -ExposureTime=1/250 -FNumber=5.6 -ISO=200 \
    -FocalLength=35 -LensModel="35mm F1.8" -Orientation#=1 -XResolution=300 \
    -YResolution=300 -ResolutionUnit=inches "$photos"/photo?.jpg
fi
inputs=("$photos"/photo?.jpg)
out=$work/out
mkdir -p "$out"

# run NAME COMMAND...: appends "elapsed cpu peak-kB" of one run to $work/NAME.
run() {
  local name=$1
  shift
  rm -rf "${out:?}"/*
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" >/dev/null 2>&1
  read -r elapsed user system peak <"$work/time"
  echo "$elapsed $(echo "$user + $system" | bc -l) $peak" >>"$work/$name"
}

names=(correct1 correct2 identity vips magick)
for name in "${names[@]}"; do : >"$work/$name"; done
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for ((round = 1; round <= rounds; round++)); do
  run correct1 "$batch" -q -j 1 --overwrite -d "$out" "${inputs[@]}"
  # shellcheck disable=SC2016 # expanded by the inner shell
  run vips bash -c 'for f in "$@"; do vips copy "$f" "$0/$(basename "$f")[Q=75]"; done' \
    "$out" "${inputs[@]}"
  run correct2 "$batch" -q -j 2 --overwrite -d "$out" "${inputs[@]}"
  run identity "$batch" -q -j 1 --overwrite --operation cut=0,0,6000,4000 -d "$out" "${inputs[@]}"
  # shellcheck disable=SC2016
  run magick bash -c 'for f in "$@"; do /usr/bin/convert "$f" -auto-level -quality 75 \
    "$0/$(basename "$f")"; done' "$out" "${inputs[@]}"
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# median NAME FIELD (1 elapsed, 2 cpu, 3 peak kB)
median() { cut -d' ' -f"$2" "$work/$1" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
ratio() { echo "scale=2; $1 / $2" | bc -l; }

printf '%-34s %9s %9s %9s\n' "4 photographs, 6000 x 4000, JPEG" "wall s" "CPU s" "peak MB"
for name in correct1 correct2 identity vips magick; do
  case $name in
    correct1) label="velmora-batch auto-correct -j 1" ;;
    correct2) label="velmora-batch auto-correct -j 2" ;;
    identity) label="velmora-batch cut (identity) -j 1" ;;
    vips) label="vips copy, one after the other" ;;
    magick) label="convert -auto-level, one by one" ;;
  esac
  printf '%-34s %9s %9s %9d\n' "$label" "$(median $name 1)" "$(median $name 2)" \
    "$(($(median $name 3) / 1024))"
done
picture_kb=$((6000 * 4000 * 3 / 1024))
echo
echo "auto-correct CPU / vips copy CPU:          $(ratio "$(median correct1 2)" "$(median vips 2)")  (at most 1.10)"
echo "auto-correct -j 2 wall / vips copy wall:   $(ratio "$(median correct2 1)" "$(median vips 1)")  (at most 0.90)"
echo "peak memory of a job / one decoded picture: $(ratio "$(median correct1 3)" "$picture_kb")  (at most 2)"
echo "convert -auto-level CPU / auto-correct CPU: $(ratio "$(median magick 2)" "$(median correct1 2)")"
echo "medians of $rounds rounds; load average before: $load_before, after: $load_after"
