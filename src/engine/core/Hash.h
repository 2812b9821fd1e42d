#pragma once
// A 64-bit FNV-1a hash: content identities, replay checksums and end states. Not
// for security; it tells files and states apart, which is all a replay asks.
#include <cstdint>
#include <string>
#include <string_view>

namespace nw {

class Fnv1a {
 public:
  Fnv1a& add(std::string_view bytes) {
    for (unsigned char c : bytes) h_ = (h_ ^ c) * 0x100000001b3ull;
    return *this;
  }
  uint64_t value() const { return h_; }
  // Sixteen lower-case hex digits.
  std::string hex() const { return hexOf(h_); }
  static std::string hexOf(uint64_t v) {
    static const char* digits = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) s[size_t(i)] = digits[v & 15];
    return s;
  }

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace nw
