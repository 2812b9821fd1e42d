/*
 * Scans text for the first ill-formed UTF-8 byte and builds an error message and a terminal-ready
 * copy on that scan. invalidUtf8At holds the byte rules; utf8Problem words its result, while
 * terminalText applies it to one character at a time through isUtf8. No state is kept between
 * calls.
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
      // Stray continuation bytes (80..BF), C0 and C1, which could only begin overlong forms, and
      // F5..FF end up here.
      return i;
    }
    // Checked before p[i + 1] is read; a character cut short by the end is reported at its lead
    // byte.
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

std::string terminalText(std::string_view s) {
  static const char* kHex = "0123456789abcdef";
  std::string out;
  out.reserve(s.size());
  auto escape = [&](unsigned char b) {
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 15];
  };
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '\n' || (c >= 0x20 && c < 0x7F)) {
      out += char(c);
      ++i;
      continue;
    }
    if (c < 0x80) {
      escape(c);
      ++i;
      continue;
    }
    // The longest well-formed character starting here, if any.
    size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    // substr stops at the end of s, so a truncated character comes out shorter than len and fails
    // the next test.
    std::string_view ch = s.substr(i, len);
    const bool whole = ch.size() == len && isUtf8(ch);
    const bool c1 = whole && c == 0xC2 && static_cast<unsigned char>(ch[1]) < 0xA0;
    if (!whole || c1) {
      for (unsigned char b : whole ? ch : ch.substr(0, 1)) escape(b);
      // After a bad byte the scan resumes at the very next one: E2 41 becomes \xe2 followed by a
      // plain A.
      i += whole ? len : 1;
      continue;
    }
    out += ch;
    i += len;
  }
  return out;
}

}  // namespace nw
