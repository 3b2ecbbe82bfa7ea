#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks that the installed
# program has what it needs: the program folder, the commands in bin/ (the
# program finds its folder through the link), the desktop files, and that
# both programs start from there and read and write pictures.
#
# InstallTest.sh BUILD_FOLDER DESKTOP_FILE_VALIDATE
set -euo pipefail
build=$1
validate=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in lib/velmora/velmora lib/velmora/velmora-batch lib/velmora/TIFF.DLL \
    lib/velmora/Qveng.hlp lib/velmora/Collection/Starter.col lib/velmora/INSTALLED \
    share/applications/velmora.desktop share/icons/hicolor/scalable/apps/velmora.svg \
    share/man/man1/velmora.1.gz share/man/man1/velmora-batch.1.gz share/doc/velmora/copyright \
    share/velmora/slurm/velmora-array.sbatch; do
  [[ -s $prefix/$file ]] || fail "$file is missing"
done
[[ -x $prefix/share/velmora/slurm/velmora-array.sbatch ]] || fail "the Slurm script is not executable"
[[ -d $prefix/lib/velmora/Images ]] || fail "lib/velmora/Images is missing"
# Every example the build made, with its pictures and where they come from.
[[ -s $prefix/lib/velmora/Images/Pictures.txt ]] || fail "Images/Pictures.txt is missing"
for example in "$build"/bin/Images/*.shw "$build"/bin/Images/*.jpg; do
  [[ -e $example ]] || fail "the build made no examples"
  cmp -s "$example" "$prefix/lib/velmora/Images/${example##*/}" ||
    fail "Images/${example##*/} is not installed as built"
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/velmora.png
  [[ -s $icon ]] || fail "no ${size}px icon"
  # PNG width and height: big-endian at bytes 16 and 20.
  [[ $(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n') == $(printf '%08x%08x' "$size" "$size") ]] ||
    fail "the ${size}px icon has another size"
done
for command in velmora velmora-batch; do
  [[ -L $prefix/bin/$command ]] || fail "bin/$command is not a link"
  [[ $(readlink -f "$prefix/bin/$command") == $(readlink -f "$prefix/lib/velmora/$command") ]] ||
    fail "bin/$command does not lead to the program folder"
done
# Nothing may lead back into the build folder.
for binary in velmora velmora-batch TIFF.DLL; do
  if readelf -d "$prefix/lib/velmora/$binary" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
    fail "$binary keeps a run path into the build folder"
  fi
done

desktop=$prefix/share/applications/velmora.desktop
"$validate" "$desktop" || fail "the desktop entry does not validate"
grep -qx 'Exec=velmora %F' "$desktop" || fail "the desktop entry does not hand over files"
# Qt chooses the platform (Wayland or X11) from the session.
! grep -q 'QT_QPA_PLATFORM' "$desktop" || fail "the desktop entry forces a platform"
for type in image/bmp image/jpeg image/tiff image/png image/webp image/heic image/heif image/avif; do
  grep -q "^MimeType=.*$type;" "$desktop" || fail "the desktop entry lacks $type"
done
gzip -t "$prefix/share/man/man1/velmora-batch.1.gz"
# The copyright file names every example picture the package installs.
copyright=$prefix/share/doc/velmora/copyright
head -1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in Debian's format"
for picture in "$prefix"/lib/velmora/Images/*.jpg; do
  grep -q "^Files:.*/${picture##*/}\$\|^ .*/${picture##*/}\$" "$copyright" ||
    fail "the copyright file does not name Images/${picture##*/}"
done

# A 2 x 2 24-bit bitmap (rows padded to 4 bytes).
pictures=$scratch/pictures
mkdir -p "$pictures" "$scratch/home"
printf 'BMF\0\0\0\0\0\0\0006\0\0\0(\0\0\0\2\0\0\0\2\0\0\0\1\0\30\0\0\0\0\0\20\0\0\0\23\13\0\0\23\13\0\0\0\0\0\0\0\0\0\0' \
  > "$pictures/photo one.bmp"
printf '\0\0\377\0\377\0\0\0\377\0\0\0\377\377\377\0' >> "$pictures/photo one.bmp"

export HOME=$scratch/home
unset XDG_DATA_HOME
export PATH=$prefix/bin:$PATH

# velmora-batch from PATH writes TIFF through the module in its folder.
velmora-batch -q --operation rotate90 --format tif "$pictures/photo one.bmp" -d "$scratch/out" ||
  fail "velmora-batch failed"
[[ -s "$scratch/out/photo one.tif" ]] || fail "velmora-batch wrote nothing"

# The program starts from bin/ with two pictures, each in its own window.
output=$(cd "$pictures" && QT_QPA_PLATFORM=offscreen timeout 120 velmora --print-windows \
  "photo one.bmp" "$scratch/out/photo one.tif" 2>"$scratch/stderr") ||
  { cat "$scratch/stderr" >&2; fail "velmora did not start"; }
echo "$output"
[[ $(sed -n 1p <<<"$output") == "Velmora 3.72" ]] || fail "no main window"
grep -q '^photo one\.bmp (' <<<"$output" || fail "the bitmap did not open"
grep -q '^photo one\.tif (' <<<"$output" || fail "the TIFF did not open"
[[ $(velmora --version) == "Velmora 3.72" ]] || fail "velmora --version"
[[ $(velmora-batch --version) == "velmora-batch (Velmora) 3.72" ]] || fail "velmora-batch --version"
echo "installed tree is complete"
