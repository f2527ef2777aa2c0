// Console I/O over stdin/stdout with CR-LF folding on output.
#include "platform/console.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

volatile std::sig_atomic_t console_interrupt_flag = 0;

namespace {
bool pending_cr = false;  // a CR held back until we know whether LF follows
void (*fault_handler)(console_fault) = nullptr;
bool output_failed = false;
int output_error = 0;

// The signals that end console mode at its next safe point.
constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};

// The first of them counts: a second one while the first is handed over
// changes nothing (the handlers block each other).
extern "C" void note_interrupt(int signal_number) {
  if (console_interrupt_flag == 0) console_interrupt_flag = signal_number;
}

// True when standard input's stream holds bytes not yet taken, so that the
// next getchar returns without reading (glibc's stream fields).
bool input_buffered() { return stdin->_IO_read_ptr < stdin->_IO_read_end; }

void report_fault(console_fault fault) {
  if (fault_handler != nullptr) fault_handler(fault);
}

// After a write: a stream error is a failed console, reported once.
void check_output() {
  if (output_failed || !std::ferror(stdout)) return;
  output_failed = true;
  output_error = errno != 0 ? errno : EIO;
  report_fault(console_fault::output_failed);
}
}  // namespace

void console_catch_faults(void (*handler)(console_fault)) {
  fault_handler = handler;
  std::signal(SIGPIPE, SIG_IGN);
  struct sigaction action {};
  action.sa_handler = note_interrupt;
  sigemptyset(&action.sa_mask);
  for (int s : ending_signals) sigaddset(&action.sa_mask, s);
  action.sa_flags = 0;  // no SA_RESTART: a waiting read returns and sees the flag
  for (int s : ending_signals) {
    struct sigaction previous {};
    sigaction(s, nullptr, &previous);
    // Started with it ignored (nohup, Ctrl+C in a background job): it stays so.
    if (previous.sa_handler == SIG_IGN) continue;
    sigaction(s, &action, nullptr);
  }
}

void console_hand_over_interrupt() { report_fault(console_fault::interrupt); }

bool console_output_failed() { return output_failed; }
int console_output_error() { return output_error; }

bool console_wait_for_input() {
  // Taken from the stream's buffer, or the end of input already seen: the
  // next getchar does not wait.
  if (input_buffered() || std::feof(stdin)) return console_interrupt_flag == 0;
  sigset_t ending;
  sigset_t outside;
  sigemptyset(&ending);
  for (int s : ending_signals) sigaddset(&ending, s);
  // From the check of the flag to the wait the ending signals are held back;
  // the wait lets them in, so one that comes just before it wakes it.
  pthread_sigmask(SIG_BLOCK, &ending, &outside);
  bool readable = false;
  while (console_interrupt_flag == 0) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = ::ppoll(&input, 1, nullptr, &outside);
    // Readable, ended or failed: the read that follows tells which. Another
    // signal (not an ending one) just waits again.
    if (ready > 0 || (ready < 0 && errno != EINTR && errno != EAGAIN)) {
      readable = true;
      break;
    }
  }
  pthread_sigmask(SIG_SETMASK, &outside, nullptr);
  return readable;
}

bool console_read_line(char* buf, std::size_t cap, std::size_t& count) {
  count = 0;
  if (cap == 0) return false;
  buf[0] = 0;
  console_flush();
  while (count + 1 < cap && console_wait_for_input()) {
    errno = 0;
    const int c = std::getchar();
    if (c == EOF) {
      // Another signal that came into the read itself: read again.
      if (std::ferror(stdin) && errno == EINTR) {
        std::clearerr(stdin);
        continue;
      }
      break;
    }
    buf[count++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buf[count] = 0;
  // An ending signal, whether it woke the wait or came with the input (or
  // its end) right behind it, ends the process here, whatever the read gave.
  console_check_interrupt();
  return count > 0;
}

void console_write(std::string_view text) {
  if (output_failed) return;  // nothing more reaches a failed console
  for (char ch : text) {
    if (pending_cr) {
      pending_cr = false;
      if (ch != '\n') std::fputc('\r', stdout);
    }
    if (ch == '\r') {
      pending_cr = true;
      continue;
    }
    std::fputc(ch, stdout);
  }
  if (!text.empty() && (text.back() == '\n' || text.back() == '\r')) std::fflush(stdout);
  check_output();
}

void console_flush() {
  if (output_failed) return;
  if (pending_cr) {
    pending_cr = false;
    std::fputc('\r', stdout);
  }
  std::fflush(stdout);
  check_output();
}

bool console_output_is_terminal() { return isatty(STDOUT_FILENO) == 1; }
bool console_input_is_terminal() { return isatty(STDIN_FILENO) == 1; }
