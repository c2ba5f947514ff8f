#!/usr/bin/env bash
# Builds every libFuzzer target with clang and runs each for a bounded time:
#   scripts/fuzz.sh [SECONDS] [TARGET...]     (default 60 seconds, all targets)
# At most FUZZ_PARALLEL targets (default 3) run at once, each one process.
# Seeds come from <module>/fuzz/seeds/<target>/; the growing corpora, logs and
# any crash, leak or timeout input stay in build/fuzz/. Exits non-zero when a
# target reports a finding.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
parallel="${FUZZ_PARALLEL:-3}"
jobs="${JOBS:-3}"
out="$root/build/fuzz"

all_targets=(fuzz_ask fuzz_units fuzz_json fuzz_format fuzz_regex fuzz_edges fuzz_matrix fuzz_symparse fuzz_coerce)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")

# clang and its libFuzzer runtime are needed only here, so the ordinary build
# does not install them.
"$root/scripts/install-deps.sh"
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends clang libclang-rt-14-dev
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$out/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DTORVYN_SANITIZE=ON -DTORVYN_FUZZ=ON \
  -DTORVYN_TESTS=OFF -DTORVYN_BENCH=OFF >/dev/null
cmake --build "$out/build" -j "$jobs" --target "${targets[@]}"

seeds_of() {
  for module in qv-engine transportation; do
    [ -d "$root/$module/fuzz/seeds/$1" ] && echo "$root/$module/fuzz/seeds/$1"
  done
  return 0
}

# Inputs longer than a target reads are wasted; the question reader's limit
# is reached at once rather than grown into.
options_of() {
  case "$1" in
    fuzz_ask) echo "-max_len=300 -len_control=0" ;;
    fuzz_format) echo "-max_len=64" ;;
    fuzz_symparse) echo "-max_len=256" ;;
    fuzz_regex) echo "-max_len=512" ;;
    *) echo "-max_len=4096" ;;
  esac
}

run_one() {
  local target="$1" binary
  binary="$(find "$out/build" -type f -name "$target" -perm -u+x | head -n 1)"
  mkdir -p "$out/corpus/$target" "$out/findings/$target" "$out/logs"
  # Leaks, timeouts (30 s on one input) and memory above 2 GiB are findings
  # too; a merely slow input (a stall of a busy machine) is not written out.
  "$binary" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 $(options_of "$target") \
    -report_slow_units=100000 -print_final_stats=1 -artifact_prefix="$out/findings/$target/" \
    "$out/corpus/$target" $(seeds_of "$target") >"$out/logs/$target.log" 2>&1
}

summary() {
  local target="$1" log="$out/logs/$1.log" runs cov ft status
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)"
  cov="$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*' || true)"
  ft="$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*' || true)"
  status="no finding"
  ls "$out/findings/$target"/* >/dev/null 2>&1 && status="FINDING: $(ls "$out/findings/$target" | tr '\n' ' ')"
  printf '%-14s runs %-10s cov %-6s ft %-6s %s\n' "$target" "${runs:-?}" "${cov:-?}" "${ft:-?}" "$status"
}

pids=()
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  echo "fuzzing $target for $seconds s"
  run_one "$target" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || true; done

found=0
for target in "${targets[@]}"; do
  line="$(summary "$target")"
  echo "$line"
  case "$line" in *FINDING*) found=1 ;; esac
done
exit "$found"
