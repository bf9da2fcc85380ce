#include "platform/folded_names.h"

#include <utility>

namespace ferrow {

namespace {

// FNV-1a over the folded bytes, with a final mix so that the low bits that
// pick the slot depend on every byte.
std::uint64_t FoldedHash(std::string_view name) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(FoldByte(c));
    hash *= 0x100000001b3ull;
  }
  hash ^= hash >> 32;
  hash *= 0x9e3779b97f4a7c15ull;
  return hash ^ (hash >> 29);
}

std::uint8_t TagOf(std::uint64_t hash) {
  return static_cast<std::uint8_t>(0x80 | (hash >> 57));
}

bool FoldedEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldByte(a[i]) != FoldByte(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string FoldName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = FoldByte(c);
  return folded;
}

void FoldedNames::Add(std::string_view spelling) {
  // Four slots in three at most are used, so that a probe soon meets an
  // empty one; and removed spellings take at most half the arena, so that
  // names added and removed over and over cost no more than once.
  if ((used_ + 1) * 4 > tags_.size() * 3 || TooMuchDead()) MakeRoom();
  const std::uint64_t hash = FoldedHash(spelling);
  const std::uint8_t tag = TagOf(hash);
  const std::size_t mask = tags_.size() - 1;
  std::size_t free = tags_.size();
  std::size_t at = hash & mask;
  for (; tags_[at] != kEmpty; at = (at + 1) & mask) {
    if (tags_[at] == kRemoved) {
      if (free == tags_.size()) free = at;
    } else if (tags_[at] == tag && arena_.At(offsets_[at]) == spelling) {
      return;
    }
  }
  // Stored first: a name the arena refuses leaves the table as it was.
  const NameArena::Offset offset = arena_.Add(spelling);
  if (free == tags_.size()) {
    free = at;
    ++used_;
  }
  tags_[free] = tag;
  offsets_[free] = offset;
  ++live_;
}

void FoldedNames::Remove(std::string_view spelling) {
  if (tags_.empty()) return;
  const std::uint64_t hash = FoldedHash(spelling);
  const std::uint8_t tag = TagOf(hash);
  const std::size_t mask = tags_.size() - 1;
  for (std::size_t at = hash & mask; tags_[at] != kEmpty;
       at = (at + 1) & mask) {
    if (tags_[at] == tag && arena_.At(offsets_[at]) == spelling) {
      tags_[at] = kRemoved;
      --live_;
      deadBytes_ += 1 + spelling.size();
      return;
    }
  }
}

std::optional<std::string_view> FoldedNames::Find(std::string_view name) const {
  if (tags_.empty()) return std::nullopt;
  const std::uint64_t hash = FoldedHash(name);
  const std::uint8_t tag = TagOf(hash);
  const std::size_t mask = tags_.size() - 1;
  std::optional<std::string_view> first;
  // Every spelling of the folded name lies before the next empty slot.
  for (std::size_t at = hash & mask; tags_[at] != kEmpty;
       at = (at + 1) & mask) {
    if (tags_[at] != tag) continue;
    const std::string_view spelling = arena_.At(offsets_[at]);
    if (FoldedEqual(spelling, name) && (!first || spelling < *first)) {
      first = spelling;
    }
  }
  return first;
}

void FoldedNames::Clear() {
  std::vector<std::uint8_t>().swap(tags_);
  std::vector<NameArena::Offset>().swap(offsets_);
  arena_.Clear();
  live_ = used_ = deadBytes_ = 0;
}

bool FoldedNames::TooMuchDead() const {
  // A small arena is not worth rewriting.
  constexpr std::size_t kSmallArena = 4096;
  return deadBytes_ * 2 > arena_.size() && arena_.size() > kSmallArena;
}

void FoldedNames::MakeRoom() {
  std::size_t capacity = 16;
  while (capacity < (live_ + 1) * 2) capacity *= 2;
  std::vector<std::uint8_t> tags(capacity, kEmpty);
  std::vector<NameArena::Offset> offsets(capacity);
  tags.swap(tags_);
  offsets.swap(offsets_);
  used_ = 0;
  const bool rewrite = TooMuchDead();
  NameArena arena;
  if (rewrite) {
    arena.swap(arena_);
    deadBytes_ = 0;
  }
  for (std::size_t at = 0; at < tags.size(); ++at) {
    if (tags[at] < kUsed) continue;
    const std::string_view spelling =
        rewrite ? arena.At(offsets[at]) : arena_.At(offsets[at]);
    Place(FoldedHash(spelling), rewrite ? arena_.Add(spelling) : offsets[at]);
  }
}

void FoldedNames::Place(std::uint64_t hash, NameArena::Offset offset) {
  const std::size_t mask = tags_.size() - 1;
  std::size_t at = hash & mask;
  while (tags_[at] != kEmpty) at = (at + 1) & mask;
  tags_[at] = TagOf(hash);
  offsets_[at] = offset;
  ++used_;
}

}  // namespace ferrow
