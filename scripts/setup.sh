#!/usr/bin/env bash
# Installs what Zentrope needs from Debian's packages and builds it into
# build/app. Safe to run again: it installs only what is missing and builds
# only what changed. Arguments are passed on to CMake's configure step
# (scripts/setup.sh -DZENTROPE_WERROR=ON, for example).
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t packages < <(grep -v '^\s*$' scripts/debian-packages.txt)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo_prefix=()
    [ "$(id -u)" -eq 0 ] || sudo_prefix=(sudo)
    "${sudo_prefix[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo_prefix[@]}" apt-get install -y "${missing[@]}"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build build -j"$(nproc)"

# Register the Publisher stand-in and the PDF printer for the current user.
build/app/zentrope-setup
