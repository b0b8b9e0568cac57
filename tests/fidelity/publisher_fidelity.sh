#!/usr/bin/env bash
# Converts the Publisher documents of the shared corpus whose PDFs Publisher
# itself exported, scores ours against Publisher's with the corpus's tools
# (ink and text, and the share of words within 2 pt of Publisher's place),
# and fails when a score falls below the floors kept beside this script.
# Documents the floor file lists as "except NAME" are left out of both sides.
# usage: publisher_fidelity.sh APP_DIR CORPUS_DIR FLOOR_FILE
set -euo pipefail
app=$1 corpus=$2 floors=$3
pairs="$corpus/publisher"
if [ ! -d "$pairs/documents" ] || [ ! -d "$pairs/reference" ]; then
    echo "Skipped: the shared corpus's Publisher pairs are absent ($pairs)."
    exit 77
fi
tools="$corpus/../tools"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

export HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" XDG_CACHE_HOME="$out/home/.cache"
unset XDG_RUNTIME_DIR DISPLAY WAYLAND_DISPLAY
mkdir -p "$XDG_CONFIG_HOME" "$out/documents" "$out/reference" "$out/pdf"
"$app/zentrope-setup" >/dev/null

excepted=$(sed -n 's/^except //p' "$floors")
for document in "$pairs"/documents/*.pub; do
    name=$(basename "$document")
    if grep -qxF "$name" <<<"$excepted"; then
        echo "Excepted: $name"
        continue
    fi
    ln -s "$document" "$out/documents/$name"
    ln -s "$pairs/reference/${name%.pub}.pdf" "$out/reference/${name%.pub}.pdf"
done

# Every document kept must convert: a refusal fails the test.
"$app/zentrope-convert" -o "$out/pdf" "$out/documents" >/dev/null

"$tools/fidelity" "$out/reference" "$out/pdf" | tee "$out/fidelity.txt"
"$tools/wordpos" "$out/reference" "$out/pdf" | tee "$out/wordpos.txt"
read -r ink text < <(sed -n 's/^fidelity: ink \([0-9.]*\) text \([0-9.]*\) over.*/\1 \2/p' "$out/fidelity.txt")
read -r words < <(sed -n 's/^wordpos: .*within 2 pt \([0-9.]*\),.*/\1/p' "$out/wordpos.txt")
read -r ink_floor < <(sed -n 's/^ink //p' "$floors")
read -r text_floor < <(sed -n 's/^text //p' "$floors")
read -r words_floor < <(sed -n 's/^words //p' "$floors")
echo "floors: ink $ink_floor text $text_floor words within 2 pt $words_floor"
awk -v ink="$ink" -v text="$text" -v words="$words" \
    -v inkFloor="$ink_floor" -v textFloor="$text_floor" -v wordsFloor="$words_floor" \
    'BEGIN { exit !(ink >= inkFloor && text >= textFloor && words >= wordsFloor) }'
