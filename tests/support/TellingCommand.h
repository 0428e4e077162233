// TellingCommand: a printing command that says its process number first, so
// that a test can end it and see it ended; Eventually: a bounded wait for a
// condition.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "support/TempDir.h"

namespace kestrel::test {

// Waits up to 10 s for `done`.
inline bool Eventually(const std::function<bool()>& done) {
  using Clock = std::chrono::steady_clock;
  for (const auto until = Clock::now() + std::chrono::seconds(10); Clock::now() < until;
       std::this_thread::sleep_for(std::chrono::milliseconds(5)))
    if (done()) return true;
  return done();
}

// A printing command that says its process number first, so that a test
// can end it and see it ended (a zombie: not yet collected by anyone).
class TellingCommand {
 public:
  // "|" and `body` (by default one that never reads its listing and never
  // ends by itself) after the line that tells the process number.
  explicit TellingCommand(const TempDir& tree, const std::string& body = "exec sleep 100000")
      : pidFile_(tree.Path("command-" + std::to_string(++made_) + ".pid")),
        destination_("|echo $$ > '" + pidFile_ + "'; " + body) {}
  ~TellingCommand() {
    std::ifstream in(pidFile_);
    if (pid_ > 0 || in >> pid_) {
      if (!Ended()) ::kill(pid_, SIGKILL);
    }
  }
  const std::string& Destination() const { return destination_; }
  pid_t Pid() {
    if (pid_ <= 0) {
      EXPECT_TRUE(Eventually([&] {
        std::ifstream in(pidFile_);
        return static_cast<bool>(in >> pid_);
      }));
    }
    return pid_;
  }
  bool Ended() {
    std::ifstream stat("/proc/" + std::to_string(Pid()) + "/stat");
    std::string pid, name, state;
    return !(stat >> pid >> name >> state) || state == "Z";
  }
  void End(int signal) {
    ASSERT_EQ(::kill(Pid(), signal), 0);
    ASSERT_TRUE(Eventually([&] { return Ended(); }));
  }

 private:
  static inline int made_ = 0;
  std::string pidFile_, destination_;
  pid_t pid_ = -1;
};

}  // namespace kestrel::test
