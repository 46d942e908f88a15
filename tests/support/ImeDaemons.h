#pragma once
// A private input method set-up for one test program: a D-Bus daemon, an
// IBus daemon and the tests' own engines (tests/support/ime/test_engine.py),
// each in a process of its own, with a scratch HOME, so that test programs
// running side by side share nothing. IBUS_ADDRESS points this process at
// the daemon while the object lives; the processes are stopped by their ids
// when it goes. Every wait is bounded: a missing program fails the start
// with a message, it does not hang.

#include <string>
#include <sys/types.h>

// The engines: a kana converter with a clause for each kana, candidates
// (seven for "あ" and "か", five a page) and an input mode toggled by F10,
// which also hides (F5, F7) and shows again (F6, F8) its composition and
// its candidates without sending them anew; the same converter marking its
// clauses with one underline under the whole and a highlight on the
// selected clause; and a keyboard layout that takes no key. The daemon
// also knows the engines installed on the system (ibus-anthy's "anthy").
constexpr char kKanaEngine[] = "movan-kana";
constexpr char kHighlightKanaEngine[] = "movan-kana-highlight";
constexpr char kLayoutEngine[] = "xkb:movan::layout";

class ImeDaemons {
 public:
  ImeDaemons();
  ~ImeDaemons();
  ImeDaemons(const ImeDaemons&) = delete;
  ImeDaemons& operator=(const ImeDaemons&) = delete;

  // Empty once everything runs; else what failed.
  const std::string& Error() const { return error_; }
  // Makes the engine the daemon's global one. Empty, or why not.
  std::string UseEngine(const std::string& name);

 private:
  bool Start();
  std::string scratch_;
  std::string error_;
  std::string savedAddress_;
  bool hadAddress_ = false;
  pid_t bus_ = -1;
  pid_t daemon_ = -1;
  pid_t engine_ = -1;
  int engineIn_ = -1;   // commands to the engine process
  int engineOut_ = -1;  // its answers
};
