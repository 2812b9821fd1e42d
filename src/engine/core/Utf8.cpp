/*
 * Steps through the text one sequence at a time, taking its length from the lead byte, and stops
 * at the first sequence that breaks a rule; the message builder turns that offset into a count
 * from one.
 */
#include "engine/core/Utf8.h"

namespace nw {

size_t invalidUtf8At(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  for (size_t i = 0; i < n;) {
    unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;       // overlong
      if (c == 0xED) hi = 0x9F;       // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;       // overlong
      if (c == 0xF4) hi = 0x8F;       // past U+10FFFF
    } else {
      // Stray continuation bytes (0x80 to 0xBF), the always overlong leads 0xC0 and 0xC1, and
      // anything above 0xF4 end here.
      return i;
    }
    // A sequence cut off by the end counts as bad from its lead byte; this also keeps the reads
    // below inside the view.
    if (i + len > n) return i;
    if (p[i + 1] < lo || p[i + 1] > hi) return i;
    for (size_t k = 2; k < len; ++k)
      if ((p[i + k] & 0xC0) != 0x80) return i;
    i += len;
  }
  return std::string_view::npos;
}

std::string utf8Problem(std::string_view s) {
  size_t at = invalidUtf8At(s);
  if (at == std::string_view::npos) return "";
  return "byte " + std::to_string(at + 1) + " is not UTF-8 text";
}

}  // namespace nw
