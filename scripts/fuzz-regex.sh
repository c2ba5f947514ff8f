#!/usr/bin/env bash
# Builds the regular-expression fuzz target with clang's libFuzzer and runs it
# for a bounded time:  scripts/fuzz-regex.sh [seconds]   (default 60)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
out="$root/build/fuzz"
mkdir -p "$out/corpus"
cp -n "$root"/qv-engine/fuzz/corpus/* "$out/corpus/" 2>/dev/null || true

src="$root/qv-engine/src"
# The runtime core with its number texts and float kernels, and the regex
# module. The engine boundary (JSON) is not reached and does not build with
# clang against this standard library.
mapfile -t sources < <(find "$src/py" "$src/num" "$src/pymath" "$src/pyre" -name '*.cpp' ! -name boundary.cpp | sort)
clang++ -std=c++20 -O1 -g -ffp-contract=off -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$src" \
  "$root/qv-engine/fuzz/re_fuzz.cpp" "${sources[@]}" \
  $(pkg-config --cflags --libs libpcre2-8 gmpxx gmp mpfr icu-uc icu-i18n) -lpthread \
  -o "$out/re_fuzz"

"$out/re_fuzz" -max_total_time="$seconds" -timeout=30 -max_len=512 -artifact_prefix="$out/" "$out/corpus"
