#pragma once
// A stable merge sort for comparisons that may fail. The caller's less-than
// records its own failure and answers false; the sort only ever moves whole
// items, so even an inconsistent order leaves a permutation of the input
// (std::sort would be undefined with such a comparator).
#include <cstddef>
#include <utility>
#include <vector>

namespace qv {

namespace merge_sort_detail {

inline constexpr std::size_t kInsertionRun = 16;

template <class T, class Less>
void insertion_sort(T* items, std::size_t n, Less& less) {
  for (std::size_t i = 1; i < n; ++i) {
    if (!less(items[i], items[i - 1])) continue;
    T held = std::move(items[i]);
    std::size_t j = i;
    do {
      items[j] = std::move(items[j - 1]);
      --j;
    } while (j > 0 && less(held, items[j - 1]));
    items[j] = std::move(held);
  }
}

// Sorts items[0, n) using buffer (room for n items) as scratch space.
template <class T, class Less>
void sort_range(T* items, T* buffer, std::size_t n, Less& less) {
  if (n <= kInsertionRun) {
    insertion_sort(items, n, less);
    return;
  }
  const std::size_t mid = n / 2;
  sort_range(items, buffer, mid, less);
  sort_range(items + mid, buffer + mid, n - mid, less);
  if (!less(items[mid], items[mid - 1])) return;  // already in order
  for (std::size_t i = 0; i < n; ++i) buffer[i] = std::move(items[i]);
  std::size_t left = 0, right = mid, out = 0;
  while (left < mid && right < n) {
    // Take from the right run only when strictly less: keeps equal items stable.
    if (less(buffer[right], buffer[left])) items[out++] = std::move(buffer[right++]);
    else items[out++] = std::move(buffer[left++]);
  }
  while (left < mid) items[out++] = std::move(buffer[left++]);
  while (right < n) items[out++] = std::move(buffer[right++]);
}

}  // namespace merge_sort_detail

template <class T, class Less>
void stable_merge_sort(std::vector<T>& items, Less less) {
  if (items.size() < 2) return;
  std::vector<T> buffer(items.size());
  merge_sort_detail::sort_range(items.data(), buffer.data(), items.size(), less);
}

}  // namespace qv
