#!/usr/bin/env bash
# Draws the six splash pictures data/gfx/s1.jpg .. s6.jpg (482 x 240) and the
# application icon resources/icons/mervalind.png (256 x 256) with ImageMagick
# and the DejaVu fonts (Debian packages imagemagick and fonts-dejavu-core).
#
# Everything is procedural and seeded, so a run gives the same pictures again.
# The lower-left corner (about 200 x 40 px) of every splash stays calm and dark:
# the program writes its progress text there.
#
# Usage: tools/make-splash-pictures.sh [s1 .. s6 | icon ...]   (default: all)
set -euo pipefail

IM=/usr/bin/convert
root="$(cd "$(dirname "$0")/.." && pwd)"
gfx="$root/data/gfx"
icons="$root/resources/icons"
fonts=/usr/share/fonts/truetype/dejavu
SERIF="$fonts/DejaVuSerif.ttf"
SERIF_I="$fonts/DejaVuSerif-Italic.ttf"
SERIF_C="$fonts/DejaVuSerifCondensed.ttf"
SERIF_CI="$fonts/DejaVuSerifCondensed-Italic.ttf"
SERIF_CBI="$fonts/DejaVuSerifCondensed-BoldItalic.ttf"
SANS_XL="$fonts/DejaVuSans-ExtraLight.ttf"
W=482
H=240
QUALITY=88

[ -x "$IM" ] || { echo "ImageMagick ($IM) is missing: apt-get install imagemagick" >&2; exit 1; }
[ -f "$SERIF" ] || { echo "DejaVu fonts are missing: apt-get install fonts-dejavu-core" >&2; exit 1; }

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$gfx" "$icons"

# ---------------------------------------------------------------- helpers ---

# vgrad OUT COLOR@Y ... : vertical gradient through the colour stops (first Y 0, last Y $H).
vgrad() {
  local out=$1 prev_c="" prev_y=0 c y s
  shift
  local args=()
  for s in "$@"; do
    c=${s%@*}; y=${s##*@}
    if [ -n "$prev_c" ] && [ "$y" -gt "$prev_y" ]; then
      args+=( -size "${W}x$((y - prev_y))" "gradient:$prev_c-$c" )
    fi
    prev_c=$c; prev_y=$y
  done
  "$IM" "${args[@]}" -append "$out"
}

# glow OUT COLOR X Y RADIUS STRENGTH : a soft round light on a black canvas (for -compose screen).
glow() {
  local d=$(( 2 * $5 ))
  "$IM" -size "${W}x${H}" xc:black \
    \( -size "${d}x${d}" radial-gradient:white-black -evaluate pow 2 -evaluate multiply "$6" \
       +level-colors "black,$2" \) -geometry "$(printf '%+d%+d' $(( $3 - $5 )) $(( $4 - $5 )))" \
    -compose screen -composite "$1"
}

# stars SEED COUNT YMAX [MINX MAXX] : MVG for a starfield, denser and brighter towards the top.
stars() {
  awk -v seed="$1" -v n="$2" -v ymax="$3" -v x0="${4:-0}" -v x1="${5:-$W}" 'BEGIN {
    srand(seed)
    for (i = 0; i < n; i++) {
      x = x0 + rand() * (x1 - x0); y = rand() * rand() * ymax
      b = rand(); b = b * b * b
      r = 0.35 + b * 1.1; a = 0.25 + 0.75 * b * (1 - 0.6 * y / ymax)
      tint = rand()
      col = tint < 0.2 ? "255,225,190" : (tint < 0.4 ? "205,220,255" : "255,250,240")
      printf "fill rgba(%s,%.2f) circle %.1f,%.1f %.1f,%.1f\n", col, a, x, y, x + r, y
      if (b > 0.7) {
        printf "stroke rgba(%s,%.2f) stroke-width 0.6 line %.1f,%.1f %.1f,%.1f line %.1f,%.1f %.1f,%.1f stroke none\n",
          col, a * 0.55, x - 3.5, y, x + 3.5, y, x, y - 3.5, x, y + 3.5
      }
    }
  }'
}

# ridge SEED BASE AMP ROUGH LEFTLIFT RIGHTLIFT COLOR [PEAKS] : MVG for a mountain ridge polygon
# (midpoint displacement) filled down to the bottom edge; LEFTLIFT/RIGHTLIFT raise the ends and
# PEAKS ("x:height:halfwidth ...") adds pointed summits.
ridge() {
  awk -v seed="$1" -v base="$2" -v amp="$3" -v rough="$4" -v ll="$5" -v rl="$6" -v col="$7" \
      -v peaks="${8:-}" -v W="$W" -v H="$H" 'BEGIN {
    np = split(peaks, pk, " ")
    srand(seed); n = 128
    h[0] = (rand() * 2 - 1) * amp * 0.5; h[n] = (rand() * 2 - 1) * amp * 0.5
    a = amp
    for (step = n; step > 1; step /= 2) {
      half = step / 2
      for (i = half; i < n; i += step) h[i] = (h[i - half] + h[i + half]) / 2 + (rand() * 2 - 1) * a
      a *= rough
    }
    printf "fill %s polygon -2,%d", col, H + 2
    for (i = 0; i <= n; i++) {
      t = i / n; x = t * (W + 4) - 2; e = 0
      for (k = 1; k <= np; k++) {
        split(pk[k], q, ":"); d = 1 - (x - q[1] < 0 ? q[1] - x : x - q[1]) / q[3]
        if (d > 0) e += q[2] * d ^ 1.6
      }
      printf " %.1f,%.1f", x, base - h[i] - ll - (rl - ll) * t - e
    }
    printf " %d,%d\n", W + 2, H + 2
  }'
}

# hill CX CY RX RY COLOR : MVG for a smooth hill (an ellipse reaching below the bottom edge).
hill() { printf 'fill %s ellipse %s,%s %s,%s 0,360\n' "$5" "$1" "$2" "$3" "$4"; }

# castle X GROUND SCALE COLOR LIGHT : MVG for a castle silhouette with lit windows.
castle() {
  awk -v X="$1" -v G="$2" -v s="$3" -v col="$4" -v lit="$5" 'function R(x0, y0, x1, y1) {
      printf "rectangle %.1f,%.1f %.1f,%.1f\n", X + x0 * s, G - y0 * s, X + x1 * s, G - y1 * s }
    function merlons(x0, x1, y,   x) { for (x = x0; x + 3 <= x1 + 0.01; x += 6) R(x, y, x + 3.4, y + 4) }
    function roof(x0, x1, y, h) {
      printf "polygon %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", X + (x0 - 2) * s, G - y * s,
        X + (x0 + x1) / 2 * s, G - (y + h) * s, X + (x1 + 2) * s, G - y * s }
    function win(x, y) {
      printf "fill %s rectangle %.1f,%.1f %.1f,%.1f ellipse %.1f,%.1f %.1f,%.1f 0,360 fill %s\n", lit,
        X + x * s, G - y * s, X + (x + 2) * s, G - (y + 4) * s,
        X + (x + 1) * s, G - (y + 4) * s, 1 * s, 1 * s, col }
    BEGIN {
      printf "fill %s stroke none\n", col
      R(-20, -40, 150, 0)                         # rock the castle stands on
      R(0, 0, 130, 30);   merlons(0, 130, 30)     # curtain wall
      R(-8, 0, 16, 58);   merlons(-8, 16, 58)     # left tower
      R(46, 0, 80, 82);   merlons(46, 80, 82)     # keep
      R(54, 86, 72, 98);  roof(54, 72, 98, 28)    # keep turret and spire
      R(112, 0, 132, 50); roof(112, 132, 50, 24)  # right tower
      R(24, 28, 34, 44);  roof(24, 34, 44, 14)    # small turret
      printf "stroke %s stroke-width %.1f line %.1f,%.1f %.1f,%.1f stroke none\n", col, 0.8 * s,
        X + 63 * s, G - 126 * s, X + 63 * s, G - 138 * s
      printf "polygon %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", X + 63 * s, G - 138 * s, X + 72 * s,
        G - 135 * s, X + 63 * s, G - 132 * s
      win(2, 42); win(58, 60); win(66, 60); win(62, 40); win(121, 34); win(95, 14); win(28, 12)
    }'
}

# tower X GROUND SCALE COLOR LIGHT : MVG for a slender watchtower with a pointed roof.
tower() {
  awk -v X="$1" -v G="$2" -v s="$3" -v col="$4" -v lit="$5" 'BEGIN {
    printf "fill %s stroke none\n", col
    printf "polygon %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", X - 9 * s, G, X - 6 * s, G - 70 * s,
      X + 6 * s, G - 70 * s, X + 9 * s, G
    printf "rectangle %.1f,%.1f %.1f,%.1f\n", X - 9 * s, G - 76 * s, X + 9 * s, G - 70 * s
    printf "polygon %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", X - 11 * s, G - 76 * s, X, G - 104 * s,
      X + 11 * s, G - 76 * s
    printf "stroke %s stroke-width %.1f line %.1f,%.1f %.1f,%.1f stroke none\n", col, 0.7 * s,
      X, G - 104 * s, X, G - 112 * s
    printf "polygon %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", X, G - 112 * s, X + 7 * s, G - 110 * s, X, G - 108 * s
    printf "fill %s rectangle %.1f,%.1f %.1f,%.1f ellipse %.1f,%.1f %.1f,%.1f 0,360\n", lit,
      X - 1.2 * s, G - 60 * s, X + 1.2 * s, G - 55 * s, X, G - 60 * s, 1.2 * s, 1.2 * s
    printf "fill %s rectangle %.1f,%.1f %.1f,%.1f\n", lit, X - 1 * s, G - 36 * s, X + 1 * s, G - 32 * s
  }'
}

# quill X Y SCALE ANGLE VANE SHAFT NIB : MVG for a writing quill whose nib tip is at X,Y; at angle 0
# the feather points straight up and is about 120 * SCALE long.
quill() {
  awk -v X="$1" -v Y="$2" -v s="$3" -v ang="$4" -v vane="$5" -v shaft="$6" -v nib="$7" '
    function cx(t) { return 9 * t * t * t }                    # the shaft bends a little
    function cy(t) { return -20 - 100 * t }
    function wl(t,  w) { w = 30 * t ^ 0.4 * (1 - t) ^ 0.8
      if (t > 0.50 && t < 0.56) w *= 0.55                  # a split in the vane
      return w }
    function wr(t) { return 19 * t ^ 0.4 * (1 - t) ^ 0.85 }
    BEGIN {
      printf "push graphic-context\ntranslate %s,%s\nrotate %s\nscale %s,%s\nstroke none\n", X, Y, ang, s, s
      printf "fill %s\npolygon", vane
      for (i = 0; i <= 40; i++) { t = i / 40; printf " %.2f,%.2f", cx(t) - wl(t), cy(t) - 6 * wl(t) / 17 }
      for (i = 40; i >= 0; i--) { t = i / 40; printf " %.2f,%.2f", cx(t) + wr(t), cy(t) - 3 * wr(t) / 9 }
      printf "\nfill rgba(60,30,10,0.16)\npolygon"
      for (i = 0; i <= 40; i++) { t = i / 40; printf " %.2f,%.2f", cx(t) - wl(t), cy(t) - 6 * wl(t) / 17 }
      for (i = 40; i >= 0; i--) { t = i / 40; printf " %.2f,%.2f", cx(t) - wl(t) * 0.35, cy(t) }
      printf "\nfill none\nstroke rgba(70,40,20,0.22)\nstroke-width 0.45\n"
      for (i = 3; i < 40; i += 3) { t = i / 40
        printf "line %.2f,%.2f %.2f,%.2f\n", cx(t), cy(t), cx(t) - wl(t) * 0.92, cy(t) - 6 * wl(t) / 17 * 0.92
        printf "line %.2f,%.2f %.2f,%.2f\n", cx(t), cy(t), cx(t) + wr(t) * 0.9, cy(t) - 3 * wr(t) / 9 * 0.9 }
      printf "stroke %s\nstroke-width 1.6\nstroke-linecap round\npath '\''M", shaft
      for (i = 0; i <= 20; i++) { t = -0.02 + 1.02 * i / 20; printf " %.2f,%.2f", cx(t), cy(t) }
      printf "'\''\nstroke none\nfill %s\npolygon -2,-20 -0.2,0 0.4,0 2,-20\n", nib
      printf "pop graphic-context\n"
    }'
}

# wave SEED Y AMP COLOR WIDTH : MVG for a wavy stroke across the picture (aurora bands).
wave() {
  awk -v seed="$1" -v Y="$2" -v A="$3" -v col="$4" -v sw="$5" -v W="$W" 'BEGIN {
    srand(seed); p1 = rand() * 6; p2 = rand() * 6; f1 = 1.5 + rand(); f2 = 3 + rand() * 2
    printf "fill none stroke %s stroke-width %s stroke-linecap round path '\''M", col, sw
    for (x = -20; x <= W + 20; x += 6)
      printf " %.1f,%.1f", x, Y + A * sin(p1 + f1 * x / W * 6.283) + A * 0.4 * sin(p2 + f2 * x / W * 6.283)
    printf "'\'' stroke none\n"
  }'
}

# stones SEED X GROUND COLOR : MVG for a ring of standing stones with a trilithon in the middle.
stones() {
  awk -v seed="$1" -v X="$2" -v G="$3" -v col="$4" 'BEGIN {
    srand(seed); printf "fill %s stroke none\n", col
    split("-96:22:0.7 -70:30:0.8 -44:38:0.9 44:40:0.9 72:30:0.8 100:20:0.7 -120:14:0.6 122:13:0.6", st, " ")
    for (k in st) {
      split(st[k], q, ":"); x = X + q[1] * 1.05; h = q[2] * 0.95; w = 10 + 9 * q[3]; l = rand() * 4 - 2
      printf "polygon %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", x - w / 2, G + 2,
        x - w / 2 - 1 + l, G - h * 0.7, x - w / 4 + l, G - h, x + w / 4 + l, G - h - 2 + rand() * 4,
        x + w / 2 + 1 + l, G - h * 0.75, x + w / 2, G + 2
    }
    # trilithon
    printf "polygon %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", X - 27, G + 2, X - 25, G - 50, X - 10, G - 51, X - 9, G + 2
    printf "polygon %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", X + 9, G + 2, X + 10, G - 51, X + 25, G - 50, X + 27, G + 2
    printf "polygon %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f\n", X - 32, G - 49, X - 31, G - 61, X + 31, G - 62, X + 33, G - 49
  }'
}

# embers SEED COUNT X0 X1 : MVG for glowing sparks drifting upwards (denser low down).
embers() {
  awk -v seed="$1" -v n="$2" -v x0="$3" -v x1="$4" -v H="$H" 'BEGIN {
    srand(seed)
    for (i = 0; i < n; i++) {
      x = x0 + rand() * (x1 - x0); y = H * (1 - rand() * rand()); b = rand()
      r = 0.5 + b * b * 1.5; len = rand() < 0.3 ? 2 + b * 5 : 0.3; dx = (rand() - 0.3) * len * 0.6
      g = int(70 + 110 * b); col = sprintf("rgba(255,%d,%d,%.2f)", g, int(20 + 50 * b), 0.45 + 0.55 * b)
      printf "stroke %s stroke-width %.1f stroke-linecap round line %.1f,%.1f %.1f,%.1f stroke none\n",
        col, r * 1.4, x, y, x + dx, y - len
    }
  }'
}

# Elder futhark runes as strokes on a 2 x 4 grid (pairs x,y; "|" separates strokes).
RUNES=(
  "0,0 0,4|0,1.7 1.5,0.6|0,2.8 1.5,1.7"          # fehu
  "0,4 0,0 1.6,1.1 1.6,4"                        # uruz
  "0,0 0,4|0,1 1.3,2 0,3"                        # thurisaz
  "0,0 0,4|0,0 1.4,1.1|0,1.4 1.4,2.5"            # ansuz
  "0,4 0,0 1.4,1 0,2 1.4,4"                      # raido
  "1.3,0.8 0,2 1.3,3.2"                          # kenaz
  "0,0.6 1.6,3.4|1.6,0.6 0,3.4"                  # gebo
  "0,4 0,0 1.3,1 0,2"                            # wunjo
  "0,0 0,4|1.6,0 1.6,4|0,1.3 1.6,2.7"            # hagalaz
  "0.8,0 0.8,4|0.1,1.4 1.5,2.6"                  # naudiz
  "0.8,0 0.8,4"                                  # isa
  "0.8,0 0.8,4|0.8,0 1.6,0.8|0.8,4 0,3.2"        # eihwaz
  "0.8,0 0.8,4|0.8,1.7 0,0.3|0.8,1.7 1.6,0.3"    # algiz
  "1.4,0 0.1,1.6 1.4,2.4 0.1,4"                  # sowilo
  "0.8,0 0.8,4|0,1.2 0.8,0 1.6,1.2"              # tiwaz
  "0,0 0,4|0,0 1.3,1 0,2 1.3,3 0,4"              # berkano
  "0,4 0,0 0.8,1.2 1.6,0 1.6,4"                  # ehwaz
  "0,0 0,4|1.6,0 1.6,4|0,0.2 1.6,1.8|1.6,0.2 0,1.8" # mannaz
  "0,4 0,0 1.4,1.2"                              # laguz
  "0.8,0.9 1.6,2 0.8,3.1 0,2 0.8,0.9"            # ingwaz
  "0,0 0,4|1.8,0 1.8,4|0,0 1.8,4|1.8,0 0,4"      # dagaz
  "0,4 1.6,1.6 0.8,0.3 0,1.6 1.6,4"              # othala
)

# runes SEED X Y SIZE SPACING COUNT COLOR WIDTH [ANGLE_STEP RADIUS] : MVG for a row of runes of
# height SIZE starting at X,Y; with RADIUS the row is bent into an arc around X,Y+RADIUS.
runes() {
  local list
  list="$(printf '%s\n' "${RUNES[@]}")"
  awk -v seed="$1" -v X="$2" -v Y="$3" -v size="$4" -v sp="$5" -v n="$6" -v col="$7" -v sw="$8" \
      -v astep="${9:-0}" -v rad="${10:-0}" -v list="$list" 'BEGIN {
    srand(seed); nr = split(list, rr, "\n"); u = size / 4
    printf "fill none stroke %s stroke-width %.2f stroke-linecap round stroke-linejoin round\n", col, sw
    for (k = 0; k < n; k++) {
      r = rr[1 + int(rand() * nr)]
      if (rad > 0) {
        ang = (k - (n - 1) / 2) * astep * 3.14159265 / 180
        cx = X + rad * sin(ang); cy = Y + rad - rad * cos(ang); ca = cos(ang); sa = sin(ang)
      } else { cx = X + k * sp; cy = Y; ca = 1; sa = 0 }
      ns = split(r, strokes, "|")
      for (j = 1; j <= ns; j++) {
        np = split(strokes[j], pts, " ")
        printf "path '\''M"
        for (p = 1; p <= np; p++) {
          split(pts[p], xy, ","); dx = (xy[1] - 0.8) * u; dy = (xy[2] - 2) * u
          printf " %.1f,%.1f", cx + dx * ca - dy * sa, cy + dx * sa + dy * ca
        }
        printf "'\''\n"
      }
    }
    printf "stroke none\n"
  }'
}

# title BASE OUT : puts "Mervalind" and the subtitle on BASE. Reads the T_* and S_* variables:
#   T_FONT T_SIZE T_KERN T_TOP T_BOTTOM (gradient colours) T_GLOW T_GRAV T_X T_Y
#   S_FONT S_SIZE S_KERN S_COLOR S_TEXT S_GRAV S_X S_Y  (S_ position is like the T_ one)
title() {
  local base=$1 out=$2 pad=24
  "$IM" -background none -font "$T_FONT" -pointsize "$T_SIZE" -kerning "$T_KERN" -fill white \
    label:Mervalind -bordercolor none -border "$pad" "$tmp/t_mask.png"
  local wh
  wh="$("$IM" "$tmp/t_mask.png" -format '%w %h' info:)"
  local tw=${wh% *} th=${wh#* }
  # soft elliptic vignette on the picture first, so the lettering keeps its full brightness
  "$IM" "$base" \( -size "${W}x${W}" radial-gradient:white-black -resize "${W}x${H}!" \
    -evaluate pow 0.5 +level 55%,100% \) -compose multiply -composite "$tmp/t_base.png"
  # gradient filled letters with a thin dark outline and an inner light edge
  "$IM" -size "${tw}x${th}" "gradient:$T_TOP-$T_BOTTOM" -alpha set "$tmp/t_mask.png" -compose dstin -composite \
    "$tmp/t_fill.png"
  "$IM" "$tmp/t_mask.png" -alpha extract -morphology dilate disk:1.2 -blur 0x0.6 \
    \( +clone -fill "#0a0608" -colorize 100 \) +swap -alpha off -compose copyopacity -composite \
    "$tmp/t_outline.png"
  "$IM" "$tmp/t_mask.png" -alpha extract -blur 0x9 -level 0,70% \
    \( +clone -fill "$T_GLOW" -colorize 100 \) +swap -alpha off -compose copyopacity -composite \
    "$tmp/t_glow.png"
  "$IM" "$tmp/t_mask.png" -alpha extract -blur 0x3 -level 0,90% -evaluate multiply "${T_SHADOW:-0.85}" \
    \( +clone -fill black -colorize 100 \) +swap -alpha off -compose copyopacity -composite \
    "$tmp/t_shadow.png"
  "$IM" "$tmp/t_base.png" -gravity "$T_GRAV" \
    "$tmp/t_glow.png" -geometry "+$((T_X - pad))+$((T_Y - pad))" -compose screen -composite \
    "$tmp/t_shadow.png" -geometry "+$((T_X - pad + 2))+$((T_Y - pad + 3))" -compose over -composite \
    "$tmp/t_outline.png" -geometry "+$((T_X - pad))+$((T_Y - pad))" -compose over -composite \
    "$tmp/t_fill.png" -geometry "+$((T_X - pad))+$((T_Y - pad))" -compose over -composite \
    -font "$S_FONT" -pointsize "$S_SIZE" -kerning "$S_KERN" -gravity "$S_GRAV" \
    -fill "rgba(0,0,0,0.75)" -annotate "+$((S_X + 1))+$((S_Y + 1))" "$S_TEXT" \
    -fill "$S_COLOR" -annotate "+$S_X+$S_Y" "$S_TEXT" \
    "$out"
}

# finish IN NAME : writes data/gfx/NAME.jpg
finish() {
  "$IM" "$1" -crop "${W}x${H}+0+0" +repage \
    -strip -interlace none -sampling-factor 4:2:0 -quality "$QUALITY" "$gfx/$2.jpg"
  echo "$gfx/$2.jpg: $("$IM" "$gfx/$2.jpg" -format '%wx%h' info:), $(stat -c %s "$gfx/$2.jpg") bytes"
}

# -------------------------------------------------------------- pictures ---

# s1: dusk over layered mountains
s1() {
  vgrad "$tmp/sky.png" '#0b0a20@0' '#261c4a@60' '#6a3358@115' '#d0744a@160' '#f8c274@200' '#f8c274@240'
  glow "$tmp/sun.png" '#ff9848' 330 150 200 1.3
  "$IM" "$tmp/sky.png" "$tmp/sun.png" -compose screen -composite \
    -draw "$(stars 11 140 100)" \
    -fill '#ffd890' -draw "circle 330,150 330,138" -fill '#fff4d8' -draw "circle 330,150 330,140" \
    -draw "$(ridge 21 178 14 0.55 0 6 '#a45a66' '150:38:70 250:22:50 420:44:80')" \
    -draw "$(ridge 23 196 12 0.55 0 4 '#6e3550' '60:40:90 300:30:60 470:30:50')" \
    -draw "$(ridge 27 214 10 0.5 -4 8 '#3a1c38' '210:34:80 380:20:60')" \
    -draw "$(ridge 31 236 5 0.5 34 12 '#120916' '440:26:90')" \
    "$tmp/s1.png"
  T_FONT=$SERIF_CI T_SIZE=62 T_KERN=2 T_TOP='#fff6dc' T_BOTTOM='#e8a848' T_GLOW='#c86a30'
  T_GRAV=north T_X=0 T_Y=28
  S_FONT=$SERIF_C S_SIZE=13 S_KERN=4 S_COLOR='#f3dcb0' S_TEXT='GOTHIC MODDING WORKBENCH'
  S_GRAV=north S_X=0 S_Y=104
  title "$tmp/s1.png" "$tmp/s1t.png"
  finish "$tmp/s1t.png" s1
}

# s2: a castle on a hill under the moon
s2() {
  vgrad "$tmp/sky.png" '#04060f@0' '#0b1430@90' '#1c2b4f@170' '#2e3f62@240'
  glow "$tmp/moon.png" '#9fb8e8' 418 54 150 0.9
  "$IM" -size "${W}x${H}" xc:black -fill 'rgba(150,170,210,0.55)' \
    -draw "ellipse 390,84 80,4 0,360 ellipse 450,96 60,3 0,360 ellipse 330,112 50,2.5 0,360" \
    -blur 0x5 "$tmp/clouds.png"
  "$IM" "$tmp/sky.png" -draw "$(stars 5 190 170)" \
    "$tmp/moon.png" -compose screen -composite "$tmp/clouds.png" -compose screen -composite \
    -fill '#e9eefc' -draw "circle 418,54 418,36" -fill 'rgba(150,165,200,0.45)' \
    -draw "circle 411,48 411,44 circle 425,62 425,59 circle 424,45 424,43" \
    -draw "$(ridge 41 196 10 0.55 0 0 '#1b2640' '90:30:110 230:14:70')" \
    -draw "$(ridge 43 212 8 0.5 0 -6 '#131b30' '150:16:110')" \
    -draw "$(hill 380 286 200 96 '#0a0f1c')" \
    -draw "$(castle 300 196 0.95 '#0a0f1c' '#ffc45c')" \
    -draw "$(ridge 47 236 4 0.5 38 -4 '#05070d')" \
    "$tmp/s2.png"
  T_FONT=$SERIF T_SIZE=50 T_KERN=5 T_TOP='#ffffff' T_BOTTOM='#bfd0f0' T_GLOW='#3a5a98'
  T_GRAV=northwest T_X=26 T_Y=34
  S_FONT=$SERIF_I S_SIZE=16 S_KERN=1 S_COLOR='#cbd6ee' S_TEXT='Gothic Modding Workbench'
  S_GRAV=northwest S_X=34 S_Y=100
  title "$tmp/s2.png" "$tmp/s2t.png"
  finish "$tmp/s2t.png" s2
}

# s3: a parchment sheet with runes on a dark wooden table, lit by a candle
s3() {
  "$IM" -seed 3 -size 24x240 xc: +noise Random -colorspace gray -resize "${W}x${H}!" -blur 0x1 \
    -auto-level +level-colors '#1b0f09,#3e2415' "$tmp/wood.png"
  "$IM" -seed 5 -size 120x60 plasma:fractal -colorspace gray -resize "${W}x${H}!" -blur 0x2 \
    -auto-level +level-colors '#b78e55,#f0dcaa' "$tmp/parch.png"
  local sheet
  sheet="$(awk -v seed=9 'BEGIN {
    srand(seed); split("34,16 450,10 454,190 38,196", c, " ")
    printf "polygon"
    for (k = 1; k <= 4; k++) {
      split(c[k], a, ","); split(c[k % 4 + 1], b, ",")
      for (i = 0; i < 24; i++) { t = i / 24
        printf " %.1f,%.1f", a[1] + (b[1] - a[1]) * t + (rand() - 0.5) * 3, a[2] + (b[2] - a[2]) * t + (rand() - 0.5) * 3 }
    }
    printf "\n" }')"
  # sheet mask, darkened burnt rim, and the sheet composed on the table with a drop shadow
  "$IM" -size "${W}x${H}" xc:black -fill white -draw "$sheet" "$tmp/mask.png"
  "$IM" "$tmp/mask.png" -blur 0x10 -level 0,80% +level 35%,100% "$tmp/rim.png"
  "$IM" "$tmp/parch.png" "$tmp/rim.png" -compose multiply -composite \
    -fill none -draw "$(runes 13 94 36 16 17 18 'rgba(120,40,20,0.75)' 1.6)" \
    -draw "$(runes 17 94 172 12 17 18 'rgba(120,40,20,0.6)' 1.3)" \
    -fill none -stroke 'rgba(90,50,25,0.5)' -strokewidth 1 \
    -draw "line 70,52 412,52 line 70,156 412,156" -stroke none \
    "$tmp/sheet.png"
  "$IM" "$tmp/mask.png" -blur 0x6 -evaluate multiply 0.8 "$tmp/dropmask.png"
  glow "$tmp/candle.png" '#ff9a40' 470 20 260 0.55
  "$IM" "$tmp/wood.png" \
    \( -size "${W}x${H}" xc:black "$tmp/dropmask.png" -alpha off -compose copyopacity -composite \) \
    -geometry +4+6 -compose over -composite \
    \( "$tmp/sheet.png" "$tmp/mask.png" -alpha off -compose copyopacity -composite \) \
    -geometry +0+0 -compose over -composite \
    "$tmp/candle.png" -compose screen -composite "$tmp/table.png"
  "$IM" -size "${W}x${H}" xc:none -draw "$(quill 288 222 1.3 58 '#fbf3e2' '#c9a878' '#2a1a10')" \
    "$tmp/quill.png"
  "$IM" "$tmp/table.png" \( "$tmp/quill.png" -alpha extract -blur 0x2.5 -evaluate multiply 0.6 \
    -background black -alpha shape \) -geometry +3+5 -compose over -composite \
    "$tmp/quill.png" -geometry +0+0 -compose over -composite "$tmp/s3.png"
  T_FONT=$SERIF_CBI T_SIZE=56 T_KERN=2 T_TOP='#4a2a14' T_BOTTOM='#2a160a' T_GLOW='#000000' T_SHADOW=0.2
  T_GRAV=north T_X=0 T_Y=50
  S_FONT=$SERIF_C S_SIZE=13 S_KERN=4 S_COLOR='#5a3a1e' S_TEXT='GOTHIC MODDING WORKBENCH'
  S_GRAV=north S_X=0 S_Y=126
  title "$tmp/s3.png" "$tmp/s3t.png"
  T_SHADOW=0.85
  finish "$tmp/s3t.png" s3
}

# s4: a stone wall lit by a torch, with carved runes
s4() {
  local blocks
  blocks="$(awk -v seed=44 -v W="$W" -v H="$H" 'BEGIN {
    srand(seed); rh = 26
    for (y = -6; y < H; y += rh) {
      x = -rand() * 50
      while (x < W) {
        w = 44 + rand() * 46; v = 78 + rand() * 44; t = rand() * 10
        printf "fill rgb(%d,%d,%d) roundrectangle %.1f,%.1f %.1f,%.1f 3,3\n", v + t, v + t * 0.4, v - 6, x + 1.5, y + 1.5, x + w - 1.5, y + rh - 1.5
        printf "stroke rgba(255,235,200,0.18) stroke-width 1 line %.1f,%.1f %.1f,%.1f stroke none\n", x + 3, y + 2.5, x + w - 3, y + 2.5
        printf "stroke rgba(0,0,0,0.35) stroke-width 1.2 line %.1f,%.1f %.1f,%.1f stroke none\n", x + 3, y + rh - 2.5, x + w - 3, y + rh - 2.5
        x += w
      }
    }
  }')"
  "$IM" -size "${W}x${H}" xc:'#1c1612' -draw "$blocks" \
    \( -seed 8 -size "${W}x${H}" xc: +noise Random -colorspace gray -blur 0x0.8 -auto-level +level 70%,100% \) \
    -compose multiply -composite "$tmp/wall.png"
  # light: warm torch light, fading into darkness
  glow "$tmp/light.png" '#ffa055' 404 96 320 1.5
  "$IM" "$tmp/light.png" -fill '#1e1a22' -colorize 0 \
    \( -size "${W}x${H}" xc:'#2a2630' \) -compose lighten -composite "$tmp/lightmap.png"
  "$IM" "$tmp/wall.png" "$tmp/lightmap.png" -compose multiply -composite \
    -draw "$(runes 71 150 164 18 19 11 'rgba(255,220,160,0.30)' 2.2)" \
    -draw "$(runes 71 149 163 18 19 11 'rgba(0,0,0,0.65)' 2.0)" \
    "$tmp/lit.png"
  # the torch: iron bracket, wooden handle, flame and its glow
  glow "$tmp/flame_glow.png" '#ff8a2a' 404 66 110 1.0
  "$IM" -size "${W}x${H}" xc:black \
    -fill '#ff6a10' -draw "path 'M 404,30 C 392,52 390,70 396,80 C 400,86 408,86 412,80 C 418,70 414,52 404,30 Z'" \
    -fill '#ffb030' -draw "path 'M 405,44 C 397,60 396,72 400,79 C 403,83 407,83 410,79 C 413,72 411,60 405,44 Z'" \
    -fill '#fff0b0' -draw "path 'M 405,58 C 401,66 400,74 402,79 C 404,82 406,82 408,79 C 409,74 408,66 405,58 Z'" \
    -blur 0x1.2 "$tmp/flame.png"
  "$IM" "$tmp/lit.png" "$tmp/flame_glow.png" -compose screen -composite \
    -fill '#3a2414' -draw "polygon 398,84 410,84 407,132 401,132" \
    -fill '#1a1512' -draw "polygon 393,82 415,82 412,92 396,92" \
    -draw "rectangle 396,104 412,109 polygon 401,109 407,109 406,126 402,126" \
    -draw "roundrectangle 395,120 413,146 3,3" \
    -fill 'rgba(255,170,90,0.55)' -draw "rectangle 393,82 415,83.5 rectangle 396,104 412,105 rectangle 396,120.5 412,122" \
    -fill '#5a4a3c' -draw "circle 399,125 400,125 circle 409,125 410,125 circle 399,141 400,141 circle 409,141 410,141" \
    "$tmp/flame.png" -compose screen -composite \
    \( -size "${W}x${H}" gradient:'rgba(0,0,0,0)-rgba(0,0,0,0.55)' \) -compose over -composite \
    "$tmp/s4.png"
  T_FONT=$SERIF_CBI T_SIZE=58 T_KERN=1 T_TOP='#fff0b8' T_BOTTOM='#c9852e' T_GLOW='#a04a10'
  T_GRAV=northwest T_X=40 T_Y=38
  S_FONT=$SERIF_C S_SIZE=13 S_KERN=4 S_COLOR='#f0d5a0' S_TEXT='GOTHIC MODDING WORKBENCH'
  S_GRAV=northwest S_X=50 S_Y=112
  title "$tmp/s4.png" "$tmp/s4t.png"
  finish "$tmp/s4t.png" s4
}

# s5: a stone circle under the northern lights, with glowing runes
s5() {
  vgrad "$tmp/sky.png" '#020a0d@0' '#06202a@100' '#0e3a40@190' '#185050@240'
  "$IM" -size "${W}x${H}" xc:black \
    -draw "$(wave 3 84 16 'rgba(60,255,170,0.95)' 10)" \
    -draw "$(wave 7 100 12 'rgba(40,200,220,0.6)' 7)" \
    -draw "$(wave 12 60 20 'rgba(120,255,150,0.55)' 7)" \
    -motion-blur 0x40+270 -blur 0x2 \
    \( -seed 4 -size 160x1 xc: +noise Random -colorspace gray -resize "${W}x${H}!" -blur 2x0 \
       -auto-level +level 25%,100% \) -compose multiply -composite -evaluate multiply 1.8 "$tmp/aurora.png"
  "$IM" -size "${W}x${H}" xc:black -draw "$(runes 55 366 116 15 0 11 '#8ffcff' 1.9 7 130)" "$tmp/runes.png"
  "$IM" "$tmp/sky.png" -draw "$(stars 77 200 190)" \
    "$tmp/aurora.png" -compose screen -composite \
    -draw "$(ridge 61 200 8 0.5 0 10 '#0c2226' '70:20:120')" \
    -draw "$(hill 366 300 230 100 '#040b0d')" \
    -draw "$(stones 5 366 204 '#040b0d')" \
    -draw "$(ridge 67 238 4 0.5 36 0 '#020607')" \
    \( "$tmp/runes.png" -blur 0x5 -evaluate multiply 1.8 \) -compose screen -composite \
    "$tmp/runes.png" -compose screen -composite \
    "$tmp/s5.png"
  T_FONT=$SERIF_CI T_SIZE=60 T_KERN=3 T_TOP='#f0fff8' T_BOTTOM='#8fe0d0' T_GLOW='#1f8a80'
  T_GRAV=northwest T_X=22 T_Y=20
  S_FONT=$SANS_XL S_SIZE=14 S_KERN=4 S_COLOR='#e0fff8' S_TEXT='GOTHIC MODDING WORKBENCH'
  S_GRAV=northwest S_X=34 S_Y=94
  title "$tmp/s5.png" "$tmp/s5t.png"
  finish "$tmp/s5t.png" s5
}

# s6: a lone tower on a cliff against a burning sky, with embers in the air
s6() {
  vgrad "$tmp/sky.png" '#0e0305@0' '#2e0a0c@70' '#6e1e10@140' '#c2501e@195' '#f29a3a@240'
  "$IM" -seed 21 -size 160x80 plasma:fractal -colorspace gray -resize "${W}x${H}!" -blur 0x4 -auto-level \
    \( -size "${W}x${H}" gradient:white-black \) -compose multiply -composite \
    -negate +level 35%,100% "$tmp/smoke.png"
  glow "$tmp/fire.png" '#ff7a20' 340 250 200 1.2
  "$IM" -size "${W}x${H}" xc:black -draw "$(embers 33 80 150 "$W")" "$tmp/embers.png"
  "$IM" "$tmp/sky.png" "$tmp/smoke.png" -compose multiply -composite \
    "$tmp/fire.png" -compose screen -composite \
    -draw "$(ridge 81 206 8 0.5 0 6 '#4a140e' '300:22:70 430:16:60')" \
    -draw "$(ridge 83 224 5 0.5 0 0 '#260a08' '380:10:90')" \
    \( "$tmp/embers.png" -blur 0x3 -evaluate multiply 2.2 \) -compose screen -composite \
    "$tmp/embers.png" -compose screen -composite \
    -fill '#0a0405' -draw "path 'M -2,242 L -2,150 C 20,140 60,136 96,140 C 120,143 140,150 150,162 C 162,176 168,198 190,214 C 206,226 230,236 260,242 Z'" \
    -draw "$(tower 82 146 1.05 '#0a0405' '#ffb040')" \
    "$tmp/s6.png"
  T_FONT=$SERIF_CBI T_SIZE=56 T_KERN=2 T_TOP='#fff4c0' T_BOTTOM='#ff9030' T_GLOW='#ff4a10'
  T_GRAV=northeast T_X=26 T_Y=30
  S_FONT=$SERIF_I S_SIZE=16 S_KERN=1 S_COLOR='#ffe0b0' S_TEXT='Gothic Modding Workbench'
  S_GRAV=northeast S_X=32 S_Y=104
  title "$tmp/s6.png" "$tmp/s6t.png"
  finish "$tmp/s6t.png" s6
}

# icon: a quill over a shield with a carved rune, warm colours, transparent background
icon() {
  local S=256 shield="path 'M 46,38 Q 128,56 210,38 L 210,116 C 210,168 176,204 128,232 C 80,204 46,168 46,116 Z'"
  "$IM" -size "${S}x${S}" xc:black -fill white -draw "$shield" "$tmp/i_mask.png"
  # shield face: warm gradient, lit from the top left, with a soft inner bevel
  "$IM" -size "${S}x${S}" gradient:'#c0461e-#5a160c' \
    \( -size "${S}x${S}" radial-gradient:'#ffb060-black' -geometry -60-70 \) -compose screen -composite \
    \( "$tmp/i_mask.png" -morphology erode disk:9 -blur 0x5 -negate -evaluate multiply 0.55 -negate \) \
    -compose multiply -composite "$tmp/i_face.png"
  local rune
  rune="$(awk 'BEGIN { u = 24; X = 114 - 0.8 * u; Y = 128 - 2 * u
    printf "path '\''M %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f'\''\n", X, Y + 4 * u, X, Y,
      X + 0.8 * u, Y + 1.3 * u, X + 1.6 * u, Y, X + 1.6 * u, Y + 4 * u }')"
  "$IM" "$tmp/i_face.png" \
    -fill none -stroke 'rgba(30,6,2,0.7)' -strokewidth 15 -draw "stroke-linejoin round stroke-linecap round translate 2,3 $rune" \
    -stroke '#f6c45c' -strokewidth 11 -draw "stroke-linejoin round stroke-linecap round $rune" \
    -stroke 'rgba(255,246,200,0.8)' -strokewidth 3 -draw "stroke-linejoin round stroke-linecap round translate -2,-2 $rune" \
    -stroke none "$tmp/i_face3.png"
  # gold rim
  "$IM" "$tmp/i_face3.png" -fill none -stroke '#3a1406' -strokewidth 14 -draw "$shield" \
    -stroke '#e0a444' -strokewidth 9 -draw "$shield" \
    -stroke 'rgba(255,240,190,0.75)' -strokewidth 2 -draw "translate -1,-1.5 $shield" -stroke none \
    "$tmp/i_face4.png"
  "$IM" -size "${S}x${S}" xc:black -fill white -stroke white -strokewidth 14 -draw "$shield" "$tmp/i_outer.png"
  "$IM" "$tmp/i_face4.png" "$tmp/i_outer.png" -alpha off -compose copyopacity -composite "$tmp/i_shield.png"
  # the quill, with its own shadow falling on the shield
  "$IM" -size "${S}x${S}" xc:none \
    -draw "$(quill 104 238 1.8 27 '#fff6e2' '#c89a52' '#3a2210')" "$tmp/i_quill.png"
  "$IM" -size "${S}x${S}" xc:none \
    \( "$tmp/i_shield.png" -alpha extract -blur 0x4 -evaluate multiply 0.55 -background black -alpha shape \) \
    -geometry +3+5 -compose over -composite \
    "$tmp/i_shield.png" -geometry +0+0 -compose over -composite \
    \( "$tmp/i_quill.png" -alpha extract -blur 0x3 -evaluate multiply 0.5 -background black -alpha shape \) \
    -geometry +5+7 -compose over -composite \
    "$tmp/i_quill.png" -geometry +0+0 -compose over -composite \
    -strip "PNG32:$icons/mervalind.png"
  echo "$icons/mervalind.png: $("$IM" "$icons/mervalind.png" -format '%wx%h' info:), $(stat -c %s "$icons/mervalind.png") bytes"
}

want() { [ ${#targets[@]} -eq 0 ] && return 0; local t; for t in "${targets[@]}"; do [ "$t" = "$1" ] && return 0; done; return 1; }
targets=("$@")
for p in s1 s2 s3 s4 s5 s6 icon; do
  if want "$p" && declare -F "$p" >/dev/null; then "$p"; fi
done
