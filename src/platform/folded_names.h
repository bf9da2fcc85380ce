// FoldedNames: the entries of a directory, found by a name given in any
// case. Each spelling is stored once in an arena; the index is a table of
// offsets by the hash of the folded spelling, so the folded key shares the
// spelling's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/name_arena.h"

namespace ferrow {

// A byte with A to Z made a to z; other bytes unchanged.
inline char FoldByte(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
// The name with A to Z made a to z; other bytes unchanged.
std::string FoldName(std::string_view name);

class FoldedNames {
 public:
  // Adds a spelling unless it is there already (see NameArena::Add for what
  // it throws).
  void Add(std::string_view spelling);
  // Removes a spelling; one that is not there is nothing to remove.
  void Remove(std::string_view spelling);
  // The first in byte order of the spellings that fold equal to name, or
  // nothing.
  std::optional<std::string_view> Find(std::string_view name) const;
  // How many spellings there are.
  std::size_t size() const { return live_; }
  // The bytes the spellings and their index take.
  std::size_t bytes() const {
    return arena_.size() + tags_.size() * (1 + sizeof(NameArena::Offset));
  }
  // Forgets every spelling and gives the memory back.
  void Clear();

 private:
  // A slot's tag: empty, removed (probing goes on past it), or a used slot
  // marked with seven bits of its hash, so that most slots a probe passes
  // are told apart without looking at their names.
  static constexpr std::uint8_t kEmpty = 0;
  static constexpr std::uint8_t kRemoved = 1;
  static constexpr std::uint8_t kUsed = 0x80;

  // Makes room for one more spelling: a table of twice the live spellings,
  // and the arena rewritten when removed spellings take most of it.
  void MakeRoom();
  bool TooMuchDead() const;
  void Place(std::uint64_t hash, NameArena::Offset offset);

  std::vector<std::uint8_t> tags_;
  std::vector<NameArena::Offset> offsets_;
  NameArena arena_;
  std::size_t live_ = 0;
  // Slots that end a probe later than an empty one would: live and removed.
  std::size_t used_ = 0;
  // Arena bytes of removed spellings.
  std::size_t deadBytes_ = 0;
};

}  // namespace ferrow
