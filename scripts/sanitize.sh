#!/usr/bin/env bash
# The clang build under AddressSanitizer and UndefinedBehaviorSanitizer, in
# build-sanitize/: builds the fuzz targets and the unit tests of the parts
# that parse and compute in process, runs those tests, then runs every fuzz
# target for a fixed number of inputs (FUZZ_RUNS, default 20000 each).
# libmspub, Debian's build and not ours to fix, is not fuzzed: it runs here
# on the fixed seed documents of render_tests' LibmspubOnSeedDocuments,
# through our compound-file stream.
#
# Left out, because they drive whole programs and stand-in processes and
# take many times longer under the sanitizers: the stand-in, converter
# program, window, window export and round-trip suites. The normal build
# runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-sanitize
tests=(platform_tests report_tests filelist_tests export_tests shell_tests render_tests mkpub_tests convert_options_tests serve_parts_tests)

# Test programs also run while building, to list their tests.
export LSAN_OPTIONS="suppressions=$PWD/cmake/lsan-suppressions.txt"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DZENTROPE_SANITIZE=ON -DZENTROPE_FUZZ=ON -DZENTROPE_WERROR=ON
cmake --build "$build" -j"$(nproc)" --target zentrope_fuzz "${tests[@]}"

for program in "${tests[@]}"; do
    echo "== $program under the sanitizers"
    "$build/tests/$program" --gtest_filter='-*OnCorpus.*' --gtest_brief=1
done
scripts/fuzz.sh "$build" "${FUZZ_RUNS:-20000}"
