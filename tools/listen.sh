#!/usr/bin/env bash
# Records the sound of one seeded race and draws it: builds the game, plays a race headless with the
# autopilot and --audio-out, then prints sox's measures of the mix and draws its frequencies over time.
# Usage: bash tools/listen.sh [OUT.wav] [extra spirel arguments]
#   e.g. bash tools/listen.sh /tmp/race.wav --seed 7 --skill 0.5
# Writes OUT.wav, OUT.events.tsv (when each event happened) and OUT.png (its frequencies over time, the first 16 s).
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-/tmp/spirel-race.wav}"
shift || true
bash tools/setup-deps.sh
if ! command -v sox >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then sudo_cmd=(); else sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends sox
fi
cmake --preset default >/dev/null
cmake --build --preset default --target spirel
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
./build/default/app/spirel --headless --autoplay --seed 1 --skill 0 --data-dir "$data" --audio-out "$out" "$@"
sox "$out" -n stat 2>&1 | grep -E "Length|Maximum amplitude|RMS     amplitude"
sox "$out" -n remix 1 trim 0 16 spectrogram -x 1600 -y 513 -z 80 -t "Spirel: one race, seed 1, beginner autopilot" -o "${out%.wav}.png"
echo "Listen to $out; its events are in ${out%.wav}.events.tsv and its frequency picture in ${out%.wav}.png"
