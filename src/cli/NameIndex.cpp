// NameIndex: an index of deletion variants for short names, names by
// length for long ones, and a distance that stops once it is too far.
#include "cli/NameIndex.h"

#include <algorithm>
#include <limits>

#include "cli/MenuTree.h"
#include "dos/HostNames.h"

namespace kestrel {
namespace {

// Two strings with the same hash do no harm in Find: they add a candidate, whose real distance is
// then measured.
std::uint64_t Hash(std::string_view s) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (char c : s) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

// The sizes are unsigned, so the smaller is taken from the larger to keep the difference from
// wrapping.
std::size_t Gap(std::size_t a, std::size_t b) { return a > b ? a - b : b - a; }

}  // namespace

std::size_t BoundedEditDistance(std::string_view a, std::string_view b, std::size_t limit) {
  const std::size_t far = limit + 1;
  // Each edit changes the length by one at most, so the gap in length is a lower bound for the
  // distance.
  if (Gap(a.size(), b.size()) > limit) return far;
  const std::size_t m = b.size();
  // Three rows of the table: two back (for swaps), the last, this one.
  constexpr std::size_t kOnStack = 32;
  std::size_t small[3 * (kOnStack + 1)];
  std::vector<std::size_t> large(m > kOnStack ? 3 * (m + 1) : 0);
  std::size_t* before = m > kOnStack ? large.data() : small;
  std::size_t* last = before + (m + 1);
  std::size_t* row = last + (m + 1);
  for (std::size_t j = 0; j <= m; ++j) last[j] = j;
  std::size_t lastLeast = 0;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    std::size_t least = i;
    for (std::size_t j = 1; j <= m; ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      std::size_t value = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + cost});
      // Swapped neighbours cost one edit: "AB" against "BA" gives 1, not 2. The test for i > 1
      // also keeps `before` from being read in the first round, when it holds no row yet.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) value = std::min(value, before[j - 2] + 1);
      row[j] = value;
      least = std::min(least, value);
    }
    // Every later cell comes from one of the last two rows, plus something.
    if (least > limit && lastLeast > limit) return far;
    lastLeast = least;
    // The two swaps turn the rows round: the last becomes `before`, this one becomes `last`, and
    // the oldest is free to be overwritten.
    std::swap(before, last);
    std::swap(last, row);
  }
  return std::min(last[m], far);
}

// Visits the hash of the key and of what is left after each choice of up to `most` deletions.
// "ABC" with most 1 gives ABC, BC, AC and AB. Repeated letters give the same string more than
// once: "AAB" yields AB twice.
template <typename Visit>
void NameIndex::Deletions(const std::string& key, std::size_t most, Visit visit) {
  // Each set of deleted positions once: positions in increasing order.
  std::string work = key;
  auto from = [&](auto& self, std::size_t start, std::size_t deleted) -> void {
    visit(Hash(work), deleted);
    if (deleted == most) return;
    for (std::size_t i = start; i < work.size(); ++i) {
      const char removed = work[i];
      work.erase(i, 1);
      // Goes on from i, not i + 1, because the erase moved the next letter into position i.
      self(self, i, deleted + 1);
      work.insert(i, 1, removed);
    }
  };
  from(from, 0, 0);
}

// A name's position n is its identity throughout: names_, keys_, byLength_ and the variants all
// use it. The variants must be sorted before the first Find, which searches them by halves.
NameIndex::NameIndex(const std::vector<std::string>& names) : names_(names) {
  keys_.reserve(names.size());
  for (std::uint32_t n = 0; n < names.size(); ++n) {
    keys_.push_back(NameKey(ShownName(names[n])));
    const std::string& key = keys_.back();
    if (byLength_.size() <= key.size()) byLength_.resize(key.size() + 1);
    byLength_[key.size()].push_back(n);
    Deletions(key, kIndexedEdits, [&](std::uint64_t hash, std::size_t deleted) {
      variants_.push_back({hash, n, static_cast<std::uint32_t>(deleted)});
    });
  }
  std::sort(variants_.begin(), variants_.end());
}

std::string NameIndex::Find(std::string_view wanted) const {
  measured_ = 0;
  const std::string key = NameKey(wanted);
  // A key of up to 5 letters allows 1 edit, 6 to 8 allow 2, and 9 allow 3, which is past the
  // indexed edits and takes the search by length.
  const std::size_t allowed = std::max<std::size_t>(1, key.size() / 3);
  // The nearest, and the first of equally near ones.
  std::size_t bestDistance = allowed;
  std::size_t best = std::numeric_limits<std::size_t>::max();
  auto consider = [&](std::uint32_t n) {
    const std::string& candidate = keys_[n];
    // The wanted name itself is no suggestion, so an equal key is passed over.
    if (candidate == key) return;
    if (Gap(candidate.size(), key.size()) > bestDistance) return;
    ++measured_;
    const std::size_t distance = BoundedEditDistance(key, candidate, bestDistance);
    // A distance over the bound comes back as bestDistance + 1 and fails both tests. On a tie the
    // lower position wins, whatever order the names are tried in.
    if (distance < bestDistance || (distance == bestDistance && n < best)) {
      bestDistance = distance;
      best = n;
    }
  };
  if (allowed <= kIndexedEdits) {
    std::vector<std::uint32_t> candidates;
    // Keys within the allowed edits share a variant: "TOP" and "TPO" both become "TP" once the O
    // is deleted.
    Deletions(key, allowed, [&](std::uint64_t hash, std::size_t) {
      auto range = std::equal_range(variants_.begin(), variants_.end(), Variant{hash, 0, 0});
      for (auto it = range.first; it != range.second; ++it)
        if (it->deletions <= allowed) candidates.push_back(it->name);
    });
    // One name can turn up through several variants; without this it would be measured again for
    // each.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (std::uint32_t n : candidates) consider(n);
  } else {
    // The nearest lengths first, so that the bound tightens early.
    for (std::size_t gap = 0; gap <= allowed && gap <= bestDistance; ++gap) {
      for (const std::size_t length : {key.size() - gap, key.size() + gap}) {  // gap < key.size() here
        if (length < byLength_.size())
          for (std::uint32_t n : byLength_[length]) consider(n);
        // With no gap both lengths are the same, and the names would be gone through twice.
        if (gap == 0) break;
      }
    }
  }
  return best < names_.size() ? names_[best] : std::string();
}

std::string NearestName(std::string_view wanted, const std::vector<std::string>& names) {
  return NameIndex(names).Find(wanted);
}

}  // namespace kestrel
