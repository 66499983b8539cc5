#!/usr/bin/env bash
# Builds the libraries the web build links, for emscripten, from Debian's own source packages, into
# $WEB_DEPS (a cache folder: each library is built once and kept until its stamp is removed).
# Header-only libraries come from Debian's -dev packages through a private include prefix, so the
# system's own C headers never shadow emscripten's.
set -euo pipefail
: "${WEB_DEPS:?}"
mkdir -p "$WEB_DEPS/src" "$WEB_DEPS/prefix/include" "$WEB_DEPS/prefix/lib"
prefix="$WEB_DEPS/prefix"
jobs="${WEB_JOBS:-4}"

# Debian source packages, fetched once. apt-get source needs a deb-src entry: one is added for the
# fetch and removed afterwards, so the machine's sources stay as they were.
fetch_sources() {
  local wanted=()
  for pkg in "$@"; do
    [ -e "$WEB_DEPS/src/$pkg.dir" ] || wanted+=("$pkg")
  done
  [ ${#wanted[@]} -eq 0 ] && return 0
  local list=/etc/apt/sources.list.d/spirel-web-src.sources
  local sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  # Mirror the machine's own deb entries as deb-src, so the fetch uses the same archive.
  local sources
  sources=$(grep -h -v '^#' /etc/apt/sources.list.d/debian.sources 2>/dev/null | sed 's/^Types: deb$/Types: deb-src/')
  if [ -z "$sources" ]; then
    sources=$'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg'
  fi
  echo "$sources" | "${sudo_cmd[@]}" tee "$list" >/dev/null
  trap '"${sudo_cmd[@]}" rm -f "'"$list"'"' EXIT
  "${sudo_cmd[@]}" apt-get update -q >/dev/null
  for pkg in "${wanted[@]}"; do
    local work="$WEB_DEPS/src/$pkg"
    rm -rf "$work" && mkdir -p "$work"
    # The version of the installed binary package first (its headers match), else each version the
    # archive lists, newest first: a security index can name a version whose files are not there yet.
    local binary=${pkg_binary[$pkg]} version fetched=
    for version in $(dpkg-query -W -f='${source:Version}' "$binary" 2>/dev/null || true) \
                   $(apt-cache showsrc "$pkg" 2>/dev/null | awk '/^Version:/ {print $2}'); do
      rm -rf "$work" && mkdir -p "$work"
      if (cd "$work" && apt-get source -q --download-only "$pkg=$version" >/dev/null 2>&1); then
        fetched=$version
        break
      fi
    done
    [ -n "$fetched" ] && (cd "$work" && dpkg-source -x --no-check ./*.dsc tree >/dev/null) ||
      { echo "error: could not fetch the Debian source of $pkg" >&2; exit 1; }
    echo "$work/tree" > "$WEB_DEPS/src/$pkg.dir"
  done
  "${sudo_cmd[@]}" rm -f "$list"
  trap - EXIT
  "${sudo_cmd[@]}" apt-get update -q >/dev/null
}
declare -A pkg_binary=([libsdl2]=libsdl2-dev [bullet]=libbullet-dev [sqlite3]=libsqlite3-dev [openssl]=libssl-dev)
src_of() { cat "$WEB_DEPS/src/$1.dir"; }

# Compiles a list of C/C++ sources into one static library, $jobs at a time.
build_archive() {
  local name=$1 flags_file=$2
  shift 2
  local objdir="$WEB_DEPS/obj/$name"
  rm -rf "$objdir" && mkdir -p "$objdir"
  printf '%s\n' "$@" | nl -ba -w1 -s' ' | xargs -P "$jobs" -n 2 sh -c '
    case "$1" in *.c) cc=emcc ;; *) cc=em++ ;; esac
    $cc @"'"$flags_file"'" -c "$1" -o "'"$objdir"'/$0.o"'
  rm -f "$prefix/lib/lib$name.a"
  emar rcs "$prefix/lib/lib$name.a" "$objdir"/*.o
}

headers() {
  local inc="$prefix/include"
  for d in nlohmann spdlog fmt CLI glm; do ln -sfn "/usr/include/$d" "$inc/$d"; done
  ln -sfn /usr/include/stb "$inc/stb"
  for f in stb_truetype.h stb_image_write.h stb_image.h; do ln -sfn "/usr/include/stb/$f" "$inc/$f"; done
}

# Debian's libstb holds the implementations of its headers; here they are compiled from those headers.
stb() {
  [ -e "$prefix/lib/libstb.a" ] && return 0
  mkdir -p "$WEB_DEPS/obj"
  printf '%s\n' '#define STB_TRUETYPE_IMPLEMENTATION' '#define STB_IMAGE_WRITE_IMPLEMENTATION' \
    '#define STB_IMAGE_IMPLEMENTATION' '#include <stb_truetype.h>' '#include <stb_image_write.h>' \
    '#include <stb_image.h>' > "$WEB_DEPS/obj/stb.c"
  printf '%s\n' -O2 -I/usr/include/stb -Wno-everything > "$WEB_DEPS/obj/stb.flags"
  build_archive stb "$WEB_DEPS/obj/stb.flags" "$WEB_DEPS/obj/stb.c"
}

sdl2() {
  [ -e "$prefix/lib/libSDL2.a" ] && return 0
  local src; src=$(src_of libsdl2)
  local flags="$WEB_DEPS/obj/sdl2.flags"
  mkdir -p "$WEB_DEPS/obj"
  # SDL's emscripten configuration header stands in for the one its configure step would write.
  mkdir -p "$prefix/include/SDL2"
  cp "$src"/include/*.h "$prefix/include/SDL2/"
  cp "$src/include/SDL_config_emscripten.h" "$prefix/include/SDL2/SDL_config.h"
  printf '%s\n' -O2 -I"$prefix/include/SDL2" -I"$src/src" -DUSING_GENERATED_CONFIG_H -Wno-everything > "$flags"
  local files=()
  local d
  for d in src src/atomic src/audio src/audio/emscripten src/audio/dummy src/audio/disk src/cpuinfo src/events \
           src/file src/filesystem/emscripten src/haptic src/haptic/dummy src/hidapi src/joystick \
           src/joystick/emscripten src/joystick/virtual src/joystick/dummy src/loadso/dlopen src/locale \
           src/locale/emscripten src/misc src/misc/emscripten src/power src/power/emscripten src/render \
           src/render/opengles2 src/render/software src/sensor src/sensor/dummy src/stdlib src/thread \
           src/thread/generic src/timer src/timer/unix src/video src/video/emscripten src/video/dummy \
           src/video/yuv2rgb src/main/dummy; do
    [ -d "$src/$d" ] || continue
    files+=("$src/$d"/*.c)
  done
  build_archive SDL2 "$flags" "${files[@]}"
}

bullet() {
  [ -e "$prefix/lib/libBullet.a" ] && return 0
  local src; src=$(src_of bullet)
  local flags="$WEB_DEPS/obj/bullet.flags"
  mkdir -p "$WEB_DEPS/obj"
  ln -sfn "$src/src" "$prefix/include/bullet"
  printf '%s\n' -O2 -I"$src/src" -Wno-everything > "$flags"
  build_archive Bullet "$flags" "$src/src/btLinearMathAll.cpp" "$src/src/btBulletCollisionAll.cpp" \
    "$src/src/btBulletDynamicsAll.cpp"
}

sqlite() {
  [ -e "$prefix/lib/libsqlite3.a" ] && return 0
  local src; src=$(src_of sqlite3)
  local build="$WEB_DEPS/obj/sqlite-amalgamation"
  mkdir -p "$build"
  if [ ! -e "$build/sqlite3.c" ]; then
    # The amalgamation is made by SQLite's own build (it needs tclsh); it is plain C, built below.
    (cd "$build" && "$src/configure" --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null)
  fi
  cp "$build/sqlite3.h" "$prefix/include/"
  local flags="$WEB_DEPS/obj/sqlite.flags"
  # No threads on the page; the data folder is an in-memory file system mirrored to IndexedDB.
  printf '%s\n' -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -Wno-everything > "$flags"
  build_archive sqlite3 "$flags" "$build/sqlite3.c"
}

md5() {
  [ -e "$prefix/lib/libcrypto_md5.a" ] && return 0
  local src; src=$(src_of openssl)
  # Only the MD5 digest of OpenSSL's libcrypto: its own md5 sources, with the headers its own
  # configure step writes for a generic 32-bit target without assembly.
  (cd "$src" && ./Configure linux-generic32 no-asm no-threads no-shared >/dev/null 2>&1 &&
     make $(ls include/openssl/*.h.in | sed 's/\.in$//') >/dev/null 2>&1) ||
    { echo "error: OpenSSL's configure step failed in $src" >&2; exit 1; }
  mkdir -p "$prefix/include/openssl"
  cp "$src"/include/openssl/*.h "$prefix/include/openssl/"
  local flags="$WEB_DEPS/obj/md5.flags"
  printf '%s\n' -O2 -I"$src/include" -I"$src" -Wno-everything > "$flags"
  build_archive crypto_md5 "$flags" "$src/crypto/md5/md5_dgst.c" "$src/crypto/md5/md5_one.c" "$src/crypto/mem_clr.c"
}

gtest() {
  [ -e "$prefix/lib/libgtest.a" ] && return 0
  local src=/usr/src/googletest
  local flags="$WEB_DEPS/obj/gtest.flags"
  mkdir -p "$WEB_DEPS/obj"
  ln -sfn "$src/googletest/include/gtest" "$prefix/include/gtest"
  ln -sfn "$src/googlemock/include/gmock" "$prefix/include/gmock"
  printf '%s\n' -O2 -I"$src/googletest/include" -I"$src/googletest" -I"$src/googlemock/include" \
    -I"$src/googlemock" -Wno-everything > "$flags"
  build_archive gtest "$flags" "$src/googletest/src/gtest-all.cc" "$src/googlemock/src/gmock-all.cc"
}

fetch_sources libsdl2 bullet sqlite3 openssl
headers
stb
sdl2
bullet
sqlite
md5
gtest
