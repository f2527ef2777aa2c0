// Statements passed over to the end of a line (the rest of a false IF's
// line, a loop's body after its last pass): a run of them that was passed
// over whole, every statement but the last an assignment, is remembered by
// where it starts, and passed over again at once while the tables and the
// blocks are as they were (memo_runs.cpp tells how).
#pragma once
#include "interpreter/run_state.h"

// Set by process_statement: the statement it just ran was an assignment to
// a double or string variable or element, passed over.
extern bool passed_over_assignment;

// The remembered road of one line's statements, as process_statements runs
// them: before_statement may put the scanner behind a remembered run (on its
// last statement), or start watching a run passed over for the first time;
// after_statement and line_ended tell the watch how the run went. A watch
// still running when the object ends is abandoned.
class passed_over_line {
 public:
  passed_over_line() = default;
  passed_over_line(const passed_over_line&) = delete;
  passed_over_line& operator=(const passed_over_line&) = delete;
  ~passed_over_line() {
    if (watching_) abandon_watch();
  }
  // (Inline: the statement loop calls them around every statement.)
  void before_statement() {
    if (no_execute || watching_) watch_before_statement();
  }
  void after_statement() {
    if (watching_) watch_after_statement();
  }
  void line_ended() {
    if (watching_) watch_line_ended();
  }

 private:
  void watch_before_statement();
  void watch_after_statement();
  void watch_line_ended();
  void abandon_watch();
  bool replayed_ = false;
  bool watching_ = false;
};
