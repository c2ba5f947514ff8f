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
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$src" \
  "$root/qv-engine/fuzz/re_fuzz.cpp" \
  "$src"/pyre/*.cpp "$src"/py/value.cpp "$src"/py/error.cpp "$src"/py/utf8.cpp "$src"/py/work_limit.cpp \
  $(pkg-config --cflags --libs libpcre2-8 gmpxx gmp) -lpthread \
  -o "$out/re_fuzz"

"$out/re_fuzz" -max_total_time="$seconds" -timeout=30 -max_len=512 -artifact_prefix="$out/" "$out/corpus"
