#!/usr/bin/env bash
# Benchmark: zentrope-convert over the shared corpus beside LibreOffice's
# converter over the same files (wall time and peak memory of each), and
# zentrope-convert -j 1 beside pub2raw (parsing only, the floor).
# Installs LibreOffice's Draw from Debian for this benchmark only.
set -euo pipefail
cd "$(dirname "$0")/.."
corpus=${1:-../shared/corpus/documents}
app=build/app
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command -v soffice >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y libreoffice-draw-nogui >/dev/null
mapfile -t documents < <(find "$corpus" -type f -iname '*.pub' | sort)
echo "${#documents[@]} documents from $corpus"

measure() { # label command...
    local label=$1; shift
    /usr/bin/time -f "$label: %e s wall, %M KiB peak" "$@" >/dev/null 2>"$work/time.log" || true
    tail -n 1 "$work/time.log"
}

mkdir -p "$work/zentrope" "$work/zentrope-j1" "$work/libreoffice"
measure "zentrope-convert (-j $(nproc))" "$app/zentrope-convert" -o "$work/zentrope" "${documents[@]}"
measure "zentrope-convert -j 1" "$app/zentrope-convert" -j 1 -o "$work/zentrope-j1" "${documents[@]}"
measure "soffice --convert-to pdf" soffice --headless --convert-to pdf --outdir "$work/libreoffice" "${documents[@]}"
measure "pub2raw (parse only)" sh -c 'for f; do pub2raw "$f" >/dev/null 2>&1; done' sh "${documents[@]}"
