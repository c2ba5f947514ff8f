// Compares rounding to 12 significant digits with the general-format text
// read back, bit for bit, over many random doubles: any bit pattern, values
// spread over the magnitudes results take, and exact ties at the 12th digit
// with their neighbours. Run once by hand; too long for a unit test.
//
//   rounding_sweep [count] [seed]     (count defaults to 10^8)
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "num/decimal_round.h"

namespace {

constexpr int kDigits = 12;
constexpr int kWorkers = 3;

double through_text(double x) {
  char text[40];
  std::to_chars_result written = std::to_chars(text, text + sizeof text, x, std::chars_format::general, kDigits);
  double read = x;
  std::from_chars(text, written.ptr, read);
  return read;
}

// The i-th double of a worker's stream: the kinds take turns.
double nth_double(std::mt19937_64& random, std::uint64_t i) {
  switch (i % 3) {
    case 0: {
      double any;
      do {
        const std::uint64_t bits = random();
        std::memcpy(&any, &bits, sizeof any);
      } while (!std::isfinite(any));
      return any;
    }
    case 1: {
      std::uniform_real_distribution<double> decade(-12.0, 15.0);
      return (random() & 1 ? 1.0 : -1.0) * std::pow(10.0, decade(random));
    }
    default: {
      // 12 digits and a half, scaled by a power of two, or a neighbour.
      const double whole = static_cast<double>(100000000000ull + random() % 900000000000ull);
      const double tie = std::ldexp(whole + 0.5, static_cast<int>(random() % 121) - 60);
      const int side = static_cast<int>(random() % 3);
      return side == 0 ? tie : std::nextafter(tie, side == 1 ? 0.0 : 1e300);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000000ull;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261212ull;
  std::atomic<std::uint64_t> checked{0};
  std::atomic<std::uint64_t> differing{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w] {
      std::mt19937_64 random(seed + static_cast<std::uint64_t>(w));
      std::uint64_t mine = 0;
      for (std::uint64_t i = static_cast<std::uint64_t>(w); i < count; i += kWorkers) {
        const double x = nth_double(random, i / kWorkers);
        const double got = qv::round_to_significant_digits(x, kDigits);
        const double expected = through_text(x);
        if (std::memcmp(&got, &expected, sizeof got) != 0) {
          if (differing++ < 10) std::printf("differs: %a gave %a, the text %a\n", x, got, expected);
        }
        ++mine;
      }
      checked += mine;
    });
  }
  for (std::thread& worker : workers) worker.join();
  std::printf("%llu doubles compared, %llu differ\n", static_cast<unsigned long long>(checked.load()),
              static_cast<unsigned long long>(differing.load()));
  return differing.load() == 0 ? 0 : 1;
}
