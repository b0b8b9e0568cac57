#!/usr/bin/env bash
# Runs every fuzz target of a build configured with -DZENTROPE_FUZZ=ON for a
# fixed number of inputs, starting from the seeds zentrope-fuzz-seeds writes
# and the inputs in tests/fuzz/regressions/<target>/ that once crashed it:
# the WMF player, the PNG decoder, the page-table reader, the compound-file check and the
# compound-file stream handed to libmspub.
#
#   scripts/fuzz.sh BUILD_DIR [RUNS]     (RUNS: inputs per target, default 20000)
#
# A crash leaves its input in BUILD_DIR/fuzz/crashes/ and fails the script;
# copy it into tests/fuzz/regressions/<target>/ with the fix.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
runs=${2:-20000}
work="$build/fuzz"
rm -rf "$work/seeds" "$work/corpus"
mkdir -p "$work/crashes"
"$build/tests/zentrope-fuzz-seeds" "$work/seeds"
export LSAN_OPTIONS="suppressions=$PWD/cmake/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
for target in wmf_player png_decoder page_table compound_file compound_file_stream; do
    mkdir -p "$work/corpus/$target"
    seeds=("$work/seeds/$target")
    [ -d "tests/fuzz/regressions/$target" ] && seeds+=("tests/fuzz/regressions/$target")
    # Debian's libraries have no frame pointers: only the slow unwinder (two
    # to three times slower) sees past their allocators to the function a
    # suppression names, libgsf's directory reader behind the stream.
    fast_unwind=1
    [ "$target" = compound_file_stream ] && fast_unwind=0
    echo "fuzzing $target for $runs inputs"
    # The first folder collects new inputs; the seed folders are only read.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=$fast_unwind" "$build/tests/fuzz_$target" -runs="$runs" -max_len=65536 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$work/crashes/$target-" "$work/corpus/$target" "${seeds[@]}"
done
