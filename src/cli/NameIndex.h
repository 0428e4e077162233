// NameIndex: the "did you mean" of a name of the menu directory (and of a
// subcommand). The names are indexed once, so that each missing name is
// answered by looking at the few names that can be near it instead of at
// every name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// Optimal string alignment distance (edits of one letter, and swaps of two
// neighbours), or `limit` + 1 as soon as it is sure to exceed `limit`.
std::size_t BoundedEditDistance(std::string_view a, std::string_view b, std::size_t limit);

class NameIndex {
 public:
  explicit NameIndex(const std::vector<std::string>& names);

  // The name nearest to `wanted` (ignoring case), when one is near enough
  // to be what was meant: at most a third of its letters (one at least)
  // typed wrong, left out, added or swapped with the next. The first of
  // equally near ones (in the order given); empty when none is.
  std::string Find(std::string_view wanted) const;
  // How many names the last Find measured the distance to.
  std::size_t Measured() const { return measured_; }

 private:
  // Near names of a short key are found through what is left after
  // deleting up to kIndexedEdits letters (each edit of the kind counted
  // costs at most one deletion on either side); longer keys, which allow
  // more edits, look at the names of a near length.
  static constexpr std::size_t kIndexedEdits = 2;
  struct Variant {
    std::uint64_t hash;
    std::uint32_t name;
    std::uint32_t deletions;
    bool operator<(const Variant& other) const { return hash < other.hash; }
  };
  template <typename Visit>
  static void Deletions(const std::string& key, std::size_t most, Visit visit);

  std::vector<std::string> names_, keys_;
  std::vector<Variant> variants_;  // sorted by hash
  std::vector<std::vector<std::uint32_t>> byLength_;
  mutable std::size_t measured_ = 0;
};

// NameIndex(names).Find(wanted), for one question.
std::string NearestName(std::string_view wanted, const std::vector<std::string>& names);

}  // namespace kestrel
