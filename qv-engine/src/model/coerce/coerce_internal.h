#pragma once
// Shared steps of the input types, for the files of the coerce module.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "coerce/coerce.h"

namespace qv::coerce_detail {

// "{symbol}{middle}{tail}" as a refusal.
CoerceError refuse(std::string_view symbol, std::string_view rest);

// The two "entries" bounds of text, vector and edges; none when the count fits.
std::optional<CoerceError> check_length(const pack::InputSpec& spec, std::uint64_t count);

// Each character of a text as a Text item.
std::vector<RawInput> character_items(std::string_view text);

std::vector<RawInput> text_items(const std::vector<std::string>& pieces);

CoerceResult coerce_matrix(const pack::InputSpec& spec, const RawInput& raw);
CoerceResult coerce_edges(const pack::InputSpec& spec, const RawInput& raw);
// coerce_edges with every text read by the patterns, as coerce_edges reads
// texts that are not ASCII: tests hold the two readings to one result.
CoerceResult coerce_edges_by_pattern(const pack::InputSpec& spec, const RawInput& raw);

}  // namespace qv::coerce_detail
