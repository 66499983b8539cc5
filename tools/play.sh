#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Extra arguments go to the game,
# e.g. `bash tools/play.sh --headless --frames 600 --seed 1`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target spirel
exec ./build/default/app/spirel "$@"
