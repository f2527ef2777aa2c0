// Single-key reads from standard input (INKEY$ in console mode).
#include "platform/terminal_keys.h"

#include <stdio_ext.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iterator>

#include "platform/console.h"

namespace {

// What a signal during the wait needs to put the terminal back.
termios signal_restore_settings{};
volatile sig_atomic_t signal_restore_fd = -1;

// Restores the terminal, then lets the signal do what it did before.
extern "C" void restore_terminal_and_reraise(int signal_number) {
  if (signal_restore_fd >= 0) tcsetattr(signal_restore_fd, TCSANOW, &signal_restore_settings);
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

}  // namespace

raw_terminal_guard::raw_terminal_guard(int fd) : fd_(fd) {
  if (tcgetattr(fd_, &saved_) != 0) return;
  signal_restore_settings = saved_;
  signal_restore_fd = fd_;
  for (std::size_t i = 0; i < std::size(raw_terminal_guarded_signals); ++i) {
    // A signal the program ignored stays ignored, and one it handles itself
    // (console mode's Ctrl+C) keeps its handler: the wait then ends and this
    // guard puts the terminal back on its way out. Only a signal left at its
    // default gets the restoring handler, so no handler is ever put in and
    // taken out again (a signal between the two would find the wrong one).
    struct sigaction current {};
    sigaction(raw_terminal_guarded_signals[i], nullptr, &current);
    if (current.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = restore_terminal_and_reraise;
    sigemptyset(&action.sa_mask);
    if (sigaction(raw_terminal_guarded_signals[i], &action, &previous_[i]) == 0) replaced_[i] = true;
  }
  termios raw = saved_;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));  // signals (Ctrl-C) stay on
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  active_ = tcsetattr(fd_, TCSANOW, &raw) == 0;
}

raw_terminal_guard::~raw_terminal_guard() {
  if (active_) tcsetattr(fd_, TCSANOW, &saved_);
  if (signal_restore_fd < 0) return;
  for (std::size_t i = 0; i < std::size(raw_terminal_guarded_signals); ++i)
    if (replaced_[i]) sigaction(raw_terminal_guarded_signals[i], &previous_[i], nullptr);
  signal_restore_fd = -1;
}

int terminal_read_key(unsigned char& key) {
  console_flush();
  int c;
  if (isatty(STDIN_FILENO) == 1) {
    // Keys typed before the wait do not count: drop them.
    __fpurge(stdin);
    tcflush(STDIN_FILENO, TCIFLUSH);
    raw_terminal_guard guard(STDIN_FILENO);
    do {
      // An ending signal ends the wait; the run ends at the next safe point.
      if (!console_wait_for_input()) return -1;
      errno = 0;
      c = std::getchar();
      if (c == EOF && errno == EINTR) std::clearerr(stdin);
    } while (c == EOF && errno == EINTR);
  } else {
    if (!console_wait_for_input()) return -1;
    c = std::getchar();
  }
  if (c == EOF) return std::ferror(stdin) ? -1 : 0;
  key = static_cast<unsigned char>(c);
  return 1;
}
