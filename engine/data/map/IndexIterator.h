#pragma once
// Walks a list that hands out its elements by index as views made on the
// spot (its contents lie in shared blocks, not in element objects), so that
// a range-for reads it.

#include <cstddef>

template <typename List>
class IndexIterator {
 public:
  IndexIterator(const List* list, size_t i) : list_(list), i_(i) {}
  auto operator*() const { return (*list_)[i_]; }
  IndexIterator& operator++() {
    ++i_;
    return *this;
  }
  bool operator==(const IndexIterator& other) const { return i_ == other.i_; }

 private:
  const List* list_;
  size_t i_;
};
