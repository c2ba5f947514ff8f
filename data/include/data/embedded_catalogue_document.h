#pragma once
// The catalogue of the model family (models, topics, capability names),
// embedded at build time as one compact UTF-8 JSON array.
#include <string_view>

namespace qv::data {

std::string_view catalogue_document_text();

}  // namespace qv::data
