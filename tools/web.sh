#!/usr/bin/env bash
# The game for a phone's browser: installs what is missing (emscripten, Chromium, node's test driver),
# builds the libraries from Debian's sources into build/web-deps (kept between runs), builds the game
# to WebAssembly in build/web and writes the static site to build/web/site (page, wasm, data; any web
# server can host it).
#   bash tools/web.sh            build the site
#   bash tools/web.sh --serve    build it, then serve it on http://127.0.0.1:8080/ (PORT=... to change)
#   bash tools/web.sh --test     build it, then run the suites under node and the page tests in Chromium
#   bash tools/web.sh --bench    build it, then measure it in Chromium (frame rate mid-race, load time)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
mode=build
case "${1:-}" in
  "") ;;
  --serve) mode=serve ;;
  --test) mode=test ;;
  --bench) mode=bench ;;
  *) echo "usage: bash tools/web.sh [--serve | --test | --bench]" >&2; exit 2 ;;
esac

packages=(emscripten chromium nodejs npm dpkg-dev tcl libfmt-dev libgtest-dev libgmock-dev nlohmann-json3-dev
          libspdlog-dev libcli11-dev libglm-dev libstb-dev fonts-dejavu-core python3 gzip)
missing=()
for p in "${packages[@]}"; do
  # node may come from another package than Debian's nodejs; what counts is that it runs.
  if [ "$p" = nodejs ] && command -v node >/dev/null; then continue; fi
  if [ "$p" = npm ] && command -v npm >/dev/null; then continue; fi
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# emcc at -O1 and above runs node scripts that need Debian's own node modules (acorn), which a node
# from another package does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export WEB_DEPS="$root/build/web-deps"
jobs=${WEB_JOBS:-$(($(nproc) < 4 ? $(nproc) : 4))}
export WEB_JOBS=$jobs

# The page tests drive Debian's Chromium through puppeteer-core, kept in a folder of the project's own.
driver="$root/build/web-driver"
if [ ! -e "$driver/node_modules/puppeteer-core/package.json" ]; then
  mkdir -p "$driver"
  (cd "$driver" && [ -e package.json ] || echo '{"private": true}' > package.json)
  # 24.x: the newest that runs on this machine's node; no browser download (Debian's chromium is used).
  (cd "$driver" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --silent puppeteer-core@24 >/dev/null)
fi

bash tools/web/deps.sh

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake --preset web "${launcher[@]}" >/dev/null
targets=(spirel_page)
[ "$mode" = test ] && targets=(all)
cmake --build --preset web -j "$jobs" --target "${targets[@]}"

site="$root/build/web/site"
rm -rf "$site.new" && mkdir -p "$site.new"
cp build/web/page/spirel.js build/web/page/spirel.wasm build/web/page/spirel.data "$site.new/"
cp tools/web/page/index.html tools/web/page/loader.js tools/web/page/manifest.webmanifest "$site.new/"
# The offline copy is named after this build's files, so a new build replaces it.
build_id=$(cat "$site.new"/spirel.* "$site.new"/*.html "$site.new"/*.js | sha256sum | cut -c1-12)
sed "s/@BUILD@/$build_id/" tools/web/page/sw.js > "$site.new/sw.js"
python3 tools/web/icon.py 192 "$site.new/icon-192.png"
python3 tools/web/icon.py 512 "$site.new/icon-512.png"
rm -rf "$site" && mv "$site.new" "$site"
for f in spirel.wasm spirel.data spirel.js; do
  printf '%-12s %8d KiB, %6d KiB gzipped\n' "$f" $(($(stat -c %s "$site/$f") / 1024)) \
    $(($(gzip -9c "$site/$f" | wc -c) / 1024))
done
echo "Site: $site"

case "$mode" in
  serve)
    port=${PORT:-8080}
    echo "Serving on http://127.0.0.1:$port/ (Ctrl-C stops)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
    ;;
  test)
    exec ctest --preset web
    ;;
  bench)
    exec node tools/web/page-test.mjs "$site" --bench
    ;;
esac
