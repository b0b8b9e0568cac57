# Build options that make faults loud: warnings as errors, the address and
# undefined-behaviour sanitizers, and the fuzz targets (which need clang's
# libFuzzer).
option(ZENTROPE_WERROR "Treat every compiler warning as an error" OFF)
option(ZENTROPE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ZENTROPE_FUZZ "Build the libFuzzer targets of tests/fuzz (clang only)" OFF)

if(ZENTROPE_WERROR)
    add_compile_options(-Werror)
endif()

if(ZENTROPE_SANITIZE)
    # Undefined behaviour stops the program, so that a test or a fuzz run
    # fails on it instead of printing a line nobody reads.
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    # Qt and fontconfig keep caches for the life of the process on purpose;
    # the suppressions name them, nothing of ours. Programs run by ctest and
    # by the fuzz runner pick the file up from LSAN_OPTIONS.
    set(ZENTROPE_LSAN_SUPPRESSIONS ${CMAKE_SOURCE_DIR}/cmake/lsan-suppressions.txt)
endif()

if(ZENTROPE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "ZENTROPE_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()
    # Coverage feedback for libFuzzer in every library a target links; the
    # fuzz programs themselves link -fsanitize=fuzzer (tests/fuzz).
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# The compile commands, for clang-tidy (scripts/tidy-changed.sh).
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
