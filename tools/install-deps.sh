#!/usr/bin/env bash
# Installs the Debian packages that Kestrel needs, only those that are
# missing:
#   install-deps.sh build     what building it needs (make, make run, make install)
#   install-deps.sh package   that, and what make package needs
#   install-deps.sh [all]     everything: testing, benchmarks, fuzzing too (make test)
#   install-deps.sh --list SET   the packages of SET, one a line
# As root it runs apt-get; otherwise sudo apt-get, where sudo can ask or
# needs no password. Where it cannot install them it says, on one line,
# which are missing and the command that installs them, and fails.
# KESTREL_INSTALLER, when set, is the command that installs them instead
# (the missing packages' names are added to it).
set -euo pipefail

build=(cmake g++ make libncurses-dev libcli11-dev libtomlplusplus-dev libansilove-dev libpng-dev)
package=("${build[@]}" dpkg-dev)
all=("${package[@]}" libgtest-dev libbenchmark-dev tmux zsh clang libclang-rt-14-dev graphviz
     mandoc man-db file lintian chromium libvterm-dev nano)

list=0
if [ "${1:-}" = --list ]; then
  list=1
  shift
fi
case "${1:-all}" in
  build) packages=("${build[@]}") ;;
  package) packages=("${package[@]}") ;;
  all) packages=("${all[@]}") ;;
  *) echo "usage: install-deps.sh [--list] [build|package|all]" >&2; exit 2 ;;
esac
if [ "$list" = 1 ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi
# Not a Debian system: what is there is for the build to find.
command -v dpkg-query >/dev/null 2>&1 || exit 0

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ -n "${KESTREL_INSTALLER:-}" ]; then
  read -ra installer <<<"$KESTREL_INSTALLER"
  echo "Installing missing packages: ${missing[*]}"
  exec "${installer[@]}" "${missing[@]}"
fi
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1 && { [ -t 0 ] || sudo -n true 2>/dev/null; }; then
  sudo=(sudo)
else
  echo "Missing Debian packages: ${missing[*]}; install them as root: apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Installing missing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq "${missing[@]}"
