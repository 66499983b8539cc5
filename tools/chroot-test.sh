#!/usr/bin/env bash
# Runs `bash tools/test.sh` as a fresh Debian 12 machine would: builds a clean bookworm chroot with
# debootstrap from the Debian mirror this machine's apt uses, copies a clean clone of the committed HEAD
# in, and runs the tests there on two cores (taskset -c 0,1) with nothing installed by hand.
#
#   bash tools/chroot-test.sh [CHROOT_DIR]     (default /var/tmp/spirel-chroot; needs root)
#
# The chroot is made anew on every run. Its log is CHROOT_DIR.log; the exit code is test.sh's.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
root="${1:-/var/tmp/spirel-chroot}"
log="$root.log"
cores="${SPIREL_CHROOT_CORES:-0,1}"

if [ "$(id -u)" -ne 0 ]; then
  echo "error: tools/chroot-test.sh makes a chroot and mounts /proc in it: run it as root" >&2
  exit 1
fi

# The mirrors this machine's apt already uses for Debian itself (deb822 .sources files or sources.list).
mirror_for() { # $1: a pattern the URI must match; prints the first matching Debian URI
  { grep -hs '^URIs:' /etc/apt/sources.list.d/*.sources || true
    grep -hs '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list | sed 's/^deb/URIs:/' || true
  } | awk '{print $2}' | grep -E "$1" | head -n 1 || true
}
mirror="${SPIREL_DEBIAN_MIRROR:-$(mirror_for '/debian/?$')}"
security="${SPIREL_DEBIAN_SECURITY_MIRROR:-$(mirror_for '/debian-security/?$')}"
if [ -z "$mirror" ]; then
  echo "error: no Debian mirror in /etc/apt: set SPIREL_DEBIAN_MIRROR" >&2
  exit 1
fi

if ! command -v debootstrap >/dev/null 2>&1; then
  DEBIAN_FRONTEND=noninteractive apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends debootstrap
fi

commit="$(git -C "$repo" rev-parse HEAD)"
if ! git -C "$repo" diff --quiet HEAD; then
  echo "note: uncommitted changes are not tested; the chroot gets commit $commit"
fi

started=$(date +%s)
rm -rf "$root"
mkdir -p "$root"
echo "Making a Debian 12 chroot in $root from $mirror (log: $log)"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$log" 2>&1 || {
  tail -n 20 "$log" >&2
  echo "error: debootstrap failed (full log: $log)" >&2
  exit 1
}
{
  echo "deb $mirror bookworm main"
  echo "deb $mirror bookworm-updates main"
  [ -n "$security" ] && echo "deb $security bookworm-security main"
} >"$root/etc/apt/sources.list"
cp /etc/resolv.conf /etc/hosts "$root/etc/"

mkdir -p "$root/work"
git clone -q --no-hardlinks "$repo" "$root/work/spirel"
git -C "$root/work/spirel" checkout -q --detach "$commit"
echo "Cloned $commit; running tools/test.sh on cores $cores"

# Private mounts in a namespace of their own: they go away with it, whatever happens.
status=0
unshare --mount --propagation private bash -euc '
  root="$1"; cores="$2"
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --bind /dev "$root/dev"
  mount -t devpts devpts "$root/dev/pts" -o newinstance,ptmxmode=0666 2>/dev/null || true
  mount -t tmpfs tmpfs "$root/dev/shm"
  mount -t tmpfs tmpfs "$root/tmp"
  exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    taskset -c "$cores" bash -c "cd /work/spirel && bash tools/test.sh"
' chroot-test "$root" "$cores" >>"$log" 2>&1 || status=$?

elapsed=$(($(date +%s) - started))
grep -E "tests passed|tests failed|Sanitizer build|The following tests FAILED|\(Failed\)|\(Timeout\)|\(SEGFAULT\)|Exception" "$log" || true
echo "chroot test of $commit: exit $status after $((elapsed / 60)) min $((elapsed % 60)) s (log: $log)"
exit $status
