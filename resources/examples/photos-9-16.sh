#!/usr/bin/env bash
# Makes the photographs of examples 9 to 16 from the Debian packages they
# come from (see Pictures.txt): downloads the packages with apt-get,
# scales each photograph to about 640 pixels and adds the colour problem the
# example corrects. Needs apt-get and ImageMagick's convert; writes into the
# folder of this script (and the uncut panorama into tests/examples/data).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
testdata=$here/../../tests/examples/data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
apt-get download lomiri-wallpapers-16.04=20.04.0-2 python3-skimage=0.19.3-8 >/dev/null
for deb in *.deb; do dpkg-deb -x "$deb" root; done
walls=root/usr/share/backgrounds
skimage=root/usr/lib/python3/dist-packages/skimage/data

# The problems: +level squeezes the brightness range (a faded or dark
# picture), a channel multiplied by less than 1 gives the colour cast.
photo() { # output source convert-options...
  local out=$1 src=$2
  shift 2
  convert "$src" -auto-orient -resize "$@" -quality 90 -strip "$here/$out"
}
# 9: faded, with the yellow-orange cast of a lamp.
photo 09-coffee.jpg $skimage/coffee.png 640x +level 14%,82% \
  -channel B -evaluate multiply 0.55 -channel G -evaluate multiply 0.85 +channel
# 10: faded, with a strong incandescent cast (blue nearly gone).
photo 10-dogs.jpg $walls/friends_by_Aitzol_Berasategi.jpg 480x +level 10%,84% \
  -channel B -evaluate multiply 0.45 -channel G -evaluate multiply 0.8 +channel
# 11: as taken; the example lifts out and fills a layer.
photo 11-fig-bowl.jpg $walls/Picture_0B_by_freespace.jpg 640x
# 12: three pictures as taken, to be printed on one sheet: at 200 pixels
# per inch each is about 8 cm wide on paper, so three share a page.
photo 12-brushes.jpg $walls/Picture_1A_by_freespace.jpg 640x -density 200 -units PixelsPerInch
photo 12-sunset.jpg $walls/sunset_by_Aitzol_Berasategi.jpg 640x -density 200 -units PixelsPerInch
photo 12-wine.jpg $walls/Wine_by_Jakkub_Mede.jpg 427x -density 200 -units PixelsPerInch
# 13: a magenta cast (green weakened).
photo 13-mountain-path.jpg $walls/picosdeeuropa_by_Aitzol_Berasategi.jpg 640x \
  -channel G -evaluate multiply 0.72 -channel R -evaluate multiply 0.95 +channel
# 14: dark and squeezed, with a strong yellow-green cast (blue × 0.3).
photo 14-stream.jpg $walls/life_by_Aitzol_Berasategi.jpg 640x +level 4%,60% \
  -channel B -evaluate multiply 0.3 -channel R -evaluate multiply 0.95 +channel
# 15: dull and dark, with a yellow cast.
photo 15-dragonfly.jpg $walls/Dragonfly_by_Bolly.jpg 640x +level 6%,66% \
  -channel B -evaluate multiply 0.7 -channel G -evaluate multiply 0.85 +channel

# 16: three overlapping parts of one photograph, as a hand-held camera turned
# from left to right would take them: 392 x 600 pixels each, taken at
# (0, 0), (284, 8) and (568, 16) of the 960-pixel-wide picture. The steps
# between them are multiples of 12, so the parts fit exactly by dragging at
# any reduced zoom of the panorama dialog up to 1:4.
convert $walls/aitzgorri_by_Aitzol_Berasategi.jpg -resize 960x -strip whole.png
mkdir -p "$testdata"
convert whole.png -quality 92 "$testdata/16-meadow-whole.jpg"
convert whole.png -crop 392x600+0+0 +repage -quality 92 "$here/16-meadow-left.jpg"
convert whole.png -crop 392x600+284+8 +repage -quality 92 "$here/16-meadow-middle.jpg"
convert whole.png -crop 392x600+568+16 +repage -quality 92 "$here/16-meadow-right.jpg"
