#!/usr/bin/env bash
# Draws the header picture (varnholtrx5500.jpg, 738 x 175), the window icon
# (varnholt.ico) and the menu icons (icons/varnholt-reza-SIZE.png and the scalable
# icons/varnholt-reza.svg, for the hicolor theme) with ImageMagick. Run it again after
# changing the drawing; the generated files are kept in the repository.
set -euo pipefail
cd "$(dirname "$0")"
FONT_BOLD=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
NAVY='#1B2A44'
BLUE='#3D5A80'
LIGHT='#A6CAF0'
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Header: night-blue gradient, a soft light band, the word mark on the left and a
# receipt printer on the right. The top middle stays quiet: the model label sits there.
convert -size 738x175 gradient:"$NAVY"-"$BLUE" \
  \( -size 738x175 xc:none -fill 'rgba(255,255,255,0.06)' \
     -draw "polygon 300,0 470,0 330,175 160,175" \
     -draw "polygon 500,0 540,0 400,175 360,175" \) -composite \
  -fill "$LIGHT" -draw "rectangle 0,171 738,175" \
  -fill white -font "$FONT_BOLD" -pointsize 46 -annotate +34+92 'VARNHOLT' \
  -fill "$LIGHT" -draw "rectangle 36,106 300,108" \
  -fill "$LIGHT" -font "$FONT" -pointsize 19 -annotate +36+136 'Reza Software' \
  -fill 'rgba(166,202,240,0.75)' -font "$FONT" -pointsize 12 -annotate +36+156 'Thermal receipt printers' \
  "$tmp/base.png"

# The printer: a paper strip coming out of a rounded body with a front panel.
convert "$tmp/base.png" \
  -fill 'rgba(0,0,0,0.25)' -draw "roundrectangle 604,92 724,162 12,12" \
  -fill white -draw "rectangle 636,34 692,92" \
  -stroke '#C9D3E0' -strokewidth 2 \
  -draw "line 644,46 684,46" -draw "line 644,54 680,54" -draw "line 644,62 684,62" \
  -draw "line 644,70 670,70" -draw "line 644,78 684,78" \
  -stroke none \
  -fill '#D8DEE8' -draw "roundrectangle 600,86 720,156 12,12" \
  -fill '#EEF2F7' -draw "roundrectangle 600,86 720,108 12,12" \
  -fill '#2B3A52' -draw "rectangle 626,90 702,96" \
  -fill '#9FB0C8' -draw "roundrectangle 612,124 708,146 6,6" \
  -fill "$LIGHT" -draw "circle 694,135 699,135" \
  -fill '#5C7391' -draw "rectangle 620,133 672,137" \
  -quality 92 -strip varnholtrx5500.jpg

# Icon: rounded navy square with a receipt and a V.
convert -size 256x256 xc:none \
  -fill "$NAVY" -draw "roundrectangle 8,8 248,248 44,44" \
  -fill "$BLUE" -draw "roundrectangle 8,128 248,248 44,44" -draw "rectangle 8,128 248,170" \
  -fill white -draw "polygon 78,40 178,40 178,200 166,188 154,200 142,188 128,200 114,188 102,200 90,188 78,200" \
  -fill "$NAVY" -font "$FONT_BOLD" -pointsize 96 -gravity center -annotate +0+8 'V' \
  "$tmp/icon-256.png"
convert "$tmp/icon-256.png" -define icon:auto-resize=256,64,48,32,16 varnholt.ico

# Menu icons: the same drawing at the hicolor theme's sizes, and as SVG with the same
# geometry (the V drawn as a shape, so no font is needed).
mkdir -p icons
for size in 16 24 32 48 64 128 256; do
  convert "$tmp/icon-256.png" -resize "${size}x${size}" -strip "PNG32:icons/varnholt-reza-$size.png"
done
cat >icons/varnholt-reza.svg <<SVG
<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <defs>
    <clipPath id="body"><rect x="8" y="8" width="240" height="240" rx="44" ry="44"/></clipPath>
  </defs>
  <rect x="8" y="8" width="240" height="240" rx="44" ry="44" fill="$NAVY"/>
  <rect x="8" y="128" width="240" height="120" fill="$BLUE" clip-path="url(#body)"/>
  <polygon fill="#FFFFFF" points="78,40 178,40 178,200 166,188 154,200 142,188 128,200 114,188 102,200 90,188 78,200"/>
  <polygon fill="$NAVY" points="92,97 112,97 128,146 144,97 164,97 140,165 116,165"/>
</svg>
SVG
