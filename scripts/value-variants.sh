#!/usr/bin/env bash
# Runs the value-variant tables of the question reader alone, in the
# sanitizer build of `make test` (build/sanitize/), and prints their counts:
#   scripts/value-variants.sh            the sample that `make test` runs
#   scripts/value-variants.sh --all      every variant of every question (long)
#   scripts/value-variants.sh --verbose  every variant solved with other values
# JOBS=n sets the build's jobs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build/sanitize"
for arg in "$@"; do
  case "$arg" in
    --all) export TORVYN_VALUE_VARIANTS_ALL=1 ;;
    --verbose) export TORVYN_VALUE_VARIANTS_VERBOSE=1 ;;
    *) echo "usage: $0 [--all] [--verbose]" >&2; exit 2 ;;
  esac
done
if [ ! -f "$out/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
    -DTORVYN_SANITIZE=ON -DTORVYN_BENCH=ON
fi
cmake --build "$out" -j "${JOBS:-4}" --target test_transportation_questions
exec "$out/transportation/test_transportation_questions" --gtest_filter='ValueVariants.*'
