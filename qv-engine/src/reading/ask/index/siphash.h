#pragma once
// SipHash-1-3 over a byte stream fed in pieces: the fingerprint of the
// question index cache.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qv::ask {

class SipHasher13 {
 public:
  explicit SipHasher13(std::uint64_t key0 = 0, std::uint64_t key1 = 0);

  void write(const void* data, std::size_t size);
  void write(std::string_view bytes) { write(bytes.data(), bytes.size()); }
  void write_u8(std::uint8_t byte) { write(&byte, 1); }
  // Eight little-endian bytes.
  void write_u64(std::uint64_t value);

  std::uint64_t finish() const;

 private:
  void compress(std::uint64_t block);

  std::uint64_t v0_, v1_, v2_, v3_;
  std::uint64_t tail_ = 0;  // pending bytes, little-endian
  std::size_t tail_bytes_ = 0;
  std::uint64_t length_ = 0;
};

}  // namespace qv::ask
