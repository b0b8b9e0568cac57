#!/usr/bin/env bash
# Runs clang-tidy with .clang-tidy's checks on the C++ sources a change
# touches: those that differ from BASE (default: main) in commits, in the
# working copy or as new files, and the source of each touched header. It
# reads the compile commands of BUILD_DIR (default: build), which the build
# always writes.
#
#   scripts/tidy-changed.sh [BASE] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-main}
build=${2:-build}
if [ ! -f "$build/compile_commands.json" ]; then
    echo "No $build/compile_commands.json: configure the build first (scripts/setup.sh)." >&2
    exit 2
fi
mapfile -t touched < <({
    git diff --name-only --diff-filter=d "$(git merge-base "$base" HEAD)"
    git ls-files --others --exclude-standard
} | grep -E '\.(cpp|h)$' | sort -u)
sources=()
for file in "${touched[@]}"; do
    source=${file%.h}.cpp
    # Only sources the build compiles have compile commands.
    [ -f "$source" ] && grep -q "\"file\": \"$PWD/$source\"" "$build/compile_commands.json" && sources+=("$source")
done
if [ ${#sources[@]} -eq 0 ]; then
    echo "No touched C++ source to check."
    exit 0
fi
mapfile -t sources < <(printf '%s\n' "${sources[@]}" | sort -u)
echo "clang-tidy on ${#sources[@]} files"
printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet
