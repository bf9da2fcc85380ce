// PackedNames: a list of file names in one arena with an offset each, the
// form of a directory search's result and of the ticket queue's list.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/name_arena.h"

namespace ferrow {

class PackedNames {
 public:
  // Appends a name (see NameArena::Add for what it throws).
  void Add(std::string_view name) { order_.push_back(arena_.Add(name)); }
  std::size_t size() const { return order_.size(); }
  bool empty() const { return order_.empty(); }
  // The name at a position, valid until the list changes.
  std::string_view operator[](std::size_t at) const {
    return arena_.At(order_[at]);
  }
  // Puts the names in ascending byte order.
  void Sort();
  // Whether a sorted list holds the name.
  bool Contains(std::string_view name) const;
  // Adds every name of another sorted list that this sorted one lacks; the
  // result is sorted too.
  void Merge(PackedNames&& other);
  // Removes every name that the sorted list other holds; the rest keep
  // their order.
  void Subtract(const PackedNames& other);
  // Forgets every name and gives the memory back.
  void Clear();

 private:
  NameArena arena_;
  std::vector<NameArena::Offset> order_;
};

}  // namespace ferrow
