#include "dos/FileTransaction.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "support/TempDir.h"
#include "support/WithoutOverride.h"

namespace kestrel {
namespace {

using test::InChildWithoutOverride;
using test::TempDir;
using Names = std::vector<std::string>;

// Four files in D/; the session starts at the top of the scratch tree.
class FileTransactionTest : public ::testing::Test {
 protected:
  FileTransactionTest() {
    for (const auto& [name, bytes] : kFiles) tree.File("D/" + name, bytes);
  }

  const std::map<std::string, std::string> kFiles = {
      {"A", "alpha"}, {"B", "bravo"}, {"C", "charlie"}, {"R", "rename me"}};

  // Every file of D/ as it was made, byte for byte, and nothing else there
  // but `extra`.
  void ExpectUntouched(const Names& extra = {}) const {
    Names names = extra;
    for (const auto& [name, bytes] : kFiles) {
      names.push_back(name);
      EXPECT_EQ(tree.Read("D/" + name), bytes) << name;
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(tree.Names("D"), names);
  }

  // The names in D/ of temporary files.
  Names Temporaries() const {
    Names found;
    for (const std::string& name : tree.Names("D"))
      if (name.find(".kestrel-") != std::string::npos) found.push_back(name);
    return found;
  }

  std::string At(const std::string& name) const { return tree.Path("D/" + name); }

  TempDir tree;
  Dos dos{DriveMap{}, tree.Path()};
};

TEST_F(FileTransactionTest, CommitsEveryChangeAndLeavesNothingBehind) {
  ASSERT_EQ(::chmod(At("A").c_str(), 0640), 0);
  FileTransaction transaction(dos);
  transaction.Replace("D/A", "alpha", "ALPHA!");
  transaction.Replace("d/b", "bravo", "");  // found ignoring case
  transaction.Rename("D/R", "D/S");
  std::vector<int> numbers;
  transaction.beforeRename = [&](int number) { numbers.push_back(number); };
  ASSERT_TRUE(transaction.Commit());
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(tree.Read("D/A"), "ALPHA!");
  EXPECT_EQ(tree.Read("D/B"), "");
  EXPECT_EQ(tree.Read("D/S"), "rename me");
  EXPECT_EQ(tree.Names("D"), (Names{"A", "B", "C", "S"}));
  struct stat st;
  ASSERT_EQ(::stat(At("A").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(FileTransactionTest, AChangeThatCannotBeMadeChangesNothing) {
  const struct {
    const char* what;
    std::function<void(FileTransaction&)> add;
    std::string message;
  } cases[] = {
      {"a file that changed since it was read", [](FileTransaction& t) { t.Replace("D/B", "brave", "x"); },
       "D/B changed since it was read"},
      {"a file that is gone", [](FileTransaction& t) { t.Replace("D/GONE", "", "x"); },
       "cannot write D/GONE: No such file or directory"},
      {"a read-only file",
       [&](FileTransaction& t) {
         ::chmod(At("B").c_str(), 0444);
         t.Replace("D/B", "bravo", "x");
       },
       "D/B is read-only"},
      {"a new name that is taken", [](FileTransaction& t) { t.Rename("D/R", "D/c"); },
       "cannot rename D/R to D/c: D/c already exists"},
      {"a file to rename that is not there", [](FileTransaction& t) { t.Rename("D/NONE", "D/S"); },
       "cannot rename D/NONE to D/S: No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FileTransaction transaction(dos);
    transaction.Replace("D/A", "alpha", "changed");
    c.add(transaction);
    transaction.Rename("D/C", "D/T");
    const Result<void> committed = transaction.Commit();
    ASSERT_FALSE(committed);
    EXPECT_EQ(committed.error(), c.message + "; nothing was changed");
    ExpectUntouched();
    ::chmod(At("B").c_str(), 0644);
  }
}

// A rename that fails at any point puts back every change before it, and
// removes the temporary files: the disk is changed under the transaction
// just before rename N (a temporary file taken away, a new name taken).
TEST_F(FileTransactionTest, AFailedRenamePutsBackEveryChangeBeforeIt) {
  const struct {
    int at;
    std::string message;
    Names extra;  // what the test itself put there
  } cases[] = {
      {1, "cannot write D/A: No such file or directory", {}},
      {2, "cannot write D/B: No such file or directory", {}},
      {3, "cannot rename D/R to D/S: D/S already exists", {"S"}},
      {4, "cannot rename D/C to D/T: D/T already exists", {"T"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    FileTransaction transaction(dos);
    transaction.Rename("D/R", "D/S");  // renames come after the replacements, whatever the order given
    transaction.Replace("D/A", "alpha", "new alpha");
    transaction.Rename("D/C", "D/T");
    transaction.Replace("D/B", "bravo", "new bravo");
    transaction.beforeRename = [&](int number) {
      if (number != c.at) return;
      if (number <= 2) {
        const std::string target = number == 1 ? ".A." : ".B.";
        for (const std::string& name : Temporaries())
          if (name.rfind(target, 0) == 0) ::unlink(At(name).c_str());
      } else {
        tree.File("D/" + c.extra.front(), "taken");
      }
    };
    const Result<void> committed = transaction.Commit();
    ASSERT_FALSE(committed);
    EXPECT_EQ(committed.error(), c.message + "; every file is as it was");
    ExpectUntouched(c.extra);
    for (const std::string& name : c.extra) ::unlink(At(name).c_str());
  }
}

// The directory becomes read-only just before the third rename: that one
// fails, and the two files replaced before it get their old bytes back
// although no file can be made or renamed there now. The temporary file of
// the third cannot be removed either; the error names it, and the next
// write of that file removes it.
TEST_F(FileTransactionTest, ADirectoryThatTurnsReadOnlyAtTheThirdRenameGetsEveryFileBack) {
  const int result = InChildWithoutOverride([&] {
    FileTransaction transaction(dos);
    transaction.Replace("D/A", "alpha", "new alpha");
    transaction.Replace("D/B", "bravo", "new bravo");
    transaction.Replace("D/C", "charlie", "new charlie");
    transaction.Rename("D/R", "D/S");
    transaction.beforeRename = [&](int number) {
      if (number == 3) ::chmod(At("").c_str(), 0555);
    };
    const Result<void> committed = transaction.Commit();
    if (committed) return 77;  // this system lets the rename through
    const std::string start = "cannot write D/C: Permission denied; every file is as it was; a temporary file stays, ";
    const std::string end = " (Permission denied); the next write of its file removes it";
    const std::string& said = committed.error();
    const bool named = said.rfind(start, 0) == 0 && said.size() > end.size() &&
                       said.compare(said.size() - end.size(), end.size(), end) == 0 &&
                       said.find(At(".C.kestrel-")) == start.size();
    return named ? 0 : 2;
  });
  if (result == 77) GTEST_SKIP() << "renames in read-only directories are not refused here";
  EXPECT_EQ(result, 0) << "the message does not say what happened";
  ASSERT_EQ(Temporaries().size(), 1u);
  EXPECT_EQ(Temporaries().front().rfind(".C.kestrel-", 0), 0u);
  ExpectUntouched(Temporaries());

  ASSERT_EQ(::chmod(At("").c_str(), 0755), 0);
  ASSERT_TRUE(dos.WriteFileAtomic("D/C", "charlie"));
  ExpectUntouched();
}

}  // namespace
}  // namespace kestrel
