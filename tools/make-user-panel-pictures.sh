#!/usr/bin/env bash
# Draws the User panel's pictures into data/gfx/userpanel/ with ImageMagick (Debian package
# imagemagick): the three picture buttons (music.png, textures.png,
# starter.png, 300 x 170) and the panel's background (background.jpg, 1056 x 330).
#
# Everything is drawn from shapes and fixed numbers, so a run gives the same pictures again.
#
# Usage: tools/make-user-panel-pictures.sh
set -euo pipefail

IM=/usr/bin/convert
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/data/gfx/userpanel"
[ -x "$IM" ] || { echo "ImageMagick ($IM) is missing: apt-get install imagemagick" >&2; exit 1; }
mkdir -p "$out"

# The background: night sky over dark hills, calm enough for white text.
"$IM" -size 1056x330 gradient:'#0b1020-#2b2438' \
  -fill '#151a24' -draw "polygon 0,330 0,250 140,205 300,240 470,190 650,235 820,200 1056,245 1056,330" \
  -fill '#0d1118' -draw "polygon 0,330 0,285 210,255 420,282 600,260 800,290 1056,270 1056,330" \
  -fill 'rgba(255,240,210,0.85)' -draw "circle 930,60 930,84" \
  -quality 88 "$out/background.jpg"

# button OUT COLOUR1 COLOUR2 MVG : a framed picture with a gradient and a drawn symbol.
button() {
  "$IM" -size 300x170 gradient:"$2-$3" -fill none -stroke 'rgba(255,255,255,0.5)' -strokewidth 3 \
    -draw "roundrectangle 4,4 295,165 14,14" -stroke none -draw "$4" "$1"
}

# Music: two beamed notes.
button "$out/music.png" '#5a2d82' '#1d1230' \
  "fill #f2e6c9 ellipse 112,118 20,14 0,360 ellipse 192,104 20,14 0,360 \
   rectangle 128,40 136,118 rectangle 208,26 216,104 polygon 128,40 216,26 216,44 128,58"

# Textures: a tilted grid of coloured tiles.
button "$out/textures.png" '#2d6a4f' '#10251b' \
  "fill #c9a227 rectangle 90,40 140,90 fill #a44a3f rectangle 145,40 195,90 \
   fill #3d7ea6 rectangle 90,95 140,145 fill #e8e1cf rectangle 145,95 195,145 \
   fill none stroke #f2e6c9 stroke-width 3 rectangle 85,35 200,150"

# Starter: a sword over a shield.
button "$out/starter.png" '#8b3a1e' '#2a120a' \
  "fill #c8a25a polygon 150,30 205,50 200,110 150,145 100,110 95,50 \
   fill #2a120a polygon 150,45 190,60 186,105 150,130 114,105 110,60 \
   fill #e8e8e8 polygon 146,20 154,20 154,120 150,132 146,120 \
   fill #c8a25a rectangle 130,112 170,118 rectangle 147,118 153,150"
echo "$out"
