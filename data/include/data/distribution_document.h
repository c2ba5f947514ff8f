#pragma once
// The transportation model's distribution document, embedded at build time
// from data/distribution as one compact UTF-8 JSON text.
#include <string_view>

namespace qv::data {

std::string_view distribution_document_text();

}  // namespace qv::data
