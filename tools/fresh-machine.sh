#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a shell command in a clone of the project inside a new minimal Debian system, to prove
# what a new machine needs: nothing but what the command itself installs.
#
# Usage: tools/fresh-machine.sh DIR 'COMMAND' (as root; DIR: a git checkout, cloned at HEAD)
#
# The system is `debootstrap --variant=minbase` of the host's own release from the host's own
# Debian mirror (both read from its apt sources), with git and make added and nothing else. It
# is made once and kept under FRESH_CACHE (default /var/cache/blackjack-fresh); each run gets a
# copy of its own, thrown away afterwards (FRESH_KEEP=1 keeps it; FRESH_REBUILD=1 makes the
# base again, with the release's packages as they are now). The command runs as root in
# a private mount and process namespace: its own /proc, a new /dev/pts instance, a /dev of a
# few device nodes, tmpfs /dev/shm and /tmp; every process and mount of it ends with it. The
# host's local CA certificates and npm settings are copied in, so that apt and npm in there
# trust what the host trusts (an intercepting proxy, a local registry). Downloaded packages are
# kept between runs (FRESH_CACHE/archives), which saves the downloads but no installation.
set -euo pipefail

me=fresh-machine
die() { echo "$me: $*" >&2; exit 1; }
[ $# -eq 2 ] || { echo "usage: $0 DIR 'COMMAND'" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || die "must run as root (debootstrap, chroot and mounts need it)"
src=$(git -C "$1" rev-parse --show-toplevel 2>/dev/null) || die "$1 is not a git checkout"
command=$2
for tool in unshare chroot findmnt; do
  command -v "$tool" >/dev/null || die "$tool is missing (util-linux, coreutils)"
done

# The host's release, and its Debian archive entries: "URI SUITE COMPONENT..." per line, from
# deb822 .sources files and one-line .list files alike.
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$suite" ] || die "cannot tell the host's Debian release (no VERSION_CODENAME in /etc/os-release)"
arch=$(dpkg --print-architecture)
host_entries() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
      {
        types = uris = suites = comps = ""; enabled = "yes"
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^#/ || !match($i, /^[A-Za-z-]+:/)) continue
          key = tolower(substr($i, 1, RLENGTH - 1)); val = substr($i, RLENGTH + 1)
          gsub(/^[ \t]+|[ \t]+$/, "", val)
          if (key == "types") types = val; else if (key == "uris") uris = val
          else if (key == "suites") suites = val; else if (key == "components") comps = val
          else if (key == "enabled") enabled = tolower(val)
        }
        if (enabled == "no" || (" " types " ") !~ / deb /) next
        n = split(uris, u, /[ \t]+/); m = split(suites, s, /[ \t]+/)
        for (a = 1; a <= n; a++) for (b = 1; b <= m; b++) print u[a], s[b], comps
      }' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -nE 's/^[ \t]*deb[ \t]+(\[[^]]*\][ \t]*)?//p' "$f"
  done
}
entries=$(host_entries | awk -v s="$suite" '$2 == s || $2 == s "-updates" || $2 == s "-security"')
mirror=$(awk -v s="$suite" '$2 == s { print $1; exit }' <<<"$entries")
[ -n "$mirror" ] || die "no Debian mirror for $suite in the host's apt sources"

cache=${FRESH_CACHE:-/var/cache/blackjack-fresh}
base=$cache/$suite-$arch
mkdir -p "$cache/archives"
exec 9>"$cache/lock"

# Runs COMMAND (a bash script) as root in the system at ROOT, in namespaces of its own. The
# first process there is init of its PID namespace: when it ends, the kernel ends all the
# others, and with the last of them the mount namespace and all it mounted. It ends too when
# unshare is killed, which a signal to this script does (Ctrl-C after a grace for the command
# to end by itself: it has the same Ctrl-C from the terminal).
inner=
signalled=
on_signal() {
  signalled=$1
  [ -n "$inner" ] || exit "$signalled"
  (sleep "$2"; kill -KILL "$inner" 2>/dev/null) &
}
trap 'on_signal 130 3' INT
trap 'on_signal 143 0' TERM HUP
enter() {
  local status
  enter_namespaces "$@" 0<&0 &
  inner=$!
  while :; do
    status=0
    wait "$inner" || status=$?
    kill -0 "$inner" 2>/dev/null || break
  done
  inner=
  [ -z "$signalled" ] || exit "$signalled"
  return "$status"
}
enter_namespaces() {
  trap - INT QUIT  # as a job in the background it might have them ignored, and pass that on
  local root=$1 script=$2
  # (A link there would point into the host.)
  rm -f "$root/etc/resolv.conf"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  local env=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
  local name
  # What a job on a new machine would have: CI's flag, the parallelism asked for, the
  # terminal, and the host's way out to the network.
  for name in CI JOBS TERM http_proxy https_proxy no_proxy HTTP_PROXY HTTPS_PROXY NO_PROXY; do
    [ -n "${!name:-}" ] && env+=("$name=${!name}")
  done
  exec unshare --mount --pid --fork --kill-child --propagation private bash -euc '
    r=$1; shift
    mount -t proc -o nosuid,nodev,noexec proc "$r/proc"
    mount -t sysfs -o ro,nosuid,nodev,noexec sysfs "$r/sys" 2>/dev/null || mount --rbind /sys "$r/sys"
    mount -t tmpfs -o nosuid,mode=0755,size=64k tmpfs "$r/dev"
    for n in null zero full random urandom tty; do
      touch "$r/dev/$n"; mount --bind "/dev/$n" "$r/dev/$n"
    done
    mkdir "$r/dev/pts" "$r/dev/shm"
    mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid=5 devpts "$r/dev/pts"
    ln -s pts/ptmx "$r/dev/ptmx"
    ln -s /proc/self/fd "$r/dev/fd"
    ln -s /proc/self/fd/0 "$r/dev/stdin"; ln -s /proc/self/fd/1 "$r/dev/stdout"
    ln -s /proc/self/fd/2 "$r/dev/stderr"
    mount -t tmpfs -o nosuid,nodev,mode=1777 tmpfs "$r/dev/shm"
    mount -t tmpfs -o nosuid,nodev,mode=1777 tmpfs "$r/tmp"
    exec chroot "$r" /usr/bin/env -i "$@"
  ' _ "$root" "${env[@]}" bash -c "$script"
}

# The host's trust: local CA certificates (taken in by ca-certificates when a package brings
# it) and npm's global and user settings, where the user's hold a registry or a CA.
copy_trust() {
  local root=$1 f
  if [ -d /usr/local/share/ca-certificates ]; then
    mkdir -p "$root/usr/local/share/ca-certificates"
    cp -a /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
    # Already installed ca-certificates (a base made before) takes them in now.
    if [ -x "$root/usr/sbin/update-ca-certificates" ]; then
      chroot "$root" update-ca-certificates >/dev/null 2>&1 || true
    fi
  fi
  local npmrcs=(/etc/npmrc)
  if command -v npm >/dev/null 2>&1; then
    npmrcs+=("$(npm config get globalconfig 2>/dev/null || true)")
  fi
  for f in "${npmrcs[@]}"; do
    [[ $f == /* && -f $f ]] || continue
    mkdir -p "$root$(dirname "$f")"
    rm -f "$root$f"
    cp "$f" "$root$f"
  done
  if [ -f "${HOME:-/root}/.npmrc" ] && grep -qE '^[[:space:]]*([^=]*:)?(registry|cafile|ca|strict-ssl|proxy|https-proxy)[[:space:]]*=' "${HOME:-/root}/.npmrc"; then
    cp "${HOME:-/root}/.npmrc" "$root/root/.npmrc"
  fi
}

# The base: made once per release and mirror, under a lock so that two runs make it once.
flock 9
if [ -n "${FRESH_REBUILD:-}" ] || [ ! -f "$base/.made" ] ||
  [ "$(cat "$base/.made")" != "$mirror $suite" ]; then
  if ! command -v debootstrap >/dev/null; then
    echo "$me: installing debootstrap on the host"
    { DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap ||
      { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap; }
    } >/dev/null 2>&1 ||
      die "debootstrap is missing and could not be installed (apt-get install debootstrap)"
  fi
  echo "$me: making a minimal $suite system from $mirror (once; kept in $base)"
  start=$SECONDS
  rm -rf --one-file-system "$base.new"
  log=$cache/debootstrap.log
  debootstrap --variant=minbase --arch="$arch" "$suite" "$base.new" "$mirror" >"$log" 2>&1 ||
    die "debootstrap of $suite from $mirror failed; see $log"
  # The host's archive entries, so that the release's updates and security fixes come too.
  awk '{ printf "deb %s", $1; for (i = 2; i <= NF; i++) printf " %s", $i; print "" }' \
    <<<"$entries" >"$base.new/etc/apt/sources.list"
  copy_trust "$base.new"
  enter "$base.new" 'set -e; export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends git make >/dev/null
    apt-get clean' >>"$log" 2>&1 || die "installing git and make in the new system failed; see $log"
  echo "$mirror $suite" >"$base.new/.made"
  rm -rf --one-file-system "$base"
  mv "$base.new" "$base"
  echo "$me: base made in $((SECONDS - start)) s"
fi
exec 9>&-

# A copy of the base for this run, the project cloned into it at HEAD.
run=$(mktemp -d "$cache/run.XXXXXX")
cleanup() {
  local left
  # Nothing of the run's namespace shows on the host; should a mount have got out, it goes.
  left=$(findmnt -rn -o TARGET | awk -v r="$run" 'index($0, r) == 1' | sort -r)
  if [ -n "$left" ]; then
    echo "$me: unmounting what was left under $run" >&2
    while read -r m; do umount -l "$m" || true; done <<<"$left"
  fi
  if [ -z "${FRESH_KEEP:-}" ]; then
    rm -rf --one-file-system "$run"
  else
    echo "$me: kept $run"
  fi
}
trap cleanup EXIT
cp -a "$base/." "$run/"
rm -f "$run/.made"
copy_trust "$run"
git clone -q "$src" "$run/root/project"
# Downloads of runs before, as hard links: apt takes those that match its index.
find "$cache/archives" -maxdepth 1 -name '*.deb' -exec cp -l -t "$run/var/cache/apt/archives/" {} +

status=0
enter "$run" "cd /root/project && $command" || status=$?

find "$run/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -links 1 \
  -exec cp -l -t "$cache/archives/" {} + 2>/dev/null || true
exit "$status"
