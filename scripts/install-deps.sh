#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Safe to run again:
# when every package is present it does nothing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsqlite3-dev
  clang clang-14 libclang-rt-14-dev
  hunspell-ar hunspell-tools
  libcairo2-dev libpango1.0-dev libfribidi-dev fonts-kacst-one fonts-kacst fonts-dejavu-core
  libsdl2-dev xvfb libgcab-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
