#pragma once
// A text as the contents of a JSON string, for the commands' one-line
// results.

#include <cstdio>
#include <string>

inline std::string TextoJson(const std::string& t) {
  std::string r;
  for (unsigned char c : t) {
    if (c == '"' || c == '\\') r += '\\';
    if (c < 0x20) {
      char b[8];
      std::snprintf(b, sizeof b, "\\u%04x", c);
      r += b;
    } else {
      r += static_cast<char>(c);
    }
  }
  return r;
}
