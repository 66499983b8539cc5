#!/usr/bin/env bash
# Plays the game in its real window on a virtual X display, for machines without a screen: saves a frame
# every few seconds to look at afterwards and, with --mouse, clicks PLAY and drags the step as a player
# would, pressing the end screen's button when a race is over. Frames need ImageMagick's `import`; without
# it the game still plays. Arguments after -- go to the game, e.g.
#   bash tools/play-xvfb.sh --mouse --seconds 40 --shots /tmp/spirel-xvfb -- --seed 3
set -euo pipefail

seconds=30
shots=/tmp/spirel-xvfb
mouse=0
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --shots) shots="$2"; shift 2 ;;
    --mouse) mouse=1; shift ;;
    --inside) shift; break ;;
    --) shift; break ;;
    *) echo "error: unknown option '$1' (use --seconds N, --shots DIR, --mouse, then -- and game arguments)" >&2
       exit 2 ;;
  esac
done

if [ "${SPIREL_XVFB_INSIDE:-}" != 1 ]; then
  self="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
  cd "$(dirname "$self")/.."
  bash tools/setup-deps.sh
  cmake --preset default >/dev/null
  cmake --build --preset default --target spirel
  mkdir -p "$shots"
  export SPIREL_XVFB_INSIDE=1 SPIREL_XVFB_SECONDS="$seconds" SPIREL_XVFB_SHOTS="$shots" SPIREL_XVFB_MOUSE="$mouse"
  exec xvfb-run -a -s "-screen 0 540x960x24 -nolisten tcp" "$self" --inside "$@"
fi

# On the virtual display from here on.
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SPIREL_PROBE_HOST="${SPIREL_PROBE_HOST:-127.0.0.1}"
./build/default/app/spirel "$@" &
game=$!
trap 'kill -TERM "$game" 2>/dev/null || true' EXIT

window=""
for _ in $(seq 1 100); do
  window=$(xdotool search --onlyvisible --pid "$game" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  kill -0 "$game" 2>/dev/null || break
  sleep 0.2
done
if [ -z "$window" ]; then
  echo "error: the game showed no window on $DISPLAY" >&2
  wait "$game" || true
  exit 1
fi

# PLAY, next and restart share one spot: bottom-centre, 460 of 1920 reference units up.
eval "$(xdotool getwindowgeometry --shell "$window")"
scale=$(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN { s = w / 1080; if (h / 1920 < s) s = h / 1920; print s }')
button_y=$(awk -v h="$HEIGHT" -v s="$scale" 'BEGIN { printf "%d", h - 460 * s }')
x=$((WIDTH / 2))
drag_y=$((HEIGHT * 6 / 10))

end=$((SECONDS + SPIREL_XVFB_SECONDS))
shot=0
while [ "$SECONDS" -lt "$end" ] && kill -0 "$game" 2>/dev/null; do
  if command -v import >/dev/null 2>&1; then
    shot=$((shot + 1))
    import -window root "$(printf '%s/frame-%03d.png' "$SPIREL_XVFB_SHOTS" "$shot")" || true
  fi
  if [ "$SPIREL_XVFB_MOUSE" = 1 ]; then
    # A click on the button (harmless mid-race), then one held stroke up and down.
    xdotool mousemove --window "$window" "$x" "$button_y" click 1 sleep 0.3 \
      mousemove --window "$window" "$x" "$drag_y" mousedown 1 sleep 0.2 \
      mousemove --window "$window" "$x" $((drag_y - 120)) sleep 0.3 \
      mousemove --window "$window" "$x" $((drag_y + 120)) sleep 0.3 mouseup 1 || true
  fi
  sleep 1
done

kill -TERM "$game" 2>/dev/null || true
status=0
wait "$game" || status=$?
trap - EXIT
echo "Frames saved to $SPIREL_XVFB_SHOTS ($shot)"
exit "$status"
