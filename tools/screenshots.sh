#!/usr/bin/env bash
# Renders every frame under docs/screenshots offscreen, from seeded runs, so they can be made again.
# A run changes its data dir (level, coins, theme), so each frame starts from a fresh copy of the
# prepared progress. The frame numbers follow the generated tracks: after a change to the track, the
# racers or the autopilot, look at each frame again before keeping it.
#   bash tools/screenshots.sh            # build, then write docs/screenshots/*.png
#   bash tools/screenshots.sh OUT_DIR    # write them elsewhere
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/docs/screenshots}"
spirel="$root/build/default/app/spirel"

(cd "$root" && cmake --preset default >/dev/null && cmake --build --preset default --target spirel)
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Progress every theme-0 frame starts from: a fresh install.
mkdir -p "$work/theme0"
# Theme 1: the level raises the stored theme every 4 races played in one process, so 5 autoplay races
# leave it at theme 1 (and level 3).
"$spirel" --headless --autoplay --races 5 --seed 1 --data-dir "$work/theme1" >"$work/theme1.log" 2>&1 ||
    { cat "$work/theme1.log"; exit 1; }

# shot NAME PROGRESS ARGS...: one frame from a copy of the prepared progress.
shot() {
    local name="$1" progress="$2"
    shift 2
    local dir="$work/run-$name"
    cp -r "$work/$progress" "$dir"
    # The game logs every frame's doings; its log is shown only when it fails.
    "$spirel" --data-dir "$dir" --screenshot "$out/$name.png" "$@" >"$dir.log" 2>&1 || { cat "$dir.log"; exit 1; }
    echo "$out/$name.png"
}

shot spirel-test-staircase theme0 --scene SpirelTest --frame 90
shot main-menu theme0 --seed 1 --frame 120
shot mid-race theme0 --autoplay --seed 7 --frame 1200
shot bonus-walk theme0 --autoplay --seed 7 --frame 1590
shot win-screen theme0 --autoplay --seed 7 --frame 1700

shot main-menu-theme1 theme1 --seed 1 --frame 120
shot mid-race-theme1 theme1 --autoplay --seed 7 --frame 1000
shot bonus-walk-theme1 theme1 --autoplay --seed 7 --frame 1450
shot lose-screen theme1 --autoplay --seed 7 --frame 1490
shot win-screen-theme1 theme1 --autoplay --seed 3 --frame 1355
# The autopilot at skill 0 misjudges a step and the player's Spirel breaks: the countdown to its respawn.
shot respawn-countdown theme1 --autoplay --seed 1 --skill 0 --frame 345
