#!/usr/bin/env bash
# How the cost of converting one document grows with the document: for each
# way a document can be big, two sizes (the second twice the first) written
# by zentrope-mkpub, each converted alone by zentrope-convert; wall time and
# the processor time of the run (the converter and its stand-ins, which
# varies less than wall time on a busy machine) and the peak resident memory
# of the run's largest process (the stand-in, as a rule). A cost that grows
# no faster than the document shows a ratio of 2 or less between the two
# sizes.
#
#   bench/scale.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
mkpub=$build/app/zentrope-mkpub
convert=$build/app/zentrope-convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache

# KIND SMALL: the sizes SMALL and 2 x SMALL. The stories are of 0.5 and 1
# million letters: text past the first 64 KiB, which libmspub reads short
# and the renderer reads itself.
cases=(text-boxes:5000 pages:1000 table-cells:5000 unbroken:500000 long-words:500000)

measure() { # DOCUMENT -> "WALL_SECONDS CPU_SECONDS PEAK_KB STATUS"
    local out=$work/out/$(basename "$1" .pub)
    local status=0
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$convert" -j1 --time-limit=600 -o "$out" "$1" >/dev/null 2>"$work/errors" || status=$?
    read -r wall user system peak <"$work/time"
    echo "$wall $(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }') $peak $([ $status -eq 0 ] && echo converted || echo "failed: $(head -c 200 "$work/errors")")"
}

printf '%-12s %7s %7s %7s %8s %7s %9s  %s\n' kind size wall_s cpu_s 'peak MB' 'x cpu' 'x memory' outcome
for case in "${cases[@]}"; do
    kind=${case%%:*}
    small=${case##*:}
    previous=()
    for size in "$small" $((small * 2)); do
        document=$("$mkpub" scale "$work/documents" --kind "$kind" --size "$size")
        read -r wall seconds peak outcome <<<"$(measure "$document")"
        timeRatio=-
        memoryRatio=-
        if [ ${#previous[@]} -gt 0 ]; then
            timeRatio=$(awk -v a="${previous[0]}" -v b="$seconds" 'BEGIN { printf "%.2f", (a > 0 ? b / a : 0) }')
            memoryRatio=$(awk -v a="${previous[1]}" -v b="$peak" 'BEGIN { printf "%.2f", (a > 0 ? b / a : 0) }')
        fi
        printf '%-12s %7s %7s %7s %8s %7s %9s  %s\n' "$kind" "$size" "$wall" "$seconds" "$((peak / 1024))" "$timeRatio" "$memoryRatio" "$outcome"
        previous=("$seconds" "$peak")
    done
done
