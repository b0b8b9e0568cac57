#!/usr/bin/env bash
# Sets up, builds and runs every test. Arguments go to CMake's configure
# step, as for scripts/setup.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh "$@"
cd build
ctest --output-on-failure -j"$(nproc)"
