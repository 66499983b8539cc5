#!/usr/bin/env bash
# The balance report: plays a grid of autopilot races (skills x levels x seeds), every race in a fresh
# process on a fresh data directory, several processes side by side, and writes docs/balance.md with its
# plots beside it. It reads only what the game writes: each race's JSON line and its events journal.
#
# Usage: tools/balance.sh [--quick | --full] [-j JOBS] [--seeds N] [--levels 1,5,10] [--out FILE.md]
#                         [--report-only]
#   --quick        a few minutes: levels 1 3 5 10 20 30, 8 seeds (the default)
#   --full         levels 1-10, 12, 15, 20, 25, 30, 40, 24 seeds
#   -j JOBS        processes side by side (default: 6, or the cores if fewer)
#   --seeds N      seeds per skill and level
#   --levels LIST  levels as the screen shows them (1 is the first)
#   --report-only  rewrite the report from the last run's races (build/balance/races.jsonl)
# The build is the default preset's (configured and built here if needed).
set -euo pipefail
cd "$(dirname "$0")/.."

mode=quick
jobs=""
seeds=""
levels=""
out=docs/balance.md
report_only=0
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) mode=quick ;;
    --full) mode=full ;;
    -j) jobs="$2"; shift ;;
    -j*) jobs="${1#-j}" ;;
    --seeds) seeds="$2"; shift ;;
    --levels) levels="$2"; shift ;;
    --out) out="$2"; shift ;;
    --report-only) report_only=1 ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    *) echo "error: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
  shift
done

# The distribution's Python, where apt puts matplotlib (a python3 earlier on PATH may be another one).
py=/usr/bin/python3
[ -x "$py" ] || py=python3
if ! "$py" -c 'import matplotlib' 2>/dev/null; then
  echo "Installing python3-matplotlib for the plots"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || { echo "error: python3-matplotlib is missing and sudo is not available" >&2; exit 1; }
    sudo_cmd=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends python3-matplotlib ||
    { "${sudo_cmd[@]}" apt-get update -q && "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends python3-matplotlib; }
fi

if [ "$report_only" -eq 0 ]; then
  bash tools/setup-deps.sh
  cmake --preset default >/dev/null
  cmake --build --preset default --target spirel -j4
fi

if [ -z "$jobs" ]; then
  cores=$(nproc)
  jobs=$(( cores < 6 ? cores : 6 ))
fi

args=(--mode "$mode" --jobs "$jobs" --out "$out" --spirel build/default/app/spirel --work build/balance)
[ -n "$seeds" ] && args+=(--seeds "$seeds")
[ -n "$levels" ] && args+=(--levels "$levels")
[ "$report_only" -eq 1 ] && args+=(--report-only)
exec "$py" tools/balance_report.py "${args[@]}"
