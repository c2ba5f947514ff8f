#!/usr/bin/env bash
# Builds the regular-expression fuzz target with clang's libFuzzer and runs it
# for a bounded time:  scripts/fuzz-regex.sh [seconds]   (default 60)
# The regex module and the harness are compiled by clang with coverage and
# sanitizers; the rest of the engine comes from an uninstrumented build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
# clang is needed only here, so the ordinary build does not install it.
if ! command -v clang++ >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends clang
fi
out="$root/build/fuzz"
mkdir -p "$out/corpus"
cp -n "$root"/qv-engine/fuzz/corpus/* "$out/corpus/" 2>/dev/null || true

cmake -S "$root" -B "$out/engine" -DCMAKE_BUILD_TYPE=Release -DTORVYN_TESTS=OFF -DTORVYN_BENCH=OFF >/dev/null
cmake --build "$out/engine" -j4 --target qv_engine >/dev/null

src="$root/qv-engine/src"
clang++ -std=c++20 -O1 -g -ffp-contract=off -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$src" \
  "$root/qv-engine/fuzz/re_fuzz.cpp" "$src"/pyre/*.cpp \
  "$out/engine/qv-engine/libqv_engine.a" \
  $(pkg-config --cflags --libs libpcre2-8 gmpxx gmp mpfr icu-uc icu-i18n) -lpthread \
  -o "$out/re_fuzz"

"$out/re_fuzz" -max_total_time="$seconds" -timeout=30 -max_len=512 -artifact_prefix="$out/" "$out/corpus"
