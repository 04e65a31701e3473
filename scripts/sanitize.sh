#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs them all. Any sanitizer report fails its test: UBSan
# stops at the first finding, ASan at the first bad access or, at exit, a leak.
# Arguments are passed to ctest (for example -R forms_tests to run one program).
set -euo pipefail
cd "$(dirname "$0")/.."

flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DKB_BUILD_TESTS=ON > /dev/null
cmake --build build-asan --parallel "$(nproc)"

# Qt and fontconfig keep caches for the life of the process; their leaks are
# not ours, so leak checking stays on but is filtered by the suppressions file.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
cd build-asan
# Sanitized tests run a few times slower than plain ones.
ctest --output-on-failure --parallel "$(nproc)" --timeout 1200 "$@"
