#!/usr/bin/env bash
# Renders every frame under docs/screenshots offscreen, from seeded runs, so they can be made again:
# in each of the four colour themes the main menu, a race with walls and gems ahead, a break (the
# respawn countdown), the bonus walk with its gem bar, the win and lose screens with their reward, and
# the pause and settings screens.
# Each frame is taken a number of frames after a moment of the game (--frame lose+150: 150 frames after
# the lose screen first shows), never at a fixed frame number, so a change to the tracks' length, the
# racers or the autopilot leaves each frame on its moment. A moment that depends on the race (a break,
# a lost race) is tried with a few seeds until one brings it.
# A run changes its data dir (level, coins, theme), so each frame starts from a fresh copy of the
# prepared progress.
#   bash tools/screenshots.sh            # build, then write docs/screenshots/*.png
#   bash tools/screenshots.sh OUT_DIR    # write them elsewhere
# SPIREL_SCREENSHOT_JOBS (default 3) frames are rendered at once.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/docs/screenshots}"
spirel="$root/build/default/app/spirel"
jobs="${SPIREL_SCREENSHOT_JOBS:-3}"
# Seeds a shot tries in turn until its moment comes.
seeds=(1 2 3 4 5 6 7 8)

(cd "$root" && cmake --preset default >/dev/null && cmake --build --preset default --target spirel)
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Progress each frame starts from. The level raises the stored theme every 4 races played in one
# process, so 4N+1 autoplay races leave theme N (of four); 17 bring theme 0 back, at a level whose
# track has walls, puddles and gems on it.
for theme in 0 1 2 3; do
    races=$((theme == 0 ? 17 : 4 * theme + 1))
    "$spirel" --headless --autoplay --races "$races" --seed 1 --data-dir "$work/theme$theme" >"$work/theme$theme.log" 2>&1 ||
        { cat "$work/theme$theme.log"; exit 1; }
done

# shot NAME PROGRESS ARGS...: one frame from a copy of the prepared progress, in the background, with
# each seed in turn until the run reaches its frame.
shot() {
    local name="$1" progress="$2"
    shift 2
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
    (
        for seed in "${seeds[@]}"; do
            local dir="$work/run-$name-$seed"
            cp -r "$work/$progress" "$dir"
            # The game logs every frame's doings; the last run's log is shown only when all fail.
            if "$spirel" --data-dir "$dir" --seed "$seed" --screenshot "$out/$name.png" "$@" >"$dir.log" 2>&1; then
                echo "$out/$name.png (seed $seed)"
                exit 0
            fi
        done
        tail -5 "$dir.log"
        echo "$name: no seed of ${seeds[*]} reached its frame ($*)" >&2
        exit 1
    ) &
}

shot spirel-test-staircase theme0 --scene SpirelTest --frame 90

for theme in 0 1 2 3; do
    #    name                       progress     run                                             frame
    shot main-menu-theme$theme      theme$theme                                                  --frame menu+90
    shot mid-race-theme$theme       theme$theme  --autoplay --skill 1                            --frame race+360
    shot respawn-theme$theme        theme$theme  --autoplay --skill 0                            --frame break+20
    shot bonus-walk-theme$theme     theme$theme  --autoplay --skill 1                            --frame bonus+200
    shot win-screen-theme$theme     theme$theme  --autoplay --skill 1                            --frame win+150
    shot lose-screen-theme$theme    theme$theme  --autoplay --skill 0                            --frame lose+150
    shot pause-theme$theme          theme$theme  --autoplay --pause-at race+300                  --frame pause+30
    shot settings-theme$theme       theme$theme  --settings-at menu+60                           --frame settings+30
done

failed=0
while [ "$(jobs -rp | wc -l)" -gt 0 ]; do wait -n || failed=1; done
wait || failed=1
exit "$failed"
