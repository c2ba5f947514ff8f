#pragma once
// The small rules of the interface that do not need the toolkit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace torvyn {

// 1234567 as "1,234,567".
std::string group_digits(std::uint64_t n);

// "Computed in {} on this computer." of a time in milliseconds: two decimals
// below 1, one below 100, else the shortest plain decimal.
std::string elapsed_text(double ms);

// A result value as the page shows it: at most 1500 characters, then " …".
std::string shown_value_text(std::string_view display_text);

// The heading of an outcome code.
std::string_view outcome_label(std::string_view outcome);

// Columns of equal width for `available` points when each needs `per` points: 1 to 3.
std::size_t columns_for(float available, float per);

// The centred page column of a central area `available` points wide.
struct PageColumn {
  float width;
  float inset;
};
PageColumn page_column(float available);

}  // namespace torvyn
