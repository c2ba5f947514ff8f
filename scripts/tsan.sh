#!/usr/bin/env bash
# Builds torvyn and the tests that start threads with ThreadSanitizer in
# build/tsan/, then runs those tests and `torvyn --selftest` under it:
#   scripts/tsan.sh            (or: make tsan; JOBS=n to set the build's jobs)
# Reports inside the uninstrumented third-party libraries are suppressed by
# scripts/tsan.supp; any other report makes the run fail.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${JOBS:-4}"
out="$root/build/tsan"

tests=(test_engine_py test_engine_json test_engine_arith test_engine_engine test_engine_units test_engine_pymp
       test_engine_pympf test_engine_pyre test_transportation_registry test_transportation_helpers
       test_transportation_dispatch test_desktop_app test_desktop_compute test_desktop_data test_desktop_search
       test_desktop_selftest)

cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DTORVYN_TSAN=ON -DTORVYN_BENCH=OFF
cmake --build "$out" -j "$jobs" --target torvyn "${tests[@]}"

# A report ends its process with status 66 once the process is done; every
# report is printed first, and each program lists the suppressions it used.
export TSAN_OPTIONS="suppressions=$root/scripts/tsan.supp print_suppressions=1 exitcode=66 halt_on_error=0 second_deadlock_stack=1"
failed=()
run() {
  local name="$1"
  shift
  echo "== $name"
  if ! "$@"; then failed+=("$name"); fi
}
for test in "${tests[@]}"; do
  binary="$(find "$out" -maxdepth 2 -type f -name "$test" | head -n 1)"
  run "$test" "$binary" --gtest_brief=1
done
run "torvyn --selftest" "$out/desktop/torvyn" --selftest

if [ ${#failed[@]} -ne 0 ]; then
  echo "ThreadSanitizer run failed: ${failed[*]}" >&2
  exit 1
fi
echo "ThreadSanitizer run clean: ${#tests[@]} test programs and the self-test."
