#pragma once
// What the build-time assemblers share: reading a JSON source, turning a text
// into C++ literals, and writing a generated file only when it changed.
#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace tools {

using Json = nlohmann::ordered_json;

// The raw-string delimiter of the generated sources; the text must not hold it.
inline constexpr const char* kDelimiter = "TORVYN_DOC";
inline constexpr std::size_t kChunkBytes = 8000;

inline bool read_json(const std::string& path, Json& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << path << ": cannot be opened\n";
    return false;
  }
  try {
    out = Json::parse(in);
  } catch (const Json::exception& e) {
    std::cerr << path << ": " << e.what() << "\n";
    return false;
  }
  return true;
}

inline bool read_bytes(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << path << ": cannot be opened\n";
    return false;
  }
  std::ostringstream all;
  all << in.rdbuf();
  out = all.str();
  return true;
}

inline bool holds_delimiter(const std::string& text) {
  return text.find(std::string(")") + kDelimiter + "\"") != std::string::npos;
}

// Adjacent raw literals, split only between ASCII bytes so that no UTF-8
// sequence is cut in two.
inline std::string as_cpp_literals(const std::string& text) {
  std::string out;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = std::min(text.size(), begin + kChunkBytes);
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0x80) != 0) ++end;
    out += "    R\"";
    out += kDelimiter;
    out += "(";
    out.append(text, begin, end - begin);
    out += ")";
    out += kDelimiter;
    out += "\"\n";
    begin = end;
  }
  if (out.empty()) out = "    \"\"\n";
  return out;
}

// Any bytes as adjacent ordinary literals with three-digit octal escapes, which
// never run into the next character the way hexadecimal escapes can.
inline std::string as_cpp_byte_literals(const std::string& bytes) {
  constexpr std::size_t kBytesPerLine = 40;
  std::string out;
  for (std::size_t at = 0; at < bytes.size(); at += kBytesPerLine) {
    out += "    \"";
    const std::size_t end = std::min(bytes.size(), at + kBytesPerLine);
    for (std::size_t i = at; i < end; ++i) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      out += '\\';
      out += static_cast<char>('0' + (byte >> 6));
      out += static_cast<char>('0' + ((byte >> 3) & 7));
      out += static_cast<char>('0' + (byte & 7));
    }
    out += "\"\n";
  }
  if (out.empty()) out = "    \"\"\n";
  return out;
}

// Leaves an unchanged output alone so that nothing downstream rebuilds.
inline bool write_if_changed(const std::string& path, const std::string& content) {
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::ostringstream old;
      old << in.rdbuf();
      if (old.str() == content) return true;
    }
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) {
    std::cerr << path << ": cannot be written\n";
    return false;
  }
  return true;
}

}  // namespace tools
