#!/usr/bin/env bash
# Makes the example pictures from the photographs of Debian's package
# lomiri-wallpapers-16.04 (see Pictures.txt): each is scaled to 600 pixels
# wide and, where its example needs one, given the colour fault that the
# example corrects. Needs ImageMagick's convert; the results are committed,
# so the build does not run this.
#
#   resources/examples/make-pictures.sh        # fetches the package with apt-get download
#   resources/examples/make-pictures.sh FOLDER # or uses its extracted backgrounds folder
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [[ $# -ge 1 ]]; then
  source=$1
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  (cd "$work" && apt-get download lomiri-wallpapers-16.04 >/dev/null && dpkg-deb -x lomiri-wallpapers-16.04_*.deb x)
  source=$work/x/usr/share/backgrounds
fi

# picture NAME SOURCE [convert operators...]: 600 pixels wide, then the
# operators, saved as a baseline JPEG of quality 90 without metadata.
picture() {
  local name=$1 from=$2
  shift 2
  convert "$source/$from" -auto-orient -strip -resize 600x "$@" \
    -sampling-factor 2x2 -quality 90 "$here/$name"
}

# Example 1: a blue-magenta cast, as from a wrong white balance: red and
# green weakened.
picture Mountains.jpg aitzgorri_by_Aitzol_Berasategi.jpg \
  -channel R -evaluate multiply 0.82 -channel G -evaluate multiply 0.70 +channel

# Example 2: a meadow whose grass has gone yellow-olive: blue weakened,
# red strengthened a little.
picture Meadow.jpg picosdeeuropa_by_Aitzol_Berasategi.jpg \
  -channel B -evaluate multiply 0.72 -channel R -evaluate multiply 1.08 +channel

# Example 3: dandelions in the evening, as they are; the example gives the
# whole picture the hue of one collection colour.
picture Dandelions.jpg seeding_by_Clements_Engelhardt.jpg

# Example 4: a bridge under a sky that came out dull and greenish: the
# whole picture darkened and red weakened.
picture Bridge.jpg Bridge_by_Sander_Klootwijk.jpg \
  -channel R -evaluate multiply 0.62 -channel G -evaluate multiply 0.74 \
  -channel B -evaluate multiply 0.70 +channel

# Example 5: a fig in a bowl on concrete with a green cast; the concrete
# around it fills most of the picture.
picture Fig.jpg Picture_0B_by_freespace.jpg \
  -channel R -evaluate multiply 0.78 -channel B -evaluate multiply 0.84 +channel

# Example 6: a clock on a wall, flat and gray, as from a scan without
# contrast: all levels squeezed into 25% .. 70%.
picture Clock.jpg greentock_by_Peter_Nerlich.jpg +level 25%,70%

# Example 7: a bird under lamps, yellow as under incandescent light: blue
# strongly and green a little weakened.
picture Lamps.jpg free_by_Peter_Nerlich.jpg \
  -channel B -evaluate multiply 0.42 -channel G -evaluate multiply 0.82 +channel

# Example 8: a mountain stream, underexposed and bluish: every channel
# darkened, red most.
picture Stream.jpg life_by_Aitzol_Berasategi.jpg \
  -channel R -evaluate multiply 0.45 -channel G -evaluate multiply 0.58 \
  -channel B -evaluate multiply 0.66 +channel
