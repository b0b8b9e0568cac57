#!/usr/bin/env bash
# Times each document of a folder through the real stand-ins (new instance,
# open, print, PDF written, quit) beside pub2raw on the same file (parsing
# only), with the stand-in's peak memory. Runs in a private configuration
# folder so the user's registry and printers stay untouched.
#   scripts/benchmark-stand-in.sh [DOCUMENTS-FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
documents=${1:-../shared/corpus/documents}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
unset XDG_RUNTIME_DIR DISPLAY WAYLAND_DISPLAY
build/app/zentrope-setup >/dev/null

milliseconds() { local start end; start=$(date +%s%N); "$@" >/dev/null 2>&1 || true; end=$(date +%s%N); echo $(((end - start) / 1000000)); }

printf '%-55s %22s %14s %12s\n' document "stand-in (ms)" "pub2raw (ms)" "peak (kB)"
find "$documents" -type f -iname '*.pub' | sort | while read -r document; do
    result=$(build/tests/print-document-benchmark "$document" "$work/out.pdf" 2>/dev/null || echo "failed")
    parse=$(milliseconds pub2raw "$document")
    printf '%-55s %22s %14s %12s\n' "${document#"$documents"/}" "${result%%,*}" "$parse" "$(sed -n 's/.*peak \([0-9]*\) kB/\1/p' <<<"$result")"
done
