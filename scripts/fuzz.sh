#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/, and runs each for SECONDS
# (default 60) starting from its seed corpus in fuzz/corpus/NAME. With
# --corpus-only each target runs once over its corpus (a few seconds, for CI).
# Names after the options run only those targets: scripts/fuzz.sh 300 tsql rpr
# Fails on any crash, leak, hang or sanitizer report; the input that caused it
# is left in build-fuzz/artifacts/ (keep it in fuzz/corpus/NAME as a regression case).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
corpus_only=0
chosen=()
for arg in "$@"; do
  case "$arg" in
    --corpus-only) corpus_only=1 ;;
    [0-9]*) seconds="$arg" ;;
    *) chosen+=("$arg") ;;
  esac
done

for tool in clang clang++ cmake ninja; do
  command -v "$tool" > /dev/null || { echo "fuzz.sh: $tool is missing (packages clang, libclang-rt-14-dev, cmake, ninja-build)" >&2; exit 1; }
done

flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DKB_BUILD_TESTS=OFF -DKB_BUILD_FUZZ=ON > /dev/null
targets=(tsql ini script frame template rpr layout)
if [ "${#chosen[@]}" -gt 0 ]; then
  targets=("${chosen[@]}")
fi
for name in "${targets[@]}"; do
  cmake --build build-fuzz -j2 --target "fuzz_$name"
done

mkdir -p build-fuzz/artifacts
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1
# The system libraries under Qt keep caches for the life of the process.
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
failed=0
root="$PWD"
for name in "${targets[@]}"; do
  work="$root/build-fuzz/corpus/$name"
  mkdir -p "$work"
  # Absolute paths: some targets change the working folder, as the program does.
  options=(-timeout=10 -rss_limit_mb=2048 -artifact_prefix="$root/build-fuzz/artifacts/$name-")
  if [ "$corpus_only" = 1 ]; then
    options+=(-runs=0)
  else
    options+=(-max_total_time="$seconds" -print_final_stats=1)
  fi
  echo "== fuzz_$name"
  (cd build-fuzz && ./bin/fuzz_"$name" "${options[@]}" "$work" "$root/fuzz/corpus/$name") || failed=1
done
exit "$failed"
