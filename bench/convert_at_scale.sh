#!/usr/bin/env bash
# Benchmark: zentrope-convert at scale. Generates COUNT documents (default
# 10,000) with zentrope-mkpub, converts the first 1,000 and then all of them
# with -j at the number of cores, and reports the rate and the peak memory
# (VmHWM) of the converter and of the largest single stand-in in each run;
# then converts a SAMPLE-document sample (default 500) of the same corpus
# with LibreOffice and gives the per-document rate ratio. Aim: at least 10
# times LibreOffice's rate, memory flat from 1,000 to 10,000.
# Installs LibreOffice's Draw from Debian when missing and removes it after;
# a SAMPLE of 0 leaves LibreOffice out.
#
#   bench/convert_at_scale.sh [COUNT] [SAMPLE]
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-10000}
sample=${2:-500}
app=$PWD/build/app
work=$(mktemp -d /tmp/zentrope-scale.XXXXXX)
installed_libreoffice=""
cleanup() {
    rm -rf "$work"
    if [ -n "$installed_libreoffice" ]; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y libreoffice-draw-nogui >/dev/null 2>&1 || true
        DEBIAN_FRONTEND=noninteractive apt-get autoremove -y >/dev/null 2>&1 || true
    fi
}
trap cleanup EXIT
export HOME="$work/home"
mkdir -p "$HOME"
cores=$(nproc)

"$app/zentrope-mkpub" corpus "$work/docs" --count "$count" --seed 16 >/dev/null
find "$work/docs" -type f -iname '*.pub' | sort > "$work/all.txt"
head -n 1000 "$work/all.txt" > "$work/first-1000.txt"
shuf -n "$sample" --random-source=<(yes) "$work/all.txt" > "$work/sample.txt" || true

# Runs the converter over a list, sampling every 0.2 s the peak resident
# memory of the converter and of each stand-in it starts.
convert_list() { # label list
    local label=$1 list=$2 out="$work/out-$1"
    local start end converter peak_converter=0 peak_stand_in=0
    start=$(date +%s.%N)
    "$app/zentrope-convert" -j "$cores" -o "$out" --files-from "$list" > "$work/$label.log" 2>&1 &
    converter=$!
    while kill -0 "$converter" 2>/dev/null; do
        local hwm
        hwm=$(awk '/VmHWM/ {print $2}' "/proc/$converter/status" 2>/dev/null || echo 0)
        [ "${hwm:-0}" -gt "$peak_converter" ] && peak_converter=$hwm
        for pid in $(pgrep -P "$converter" -x zentrope-publis 2>/dev/null); do
            hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
            [ "${hwm:-0}" -gt "$peak_stand_in" ] && peak_stand_in=$hwm
        done
        sleep 0.2
    done
    wait "$converter" || true
    end=$(date +%s.%N)
    local documents seconds
    documents=$(wc -l < "$list")
    seconds=$(echo "$end - $start" | bc -l)
    printf '%s: %d documents in %.1f s, %.1f documents/s; peak memory: converter %d MiB, one stand-in %d MiB\n' \
        "$label" "$documents" "$seconds" "$(echo "$documents / $seconds" | bc -l)" \
        $((peak_converter / 1024)) $((peak_stand_in / 1024))
    tail -n 1 "$work/$label.log"
    echo "$documents / $seconds" | bc -l > "$work/$label.rate"
}

echo "$count generated documents, -j $cores"
convert_list "zentrope-1000" "$work/first-1000.txt"
convert_list "zentrope-$count" "$work/all.txt"

if [ "$sample" -eq 0 ]; then
    exit 0 # no comparison asked for
fi
if ! command -v soffice >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y libreoffice-draw-nogui >/dev/null
    installed_libreoffice=1
fi
mkdir -p "$work/libreoffice"
start=$(date +%s.%N)
xargs -a "$work/sample.txt" -d '\n' soffice --headless --convert-to pdf --outdir "$work/libreoffice" >/dev/null 2>&1 || true
end=$(date +%s.%N)
libreoffice_rate=$(echo "$sample / ($end - $start)" | bc -l)
printf 'LibreOffice: %d documents, %.2f documents/s\n' "$sample" "$libreoffice_rate"
printf 'rate ratio (zentrope-convert over %d / LibreOffice): %.1f\n' "$count" \
    "$(echo "$(cat "$work/zentrope-$count.rate") / $libreoffice_rate" | bc -l)"
