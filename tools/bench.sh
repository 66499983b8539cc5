#!/usr/bin/env bash
# Builds the benchmarks in Release and runs every suite under bench/, each pinned to one core where
# taskset exists, then prints each figure beside its budget (tools/bench_report.py).
# Usage: bash tools/bench.sh [--quick] [suite...]   e.g. bash tools/bench.sh RaceFrameBench
#   --quick   shorter runs (a first look, noisier figures)
#   SPIREL_BENCH_CPU=N the core of the single-core suites (1); SPIREL_RENDER_CPUS=LIST the render suite's
# Results stay in build/release/bench-results/<suite>.json (the 48-part race frame in long-track/).
set -euo pipefail
cd "$(dirname "$0")/.."

min_time="--benchmark_min_time=2"
suites=()
for arg in "$@"; do
  case "$arg" in
    --quick) min_time="--benchmark_min_time=0.2" ;;
    -h|--help) sed -n '2,7p' "$0"; exit 0 ;;
    *) suites+=("${arg%.cpp}") ;;
  esac
done
if [ ${#suites[@]} -eq 0 ]; then
  for source in bench/*.cpp; do suites+=("$(basename "$source" .cpp)"); done
fi

bash tools/setup-deps.sh
cmake --preset release >/dev/null
targets=()
for suite in "${suites[@]}"; do targets+=("bench_$suite"); done
cmake --build --preset release --target "${targets[@]}" spirel

out=build/release/bench-results
mkdir -p "$out"
rm -f "$out"/*.json
# One core, the same one every run: the budgets are per core.
pin=()
if command -v taskset >/dev/null; then pin=(taskset -c "${SPIREL_BENCH_CPU:-1}"); fi
# Headless everywhere; the render suite renders offscreen through EGL.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

for suite in "${suites[@]}"; do
  echo "== $suite"
  # The software rasteriser spreads a frame over its own threads, as it would on the player's machine:
  # unpinned, or on the cores SPIREL_RENDER_CPUS names (e.g. 2-5, with LP_NUM_THREADS=4 to match).
  run=("${pin[@]}")
  if [ "$suite" = RenderBench ]; then
    run=()
    if [ -n "${SPIREL_RENDER_CPUS:-}" ] && command -v taskset >/dev/null; then run=(taskset -c "$SPIREL_RENDER_CPUS"); fi
  fi
  # Both sides of the platform-against-Bullet ratio take turns, so a busy machine weighs on both alike.
  more=()
  if [ "$suite" = PhysicsBench ]; then more=(--benchmark_repetitions=5 --benchmark_enable_random_interleaving=true); fi
  if ! "${run[@]}" "build/release/bench/bench_$suite" $min_time "${more[@]}" \
      --benchmark_out="$out/$suite.json" --benchmark_out_format=json 2>"$out/$suite.log"; then
    echo "   $suite failed; its log: $out/$suite.log"
  fi
done

extra=()
# Simulation speed of the autopilot's headless races, when the game offers them: ten races in one
# process from stored level 19 (the longest shipped track).
if build/release/app/spirel --help 2>/dev/null | grep -q -- '--autoplay'; then
  echo "== spirel --headless --autoplay --races 10, stored level 19"
  data=$(mktemp -d)
  build/release/app/spirel --headless --frames 1 --data-dir "$data" >/dev/null 2>&1 || true
  python3 - "$data/prefs.sqlite3" <<'PY' || echo "   could not store level 19 in $data: the races start from level 1"
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("INSERT OR REPLACE INTO prefs (key, kind, value) VALUES ('Level_d_int', 0, 19)")
db.commit()
PY
  "${pin[@]}" build/release/app/spirel --headless --autoplay --races 10 --seed 1 --data-dir "$data" \
    2>/dev/null | grep '"summary"' | tail -1 > "$out/autoplay-summary.jsonl" || true
  rm -rf "$data"
  extra+=(--autoplay-summary "$out/autoplay-summary.jsonl")
fi

# The autopilot's race frame on a track four times the longest shipped one: the same content with a
# level curve of 48 parts, so the frame's growth with the track shows beside the 12-part figure.
if [[ " ${suites[*]} " == *" RaceFrameBench "* ]]; then
  echo "== RaceFrameBench, 48 parts"
  mkdir -p "$out/long-track"
  rm -f "$out/long-track"/*.json
  long=$(mktemp -d)
  cp -r content/. "$long"
  python3 - "$long/scenes/Game.json" <<'PY'
import re, sys
path = sys.argv[1]
text = open(path).read()
text, n = re.subn(r'"_levelProgressionCurve":\s*\[\[.*?\]\]', '"_levelProgressionCurve": [[0, 47, 0, 0], [20, 47, 0, 0]]', text)
if n != 1:
    sys.exit("no level curve in " + path)
open(path, "w").write(text)
PY
  if SPIREL_CONTENT_DIR="$long" "${pin[@]}" build/release/bench/bench_RaceFrameBench $min_time \
      --benchmark_filter='RaceFrameAutoplay' --benchmark_out="$out/long-track/RaceFrameBench.json" --benchmark_out_format=json \
      2>"$out/long-track.log" >/dev/null; then
    extra+=(--long-track "$out/long-track/RaceFrameBench.json")
  else
    echo "   the 48-part run failed; its log: $out/long-track.log"
  fi
  rm -rf "$long"
fi

echo
python3 tools/bench_report.py "$out"/*.json "${extra[@]}"
