#!/usr/bin/env bash
# Converts the shared corpus with zentrope-convert into a folder laid out like
# the reference PDFs, scores it with the corpus's fidelity tool, and fails
# when ink or text falls below the floors kept beside this script.
# usage: corpus_fidelity.sh CONVERTER CORPUS_DIR FLOOR_FILE
set -euo pipefail
converter=$1 corpus=$2 floors=$3
scorer="$corpus/../tools/fidelity"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for folder in "$corpus"/documents/*/; do
    version=$(basename "$folder")
    mkdir -p "$out/$version"
    # Documents that cannot be converted are told on the error output; the
    # score counts them as missing.
    "$converter" -o "$out/$version" "$folder" >/dev/null || true
done

"$scorer" "$corpus/reference" "$out" | tee "$out/score.txt"
read -r ink text < <(sed -n 's/^fidelity: ink \([0-9.]*\) text \([0-9.]*\) over.*/\1 \2/p' "$out/score.txt")
read -r ink_floor < <(sed -n 's/^ink //p' "$floors")
read -r text_floor < <(sed -n 's/^text //p' "$floors")
echo "floors: ink $ink_floor text $text_floor"
awk -v ink="$ink" -v text="$text" -v inkFloor="$ink_floor" -v textFloor="$text_floor" \
    'BEGIN { exit !(ink >= inkFloor && text >= textFloor) }'
