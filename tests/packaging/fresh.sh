#!/usr/bin/env bash
# fresh: "make run" and "make" on a machine that lacks what the build needs.
# In a mount namespace of its own, the files of the Debian packages that
# building needs (tools/install-deps.sh --list build, all but make, which
# runs the test) are hidden behind an overlay of /usr, and dpkg's status
# forgets those packages. There
#   - make run, by a user who cannot install (not root, no sudo), stops with
#     one line that names the missing packages and the command that installs
#     them, before CMake runs;
#   - make, by root, has them installed, with exactly those names, by the
#     installer (KESTREL_INSTALLER: here a stand-in for apt-get that brings
#     the files back), then builds a kestrel that runs; a second make, with
#     nothing missing, installs nothing.
# Needs root, mount namespaces and overlayfs: skipped (77) without them.
#   fresh.sh SOURCE_DIR WORK_DIR
set -u
source_dir="$(realpath "${1:?usage: fresh.sh SOURCE_DIR WORK_DIR}")"
work="$(realpath -m "${2:?}")"

if [ -z "${KESTREL_FRESH_NAMESPACE:-}" ]; then
  if [ "$(id -u)" != 0 ]; then
    echo "SKIP: hiding the build's packages needs root (mounts over /usr)"
    exit 77
  fi
  if ! unshare -m --propagation private true 2>/dev/null; then
    echo "SKIP: no mount namespace can be made here"
    exit 77
  fi
  exec unshare -m --propagation private env KESTREL_FRESH_NAMESPACE=1 bash "$0" "$@"
fi

# shellcheck source=tests/packaging/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
chmod 755 "$tmp"
mapfile -t needed < <("$source_dir/tools/install-deps.sh" --list build)
hidden=()
for p in "${needed[@]}"; do
  [ "$p" = make ] || hidden+=("$p")
done
[ ${#hidden[@]} -ge 3 ] || fail "install-deps.sh --list build gave: ${needed[*]}"
for p in "${hidden[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
    fail "$p is not installed here, so there is nothing to hide (make test installs it)"
done

# The fresh machine: a whiteout in the overlay for every file of the hidden
# packages under /usr (directories stay, empty), and dpkg's status without them.
layer="$tmp/layer"
mkdir -p "$layer"
mount -t tmpfs tmpfs "$layer" || fail "cannot mount a tmpfs"
# What is still mounted goes before the scratch directory does.
unmount() {
  grep -q ' /var/lib/dpkg/status ' /proc/self/mounts && umount -l /var/lib/dpkg/status
  grep -q ' /usr overlay ' /proc/self/mounts && umount -l /usr
  umount -l "$layer"
  rm -rf "$tmp"
}
trap unmount EXIT
mkdir -p "$layer/usr" "$layer/work"
while IFS= read -r path; do
  [ "${path#/}" != "$path" ] || continue
  [ -L "$path" ] || [ -f "$path" ] || continue
  real="$(realpath "$(dirname "$path")")/$(basename "$path")"
  case "$real" in /usr/*) ;; *) continue ;; esac
  mkdir -p "$layer$(dirname "$real")"
  [ -e "$layer$real" ] || mknod "$layer$real" c 0 0 || fail "cannot make a whiteout for $real"
done < <(dpkg -L "${hidden[@]}")
awk -v hide="${hidden[*]}" 'BEGIN { RS = ""; ORS = "\n\n"; n = split(hide, h, " "); for (i = 1; i <= n; i++) gone[h[i]] = 1 }
  { split($0, lines, "\n"); name = lines[1]; sub(/^Package: /, "", name); if (!(name in gone)) print }' \
  /var/lib/dpkg/status >"$layer/status"
if ! mount -t overlay overlay -o "lowerdir=/usr,upperdir=$layer/usr,workdir=$layer/work" /usr 2>"$tmp/mount.log"; then
  echo "SKIP: no overlay of /usr can be mounted here: $(cat "$tmp/mount.log")"
  exit 77
fi
mount --bind "$layer/status" /var/lib/dpkg/status || fail "cannot put the status file in place"
for p in "${hidden[@]}"; do
  ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fail "dpkg still knows $p"
done
for file in /usr/bin/cmake /usr/include/CLI/CLI.hpp /usr/include/toml++/toml.h /usr/include/ncurses.h; do
  [ ! -e "$file" ] || fail "$file is still there"
done

# A user who cannot install: one line, naming the packages and the command
# that installs them; no CMake. make is left its own word that a step failed.
# The user reads a copy of what make runs before the build starts.
mkdir -p "$tmp/tree"
cp -R "$source_dir/Makefile" "$source_dir/tools" "$tmp/tree/"
chmod -R a+rX "$tmp/tree"
setpriv --reuid=65534 --regid=65534 --clear-groups env -i -C "$tmp/tree" PATH=/usr/bin:/bin HOME=/nonexistent \
  make run </dev/null >"$tmp/user.log" 2>&1
status=$?
[ "$status" != 0 ] || fail "make run went on without the build's packages: $(cat "$tmp/user.log")"
said="$(grep -v '^make\(\[[0-9]*\]\)\?: \*\*\* ' "$tmp/user.log")"
want="Missing Debian packages: ${hidden[*]}; install them as root: apt-get install ${hidden[*]}"
[ "$said" = "$want" ] || fail "make run said:
$(cat "$tmp/user.log")
instead of the one line:
$want"
[ ! -e "$tmp/tree/build" ] || fail "make run went on to configure the build"

# Root: the installer gets the missing packages; the stand-in lifts the
# overlay as apt-get would put the files in place, and the build goes on.
cat >"$tmp/installer" <<EOF
#!/bin/sh
printf '%s\n' "\$@" >"$tmp/installed"
umount -l /usr && umount -l /var/lib/dpkg/status
EOF
chmod +x "$tmp/installer"
env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL KESTREL_INSTALLER="$tmp/installer" \
  make -C "$source_dir" BUILD="$work" JOBS=4 </dev/null >"$tmp/root.log" 2>&1 ||
  fail "make failed: $(tail -30 "$tmp/root.log")"
[ -f "$tmp/installed" ] || fail "make did not call the installer: $(head -20 "$tmp/root.log")"
[ "$(cat "$tmp/installed")" = "$(printf '%s\n' "${hidden[@]}")" ] ||
  fail "the installer was given: $(cat "$tmp/installed"), not: ${hidden[*]}"
grep -qxF "Installing missing packages: ${hidden[*]}" "$tmp/root.log" || fail "make did not say what it installs"
[[ "$("$work/kestrel" --version)" == "kestrel "* ]] || fail "the kestrel built does not run"

rm -f "$tmp/installed"
env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL KESTREL_INSTALLER="$tmp/installer" \
  make -C "$source_dir" BUILD="$work" JOBS=4 </dev/null >"$tmp/again.log" 2>&1 || fail "a second make failed"
[ ! -e "$tmp/installed" ] || fail "a second make installed again: $(cat "$tmp/installed")"
echo "fresh: make run names what to install; make installs it and builds"
