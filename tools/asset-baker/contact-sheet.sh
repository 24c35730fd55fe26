#!/usr/bin/env bash
# Lays the baked art out on one picture for a look by eye: the 52 cards composed
# the way the card template places its pieces (face base, corner ranks and suits,
# the bottom corner turned 180°, the centre symbol), then backs, table
# backgrounds, interface pieces and icons. Needs ImageMagick. Not part of the build.
#   tools/asset-baker/contact-sheet.sh ASSET_DIR OUT.png [STYLE]   (STYLE: Default or Type1)
set -euo pipefail
assets=${1:?asset folder}
out=${2:?output png}
style=${3:-Default}
style_index=00
if [ "$style" = "Type1" ]; then style_index=01; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cards="$assets/CardResources"
parts="$cards/CardComponents/$style"
# Placement on the 193 × 242 card (top-left corners; the bottom corner mirrors the top).
rank_at=+6+6; rank_bottom_at=+139+180
suit_at=+12+64; suit_bottom_at=+145+142
centre_at=+41+66

for suit in Club Diamond Heart Spade; do
  for rank in 01 02 03 04 05 06 07 08 09 10 11 12 13; do
    convert "$cards/BackGrounds/Icons/$style_index.png" \
      "$parts/Ranks/$suit/$rank.png" -geometry $rank_at -composite \
      "$parts/Suits/$suit/01.png" -geometry $suit_at -composite \
      "$parts/Suits/$suit/00.png" -geometry $centre_at -composite \
      \( "$parts/Ranks/$suit/$rank.png" -rotate 180 \) -geometry $rank_bottom_at -composite \
      \( "$parts/Suits/$suit/01.png" -rotate 180 \) -geometry $suit_bottom_at -composite \
      "$work/card-$suit-$rank.png"
  done
done
felt="$assets/Backgrounds/green.png"
backdrop() { convert "$felt" -resize "$1!" "$work/backdrop.png"; }

montage "$work"/card-*.png -background none -tile 13x -geometry +6+6 "$work/cards.png"
montage "$cards"/BackGrounds/BlindCards/*.png "$cards"/BackGrounds/Icons/*.png "$assets"/UI/PileOutline.png \
  -background none -tile x1 -geometry +6+6 "$work/backs.png"
montage "$assets"/Backgrounds/*.png -resize 480x270 -background none -tile x1 -geometry +6+6 "$work/tables.png"
montage "$assets"/UI/*.png -background none -geometry '+8+8' -tile 8x "$work/ui.png"
montage "$assets"/UI/Icons/*.png "$assets"/Icons/*.png -background none -geometry '+8+8' -tile x1 "$work/icons.png"

convert "$work/cards.png" "$work/backs.png" "$work/icons.png" "$work/ui.png" "$work/tables.png" \
  -background none -gravity center -append "$work/all.png"
size=$(identify -format '%wx%h' "$work/all.png")
backdrop "$size"
convert "$work/backdrop.png" "$work/all.png" -composite "$out"
echo "contact sheet: $out ($size)"
