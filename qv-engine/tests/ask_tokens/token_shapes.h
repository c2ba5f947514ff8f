#pragma once
// Tokens written as a short shape to compare against: numbers as "N<value>"
// ("N?" with the text when the value is unreadable or stopped), other tokens
// as their text.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "values/tokens.h"

namespace qv::ask {

inline std::vector<std::string> token_shapes(const TokenList& tokens) {
  std::vector<std::string> out;
  for (const Token& token : tokens) {
    if (token.kind != TokenKind::Number) {
      out.push_back(token.text);
      continue;
    }
    char value[32];
    std::snprintf(value, sizeof value, "%.10g", token.number);
    std::string shape = token.unreadable ? "N?" : "N";
    shape += token.unreadable ? std::string_view(token.text) : std::string_view(value);
    out.push_back(std::move(shape));
  }
  return out;
}

}  // namespace qv::ask
