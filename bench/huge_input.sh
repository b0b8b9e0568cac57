#!/usr/bin/env bash
# Benchmark: what a huge input costs the converter. A 3 GB sparse file named
# zero.pub (no Publisher document), alone and two at -j 2, and a sound
# document padded to 3 GB: wall time and peak memory of each run. The
# non-documents are refused from their first bytes; the padded document is
# read on demand, never whole.
set -euo pipefail
cd "$(dirname "$0")/.."
app=build/app
document=${1:-$app/Samples/$(ls "$app/Samples" | grep -i '\.pub$' | head -n 1)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
mkdir -p "$HOME" "$work/out"
"$app/zentrope-setup" >/dev/null

truncate -s 3G "$work/zero.pub"
truncate -s 3G "$work/zero2.pub"
cp "$document" "$work/padded.pub"
truncate -s 3G "$work/padded.pub"

measure() { # label command...
    local label=$1; shift
    /usr/bin/time -f "$label: %e s wall, %M KiB peak" "$@" >/dev/null 2>"$work/time.log" || true
    tail -n 1 "$work/time.log"
}

measure "one 3 GB non-document" "$app/zentrope-convert" -o "$work/out" "$work/zero.pub"
measure "two 3 GB non-documents, -j 2" "$app/zentrope-convert" -j 2 -o "$work/out" "$work/zero.pub" "$work/zero2.pub"
measure "a document padded to 3 GB" "$app/zentrope-convert" -o "$work/out" "$work/padded.pub"
