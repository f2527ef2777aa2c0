// report_error: the one road for every failure. Echoes the current line with a
// caret under the failing item and prints the message, always on the screen.
#include "interpreter/errors.h"

#include <cstdio>
#include <string>

#include "interpreter/output.h"
#include "interpreter/run_state.h"
#include "interpreter/statement_io.h"
#include "session/session_host.h"

int error_column = 0;
int error_no_echo = 0;
unsigned long error_reports = 0;

namespace {

int failure_flow_depth = 0;      // host calls under way (0 between them and in their events)
bool failure_in_flight = false;  // a failure was reported and is passing up

constexpr int echo_max_chars = 256;   // longest line text echoed
constexpr int caret_max_chars = 255;  // longest line text the caret may stand under

// Length of the current line's text, bounded by line_length (when known) and
// the echo limit, stopping at its line end or terminator.
int current_line_text_length() {
  int bound = echo_max_chars;
  if (line_length > 0 && line_length < bound) bound = line_length;
  int n = 0;
  while (n < bound) {
    char c = line_start[n];
    if (c == '\0' || c == '\r' || c == '\n') break;
    ++n;
  }
  return n;
}

// The line text and, under it, blanks (tabs where the line has tabs) up to the
// first visible character at or after the error column, then "*".
void echo_line_with_caret() {
  int text_length = current_line_text_length();
  std::string echo;
  if (!step_mode && !trace_mode) echo += '\n';
  echo.append(line_start, static_cast<std::size_t>(text_length));
  echo += '\n';

  long n = text_length < caret_max_chars ? text_length : caret_max_chars;
  long column = static_cast<long>(statement_start ? statement_start - line_start : 0) + error_column;
  if (column < 0 || column > n) column = n;
  while (column < n && (line_start[column] == ' ' || line_start[column] == '\t')) ++column;
  for (long i = 0; i < column; ++i) echo += line_start[i] == '\t' ? '\t' : ' ';
  echo += "*\n";
  print_text(echo);
}

// The shared body of every reporter: message is the text to show (null for
// the echo-only code 10000).
int report_with_text(int code, const char* message, bool warning = false) {
  current_channel_scope on_screen(0);  // the report always goes to the screen
  int result = code > 0 ? -code : -1;

  bool quiet = code == 0 || (code != error_code_echo_only && message && message[0] == '-');
  if (quiet && !debug_mode) return result;
  if (failure_flow_depth > 0 && !quiet && !warning && code != error_code_echo_only) {
    // A level above the place that failed: the failure has its report.
    if (failure_in_flight) return result;
    failure_in_flight = true;
  }
  ++error_reports;
  if (!error_no_echo && line_start) echo_line_with_caret();
  if (code != error_code_echo_only) {
    std::string line = "ERROR - ";
    line += (message[0] == '-') ? message + 1 : message;
    line += '\n';
    print_text(line);
  }
  return result;
}

}  // namespace

void settle_reported_failure() { failure_in_flight = false; }

failure_flow::failure_flow() {
  ++failure_flow_depth;
  failure_in_flight = false;
}

failure_flow::~failure_flow() {
  --failure_flow_depth;
  failure_in_flight = false;
}

failure_flow_pause::failure_flow_pause() : depth_(failure_flow_depth), in_flight_(failure_in_flight) {
  failure_flow_depth = 0;
  failure_in_flight = false;
}

failure_flow_pause::~failure_flow_pause() {
  failure_flow_depth = depth_;
  failure_in_flight = in_flight_;
}

int report_error(int code) {
  if (code == error_code_echo_only) return report_with_text(code, nullptr);
  if (code < 0 || code >= error_message_count) {
    // Not a code of the table: say so rather than read outside it.
    char text[64];
    std::snprintf(text, sizeof text, "Unknown error code %d.", code);
    return report_with_text(code, text);
  }
  return report_with_text(code, error_messages[code]);
}

int report_error_here(int code) {
  return report_error_at((scan_pointer && statement_start) ? static_cast<int>(scan_pointer - statement_start) : 0,
                         code);
}

int report_error_at(int column, int code) {
  error_column = column;
  return report_error(code);
}

int report_error_no_echo(int code) {
  error_no_echo = 1;
  int result = report_error(code);
  error_no_echo = 0;
  return result;
}

int report_warning(int code) {
  if (code <= 0 || code >= error_message_count || code == error_code_echo_only) return report_error_no_echo(code);
  error_no_echo = 1;
  int result = report_with_text(code, error_messages[code], true);
  error_no_echo = 0;
  return result;
}

int report_error_message(int code, const char* text) {
  if (code == error_code_echo_only) return report_with_text(code, nullptr);
  return report_with_text(code, text ? text : "");
}

namespace {

// The session code (paths, working folder) reports through this: its errors
// become the interpreter's, and it sees the interpreter's mode and Kill.
class InterpreterSessionHost final : public SessionHost {
 public:
  InterpreterSessionHost() { install_session_host(this); }
  ~InterpreterSessionHost() override { install_session_host(nullptr); }
  bool console_mode() override { return ::console_mode != 0; }
  bool kill_requested() override { return ::kill_requested != 0; }
  int report(int code, const char* message) override {
    return message ? report_error_message(code, message) : report_error(code);
  }
};

// Installed before main runs: every program that can report an error links
// this file.
InterpreterSessionHost session_host;

}  // namespace
