// Single keys from the terminal for INKEY$: raw mode only while a key is
// awaited, the previous terminal settings restored afterwards.
#pragma once
#include <signal.h>
#include <termios.h>

#include <cstddef>

// Reads one key from standard input. On a terminal, pending typed input is
// discarded first and the terminal is put in non-canonical, no-echo mode for
// the wait only. From a pipe or file the next byte is the key.
// Returns 1 with the key, 0 at end of input, -1 on a read error.
int terminal_read_key(unsigned char& key);

// The signals that end the program and so must put the terminal back first.
inline constexpr int raw_terminal_guarded_signals[] = {SIGINT, SIGTERM, SIGQUIT, SIGHUP};

// Puts the terminal on fd in non-canonical, no-echo mode for its lifetime
// and restores the settings it found, whatever way the wait ends (a signal
// that ends the program included). Each guarded signal left at its default
// gets a handler that restores the terminal and then takes the default
// action; one the program handles or ignores is never touched, not even for
// a moment. Not on a terminal (tcgetattr fails), it does nothing.
class raw_terminal_guard {
 public:
  explicit raw_terminal_guard(int fd);
  ~raw_terminal_guard();
  raw_terminal_guard(const raw_terminal_guard&) = delete;
  raw_terminal_guard& operator=(const raw_terminal_guard&) = delete;

 private:
  static constexpr std::size_t guarded_count = sizeof raw_terminal_guarded_signals / sizeof(int);
  int fd_;
  termios saved_{};
  struct sigaction previous_[guarded_count] {};
  bool replaced_[guarded_count] {};
  bool active_ = false;
};
