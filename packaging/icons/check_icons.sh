#!/usr/bin/env bash
# Draws the icons into a scratch folder and compares them with the kept ones.
# Usage: check_icons.sh DRAW_ICONS_BINARY KEPT_FOLDER
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$1" "$scratch"
for size in 32 48 128 192 256 512; do
  if ! cmp -s "$scratch/$size.png" "$2/$size.png"; then
    echo "packaging/icons/$size.png is out of date: run scripts/draw-icons" >&2
    exit 1
  fi
done
