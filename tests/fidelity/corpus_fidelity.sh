#!/usr/bin/env bash
# Converts the shared corpus with zentrope-convert into a folder laid out like
# the reference PDFs, scores it with the corpus's fidelity tool, and fails
# when ink or text falls below the floors kept beside this script.
# usage: corpus_fidelity.sh APP_DIR CORPUS_DIR FLOOR_FILE
set -euo pipefail
app=$1 corpus=$2 floors=$3
if [ ! -d "$corpus/documents" ]; then
    echo "Skipped: the shared corpus is absent ($corpus)."
    exit 77
fi
converter="$app/zentrope-convert"
scorer="$corpus/../tools/fidelity"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# An account of its own: the stand-in and the PDF printer registered in
# temporary folders, nothing of the user's touched.
export HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" XDG_CACHE_HOME="$out/home/.cache"
unset XDG_RUNTIME_DIR DISPLAY WAYLAND_DISPLAY
mkdir -p "$XDG_CONFIG_HOME"
"$app/zentrope-setup" >/dev/null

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
