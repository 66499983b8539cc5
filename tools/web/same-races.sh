#!/usr/bin/env bash
# A seeded headless run of the autopilot must print the same race lines on the desktop build and in the
# web build under node: every random draw goes through the engine's own mappings.
#   same-races.sh DESKTOP_SPIREL WEB_SPIREL_JS CONTENT_DIR
set -euo pipefail
desktop=$1 web=$2 content=$3
if [ ! -x "$desktop" ]; then
  echo "error: no desktop build at $desktop (cmake --preset default && cmake --build --preset default)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/desktop" "$work/web"
for seed in 3 7; do
  "$desktop" --headless --autoplay --races 4 --seed $seed --data-dir "$work/desktop" --content-dir "$content" \
    2>/dev/null | grep '^{"level"' > "$work/desktop.$seed"
  node --no-experimental-fetch "$web" --headless --autoplay --races 4 --seed $seed --data-dir "$work/web" \
    --content-dir "$content" 2>/dev/null | grep '^{"level"' > "$work/web.$seed"
  if [ ! -s "$work/desktop.$seed" ] || ! diff "$work/desktop.$seed" "$work/web.$seed"; then
    echo "seed $seed: the races differ (desktop < > web)"
    exit 1
  fi
  echo "seed $seed: the same $(wc -l < "$work/web.$seed") races on both builds"
  rm -rf "$work/desktop"/* "$work/web"/*
done
