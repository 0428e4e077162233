/*
 * Suggests names for one that was not recognised, first by the words they have in common and then
 * by spelling. NearestNames splits both sides into words, ranks the names by matching words and
 * then by edit distance, and turns to NearestName when no name shares enough words. QuotedList
 * makes a list of names into text for a message.
 */
#include "cli/NearestNames.h"

#include <algorithm>

#include "cli/NameIndex.h"
#include "dos/DosPath.h"

namespace kestrel {
namespace {

constexpr std::size_t kLongestName = 100;

// The words of a name in upper case: its runs of letters and digits.
std::vector<std::string> Words(std::string_view name) {
  std::vector<std::string> words;
  std::string word;
  // Runs one step past the end, where a space stands in, so that a word at the very end is stored
  // too.
  for (std::size_t i = 0; i <= name.size(); ++i) {
    const char c = i < name.size() ? name[i] : ' ';
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      word += AsciiUpper(c);
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
  }
  return words;
}

// Besides equal words, a beginning of three letters or more matches ("COL" and "COLOR"), and so
// does one edit between words of at least four ("GOTO" and "GOTP"). "TOP" and "TIP" are too short
// for that and differ.
bool SameWord(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const std::string& shorter = a.size() < b.size() ? a : b;
  const std::string& longer = a.size() < b.size() ? b : a;
  if (shorter.size() >= 3 && longer.compare(0, shorter.size(), shorter) == 0) return true;
  return shorter.size() >= 4 && EditDistance(a, b) <= 1;
}

}  // namespace

// Has no limit, unlike BoundedEditDistance, so the ranking gets the full distance however far
// apart the names are.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  // Three rows of the table are all it needs.
  const std::size_t m = b.size();
  std::vector<std::size_t> before(m + 1), last(m + 1), row(m + 1);
  for (std::size_t j = 0; j <= m; ++j) last[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= m; ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) row[j] = std::min(row[j], before[j - 2] + 1);
    }
    std::swap(before, last);
    std::swap(last, row);
  }
  return last[m];
}

std::vector<std::string> NearestNames(std::string_view wanted, const std::vector<std::string>& names,
                                      std::size_t most) {
  // Names are short: a long text was meant as no name (and would take long to compare).
  if (wanted.size() > kLongestName) return {};
  std::vector<std::string> words = Words(wanted);
  // Single letters would match too much. When no word is left, no name can share one and the
  // search by spelling decides.
  words.erase(std::remove_if(words.begin(), words.end(), [](const std::string& w) { return w.size() < 2; }),
              words.end());
  struct Near {
    std::size_t shared, distance;
    const std::string* name;
  };
  std::vector<Near> near;
  const std::string key = AsciiUpper(wanted);
  for (const std::string& name : names) {
    const std::vector<std::string> theirs = Words(name);
    std::size_t shared = 0;
    for (const std::string& word : words)
      shared += std::any_of(theirs.begin(), theirs.end(), [&](const std::string& w) { return SameWord(word, w); });
    // At least half of the wanted words must match: of three, one is too few (2 < 3) and two are
    // enough.
    if (shared == 0 || shared * 2 < words.size()) continue;
    near.push_back({shared, EditDistance(key, AsciiUpper(name)), &name});
  }
  // Stable, so that names equal in both counts keep the order they were given in.
  std::stable_sort(near.begin(), near.end(), [](const Near& a, const Near& b) {
    return a.shared != b.shared ? a.shared > b.shared : a.distance < b.distance;
  });
  std::vector<std::string> best;
  for (const Near& n : near) {
    // Names that share fewer words than the front one are left out, even when there is room for
    // more.
    if (best.size() == most || n.shared < near.front().shared) break;
    best.push_back(*n.name);
  }
  if (best.empty()) {
    std::string one = NearestName(wanted, names);
    if (!one.empty()) best.push_back(std::move(one));
  }
  return best;
}

// Three names with "or" become "A", "B" or "C"; a single name is just quoted, and an empty list
// gives an empty string.
std::string QuotedList(const std::vector<std::string>& names, const char* conjunction) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? std::string(" ") + conjunction + " " : std::string(", ");
    out += "\"" + names[i] + "\"";
  }
  return out;
}

}  // namespace kestrel
