#!/usr/bin/env bash
# Installs the Debian packages that building and testing Kestrel need,
# only those that are missing.
set -euo pipefail

packages=(cmake g++ make libncurses-dev libgtest-dev libbenchmark-dev tmux zsh clang libclang-rt-14-dev
          libcli11-dev libtomlplusplus-dev graphviz
          mandoc man-db dpkg-dev file libvterm-dev nano)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "Missing packages (${missing[*]}) and no sudo: install them as root." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq "${missing[@]}"
