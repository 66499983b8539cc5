#!/usr/bin/env bash
# Renders every frame under docs/screenshots offscreen, from seeded runs, so they can be made again:
# in each of the four colour themes the main menu, a race with walls and gems ahead, a break (the
# respawn countdown), the bonus walk, and the win and lose screens.
# A run changes its data dir (level, coins, theme), so each frame starts from a fresh copy of the
# prepared progress. The frame numbers follow the generated tracks: after a change to the track, the
# racers, the flip timing or the autopilot, look at each frame again before keeping it.
#   bash tools/screenshots.sh            # build, then write docs/screenshots/*.png
#   bash tools/screenshots.sh OUT_DIR    # write them elsewhere
# SPIREL_SCREENSHOT_JOBS (default 3) frames are rendered at once.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/docs/screenshots}"
spirel="$root/build/default/app/spirel"
jobs="${SPIREL_SCREENSHOT_JOBS:-3}"

(cd "$root" && cmake --preset default >/dev/null && cmake --build --preset default --target spirel)
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Progress each frame starts from. The level raises the stored theme every 4 races played in one
# process, so 4N+1 autoplay races leave theme N (of four; 17 races bring theme 0 back, at level 14).
mkdir -p "$work/theme0"
for races in 5 9 13 17; do
    "$spirel" --headless --autoplay --races "$races" --seed 1 --data-dir "$work/after$races" >"$work/after$races.log" 2>&1 ||
        { cat "$work/after$races.log"; exit 1; }
done
ln -s after5 "$work/theme1"
ln -s after9 "$work/theme2"
ln -s after13 "$work/theme3"
ln -s after17 "$work/theme0-later"

# shot NAME PROGRESS ARGS...: one frame from a copy of the prepared progress, in the background.
shot() {
    local name="$1" progress="$2"
    shift 2
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
    (
        local dir="$work/run-$name"
        cp -rL "$work/$progress" "$dir"
        # The game logs every frame's doings; its log is shown only when it fails.
        "$spirel" --data-dir "$dir" --screenshot "$out/$name.png" "$@" >"$dir.log" 2>&1 || { cat "$dir.log"; exit 1; }
        echo "$out/$name.png"
    ) &
}

shot spirel-test-staircase theme0 --scene SpirelTest --frame 90

#    name                     progress      run                                   frame
shot main-menu-theme0         theme0        --seed 1                              --frame 120
shot mid-race-theme0          theme0-later  --autoplay --seed 6                   --frame 560
shot respawn-theme0           theme0-later  --autoplay --seed 6                   --frame 250
shot bonus-walk-theme0        theme0        --autoplay --seed 1                   --frame 708
shot win-screen-theme0        theme0        --autoplay --seed 1                   --frame 888
shot lose-screen-theme0       theme0        --autoplay --seed 2                   --frame 808

shot main-menu-theme1         theme1        --seed 1                              --frame 120
shot mid-race-theme1          theme1        --autoplay --seed 2                   --frame 480
shot respawn-theme1           theme1        --autoplay --seed 6 --skill 0         --frame 338
shot bonus-walk-theme1        theme1        --autoplay --seed 2                   --frame 876
shot win-screen-theme1        theme1        --autoplay --seed 2                   --frame 1056
shot lose-screen-theme1       theme1        --autoplay --seed 1                   --frame 1036

shot main-menu-theme2         theme2        --seed 1                              --frame 120
shot mid-race-theme2          theme2        --autoplay --seed 7                   --frame 552
shot respawn-theme2           theme2        --autoplay --seed 6                   --frame 250
shot bonus-walk-theme2        theme2        --autoplay --seed 7                   --frame 1032
shot win-screen-theme2        theme2        --autoplay --seed 7                   --frame 1212
shot lose-screen-theme2       theme2        --autoplay --seed 4                   --frame 1398

shot main-menu-theme3         theme3        --seed 1                              --frame 120
shot mid-race-theme3          theme3        --autoplay --seed 2                   --frame 619
shot respawn-theme3           theme3        --autoplay --seed 6                   --frame 250
shot bonus-walk-theme3        theme3        --autoplay --seed 2                   --frame 1182
shot win-screen-theme3        theme3        --autoplay --seed 2                   --frame 1362
shot lose-screen-theme3       theme3        --autoplay --seed 4                   --frame 1398

failed=0
while [ "$(jobs -rp | wc -l)" -gt 0 ]; do wait -n || failed=1; done
wait || failed=1
exit "$failed"
