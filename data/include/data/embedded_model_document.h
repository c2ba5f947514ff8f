#pragma once
// The desktop's model document (display data of every capability), embedded
// at build time from data/model as one compact UTF-8 JSON text.
#include <string_view>

namespace qv::data {

std::string_view model_document_text();

}  // namespace qv::data
