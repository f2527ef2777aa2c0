// Run control: the Run driver, the line and statement loop with its stepping,
// trace and Kill hooks, and the road of a typed command line.
#include "interpreter/run_control.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "session/paths.h"
#include "interpreter/assignment.h"
#include "interpreter/commands.h"
#include "interpreter/control_flow.h"
#include "interpreter/data_read.h"
#include "interpreter/datetime.h"
#include "interpreter/debugging.h"
#include "interpreter/errors.h"
#include "interpreter/expression.h"
#include "interpreter/file_table.h"
#include "interpreter/files.h"
#include "interpreter/functions.h"
#include "interpreter/keywords.h"
#include "interpreter/output_channels.h"
#include "graph/graph_window.h"
#include "interpreter/program_buffer.h"
#include "interpreter/random.h"
#include "interpreter/run_position.h"
#include "interpreter/run_state.h"
#include "interpreter/scan_state.h"
#include "interpreter/memo.h"
#include "interpreter/memo_lines.h"
#include "interpreter/memo_runs.h"
#include "interpreter/remembered_statements.h"
#include "interpreter/scanner.h"
#include "interpreter/statements.h"
#include "interpreter/temp_levels.h"
#include "interpreter/user_functions.h"
#include "interpreter/variables.h"
#include "interpreter/window_controls.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "ports/frontend_port.h"
#include "rizozira/long_number.h"

int step_requested = 0;
int run_step_needs_enable = 1;
int step_banner_pending = 0;
int immediate_command_pending = 0;
int input_waiting = 0;
int command_typed = 0;
int command_in_pause = 0;
int program_running = 0;
int messagebox_active = 0;

int run_mode = RUN_MODE_RUN;
int program_already_loaded = 0;
int program_load_failed = 0;

char command_line[256] = {};
int body_nesting = 0;

namespace {

// Counts one level of run_program_lines for the nesting bound.
struct nesting_guard {
  nesting_guard() { ++body_nesting; }
  ~nesting_guard() { --body_nesting; }
  nesting_guard(const nesting_guard&) = delete;
  nesting_guard& operator=(const nesting_guard&) = delete;
};

// A line too long for the console's buffer, typed at a pause: refused as a
// line too long to run is refused, error 24 with the line's start echoed.
void refuse_long_step_line(const char* head, std::size_t count) {
  scan_line paused;
  point_scan_at(head, head + count);
  report_error_at(0, err_statement_too_long_255);
  paused.restore();
}

// Console mode while stepping: one line from the console; an empty line runs
// the next statement, any other line becomes an immediate command, a line
// too long is refused and the pause reads another. End of input turns
// stepping off so that the program can finish.
void read_console_step_line() {
  char line[256];
  for (;;) {
    std::size_t count = 0;
    bool too_long = false;
    if (!read_console_command(line, sizeof line, count, too_long)) {
      step_mode = 0;
      step_banner_pending = 0;
      return;
    }
    if (too_long) {
      refuse_long_step_line(line, count);
      continue;
    }
    if (count == 0) return;
    std::memcpy(command_line, line, count + 1);
    immediate_command_pending = 1;
    return;
  }
}

// Echoes the current line with the caret under the statement.
void echo_statement() {
  error_column = 0;
  report_error(error_code_echo_only);
}

// Takes a Kill request: the run ends as END ends it, with error 106. A
// request already taken (the run has ended) is not reported again.
[[gnu::cold, gnu::noinline]] int take_kill_request() {
  if (program_ended && !prescan_mode) return -1;
  chain_pending = 0;
  scan_pointer = line_end;
  run_pos.program_offset = program_length;
  program_ended = 1;
  step_mode = debug_mode = input_waiting = 0;
  graph_repaint_if_changed();
  return report_error_at(0, err_user_interrupted_program);
}

// What a line fetch does when an ending signal (console mode) or a Kill
// request (the window) is pending: console mode ends at the signal; Kill ends
// the run. 0 when the run goes on (a signal with no one to hand it to), else
// the negative result the line loop returns.
[[gnu::cold, gnu::noinline]] int line_loop_interrupted() {
  console_check_interrupt();
  return kill_requested ? take_kill_request() : 0;
}

}  // namespace

bool read_console_command(char* buffer, std::size_t size, std::size_t& count, bool& too_long) {
  too_long = false;
  settle_reported_failure();  // the user gives a new line
  if (!console_read_line(buffer, size, count)) return false;
  if (count + 1 == size && buffer[count - 1] != '\n') {
    char rest[256];
    std::size_t more = 0;
    while (console_read_line(rest, sizeof rest, more) && rest[more - 1] != '\n') {
    }
    // The line's start stays for the refusal's echo; none of it runs.
    too_long = true;
    return true;
  }
  if (count >= 1 && buffer[count - 1] == '\n') buffer[--count] = 0;
  if (count >= 1 && buffer[count - 1] == '\r') buffer[--count] = 0;
  return true;
}

void reset_run_flags() {
  static_cast<block_context&>(blocks) = block_context{};
  blocks.return_seen = blocks.wend_seen = blocks.next_seen = 0;
  no_execute = 0;
  blocks.loop_condition = 0;
  program_ended = 0;
  blocks.resume_at_body = 0;
  command_typed = 0;
  kill_requested = 0;
  stmt_io.print_to_string = 0;
  stmt_io.print_string_assigned = 0;
  stmt_io.print_string_target = nullptr;
  reset_print_channel(print_string_channel);
  messagebox_active = 0;
}

void enter_line_text(char* buffer, std::uint32_t length, std::uint32_t origin) {
  line_start = scan_pointer = statement_start = buffer;
  line_length = static_cast<std::int32_t>(length);
  line_end = buffer + length;
  line_text_origin = origin;
  line_text_epoch = memo.epoch;
  run_pos.goto_target = 0;
}

bool while_open_in_if() {
  return blocks.in_if && blocks.block_kind == BLOCK_WHILE && blocks.in_while && !blocks.wend_seen;
}

std::uint32_t line_end_offset(std::uint32_t start) {
  if (start >= program_length) return start;
  const void* lf = std::memchr(program_buffer + start, '\n', program_length - start);
  // The LF belongs to the line.
  return lf ? static_cast<std::uint32_t>(static_cast<const char*>(lf) - program_buffer) + 1 : program_length;
}

int fetch_program_line(std::uint32_t& length, char* buffer, std::uint32_t& next, std::uint32_t& start) {
  // The line loop's general road fetches here, and a line there may run no
  // statement (a blank line, a number alone): the fetch sees an ending signal
  // and Kill first. (A remembered line always starts a statement, which sees
  // them.)
  if ((kill_requested | console_interrupt_flag) != 0) [[unlikely]] {
    if (int interrupted = line_loop_interrupted(); interrupted < 0) return interrupted;
  }
  start = run_pos.program_offset;
  line_record* known = line_record_at(start);
  const std::uint32_t end = known ? known->end : line_end_offset(start);
  std::uint32_t bytes = end - start;
  if (bytes > max_line_bytes) {
    // Show the start of the line in the report, then refuse it.
    std::memcpy(buffer, program_buffer + start, max_line_bytes);
    buffer[max_line_bytes] = 0;
    line_start = scan_pointer = statement_start = buffer;
    line_text_origin = 0;
    line_length = static_cast<std::int32_t>(max_line_bytes);
    line_end = buffer + max_line_bytes;
    return report_error_at(0, err_statement_too_long_255);
  }
  // The line's text without its LF or CR LF, into the buffer.
  const char* text = program_buffer + start;
  const std::uint32_t raw_bytes = bytes;
  if (known && known->length >= 0) {
    bytes = static_cast<std::uint32_t>(known->length);
  } else {
    if (bytes > 0 && text[bytes - 1] == '\n') --bytes;
    if (bytes > 0 && text[bytes - 1] == '\r') --bytes;
    if (known) known->length = static_cast<std::int32_t>(bytes);
  }
  const bool ended_cr = bytes < raw_bytes && text[bytes] == '\r';
  std::memcpy(buffer, text, bytes);
  buffer[bytes] = 0;
  length = bytes;
  next = end;
  run_pos.next_line_offset = end;
  if (debug_mode && ended_cr) {
    std::string echo(buffer, bytes);
    echo += '\n';
    print_text(echo);
  }
  return 0;
}

int run_program_lines() {
  nesting_guard depth;
  if (body_nesting > max_body_nesting) {
    error_column = 0;
    return report_error_message(err_invalid_statement, "FOR, WHILE and GOSUB nested more than 1000 deep.");
  }
  char line_buffer[max_line_bytes + 1];
  // The outermost line loop leaves no scan state pointing into its buffer:
  // a report made after the run (a working-folder check, a failed load)
  // finds no line to show.
  struct release_outermost_line {
    const char* buffer;
    ~release_outermost_line() {
      const auto at = reinterpret_cast<std::uintptr_t>(line_start);
      const auto first = reinterpret_cast<std::uintptr_t>(buffer);
      if (body_nesting != 1 || at < first || at > first + max_line_bytes) return;
      line_start = line_end = scan_pointer = statement_start = nullptr;
      line_length = 0;
      line_text_origin = 0;
    }
  } release{line_buffer};
  int result = 0;
  program_ended = 0;
  for (;;) {
    if (run_pos.program_offset >= program_length) {
      if (program_ended && !prescan_mode) return -1;
      if (blocks.block_kind == BLOCK_FOR && blocks.in_for && !blocks.next_seen) {
        return report_error_at(0, err_for_without_next);
      }
      if (blocks.block_kind == BLOCK_WHILE && blocks.in_while && !blocks.wend_seen) {
        return report_error_at(0, err_while_without_wend);
      }
      if (blocks.block_kind == BLOCK_GOSUB && blocks.in_gosub && !blocks.return_seen) {
        return report_error_at(0, err_gosub_without_return);
      }
      return result;
    }
    std::uint32_t length = 0, next = 0, start = 0;
    const remembered_line road = run_remembered_line(line_buffer, result, next);
    if (road == remembered_line::passed) {
      run_pos.program_offset = next;
      continue;
    }
    if (road == remembered_line::ran) {
      if (result < 0) return report_error(err_return_processing_statement_line);
    } else if (int fetched = fetch_program_line(length, line_buffer, next, start); fetched < 0) {
      return fetched;
    } else if (length > 0) {
      // A copy of the pre-scanned text: the scanner may remember its items.
      enter_line_text(line_buffer, length, next <= memo.text_limit ? start + 1 : appended_line_origin(start));
      if (blocks.resume_at_body) {
        scan_pointer += blocks.body_column <= length ? blocks.body_column : length;
        blocks.resume_at_body = 0;
      }
      result = process_statement_line();
      if (result < 0) return report_error(err_return_processing_statement_line);
    }
    if (program_ended || (blocks.in_gosub && blocks.return_seen) || (blocks.in_while && blocks.wend_seen) || (blocks.in_for && blocks.next_seen) ||
        blocks.resume_at_body) {
      // An ended run returns whatever line it stands on (a line typed at a
      // pause or a function body may have put the position back).
      if (program_ended && !prescan_mode) return -1;
      continue;
    }
    if (run_pos.goto_target != 0) {
      int index = find_statement_number(run_pos.goto_target);
      if (index < 0) {
        return report_error_at(0, err_statement_number_not_found);
      }
      run_pos.program_offset = statement_number_table[index].line_offset;
      continue;
    }
    run_pos.program_offset = next;
  }
}

int process_statement_line() {
  run_pos.line_statement_number = 0;
  run_pos.first_data_on_line = 0;
  // A line of the pre-scanned text has its number read once: the number and
  // where it ends are kept with the line.
  line_record* record =
      scan_pointer == line_start && memo_key_at(line_start) != 0 ? line_record_at(line_text_origin - 1) : nullptr;
  int found;
  if (record && record->number_found >= 0) {
    found = record->number_found;
    if (found == 1) {
      statement_number = record->number;
      scan_pointer = line_start + record->number_end;
    }
  } else {
    found = get_statement_number(0);
    if (record && found >= 0) {
      record->number_found = found;
      record->number = statement_number;
      record->number_end = static_cast<std::uint32_t>(scan_pointer - line_start);
    }
  }
  if (found == -1) return report_error(err_invalid_statement_number);
  if (found < 0) return found;
  if (found == 1) {
    // "10: PRINT" is a numbered line whose first statement follows the colon.
    if (scan_pointer < line_end && *scan_pointer == ':') ++scan_pointer;
    run_pos.line_statement_number = statement_number;
    if (debug_mode) {
      char text[64];
      std::snprintf(text, sizeof text, "Statement Number:    %u \n", statement_number);
      print_text(text);
    }
  }
  if (record && record->statement_column < 0 && peek_nonblank() != '\0')
    record->statement_column = static_cast<std::int32_t>(scan_pointer - line_start);
  return process_statements();
}

int process_statements() {
  int result = 0;
  passed_over_line passing;
  for (;;) {
    if (scan_pointer >= line_end) {
      if (while_open_in_if()) return report_error_at(0, err_while_within_if_statement_not);
      passing.line_ended();
      return result;
    }
    if (peek_nonblank() == 0) {
      passing.line_ended();
      return result;
    }
    passing.before_statement();
    result = process_statement();
    if (result < 0) return report_error(err_return_processing_statement);
    if (result == 1) return 1;
    passing.after_statement();
    skip_blanks();  // "GOSUB 100 : PRINT": the statement may stop before blanks
    if (scan_pointer < line_end && *scan_pointer == ':') ++scan_pointer;
  }
}

namespace {

// What follows every statement that ran to its end: the controls a step
// request may have changed. Returns result.
int statement_done(int result) {
  settle_reported_failure();  // the statement ran to its end: nothing is passing up
  if (run_step_needs_enable) {
    frontend_port().enable_control(IDC_RUN_STEP, true);
    run_step_needs_enable = 0;
  }
  // Run/Step pressed during the computation: the pause it asked for starts at
  // the next statement, with the stepping pause's controls.
  if (computing_busy && (step_mode || step_requested)) controls_show_stepping(COMMAND_BOX_FOCUSED);
  computing_busy = 0;
  return result;
}

}  // namespace

namespace {

// A line typed at a stepping pause (kept out of the statement loop's own
// code): runs it. True when it ended the run.
[[gnu::cold, gnu::noinline]] bool run_pause_command() {
  immediate_command_pending = 0;
  step_requested = 1;
  const bool run_ended = run_immediate_while_stepping() != 0;
  // The paused statement waits for its own Step (or console line) again,
  // whatever the typed line was: a command word or a refused line, which
  // run no statement, must not leave the step request behind for it.
  step_requested = 0;
  if (!console_mode && !step_mode) controls_command_idle();
  return run_ended;
}

// What comes before every statement: the window's events, a step request,
// stepping's wait and banner, Kill, an immediate command typed while
// stepping; the statement then starts at scan_pointer. 0, the negative code
// of a Kill's report, or 1 when an immediate command ended the run (the
// statement does not run).
[[gnu::always_inline]] inline int before_statement() {
  for (;;) {
    settle_reported_failure();  // a statement starts: any earlier failure was dealt with
    user_call_reset_if_idle();
    graph_repaint_throttled();
    if (!console_mode) {
      if (!step_mode) {
        pump_window_events();
        if (!kill_requested) take_step_request();
      } else if (!step_banner_pending) {
        graph_repaint_if_changed();
        controls_focus_command_box();
        pump_window_events();
        wait_for_events_until([] { return !step_mode || step_requested || immediate_command_pending; }, false);
      }
    } else {
      // A statement of an immediate command (step_requested set for it) runs
      // without waiting for another console line.
      console_check_interrupt();  // Ctrl+C ends console mode here, between statements
      bool stepped = step_requested != 0;
      take_step_request();
      if (step_mode && !no_execute && !step_banner_pending && !stepped) read_console_step_line();
    }

    if (kill_requested) return take_kill_request();
    if (immediate_command_pending) {
      // The typed line ended the run (END, CHAIN or Kill, on the line or
      // where it led): the paused statement does not run, and its line ends
      // as at an END.
      if (run_pause_command()) return 1;
      continue;
    }

    statement_start = scan_pointer;
    error_column = 0;  // a report before the statement notes a column points at its start
    take_step_request();
    if (step_mode && !no_execute) {
      if (step_banner_pending) {
        char field[16];
        format_offset_field(run_pos.program_offset, field, sizeof field);
        char banner[96];
        std::snprintf(banner, sizeof banner, "User interrupted program at offset%s. Next statement is:\r\n", field);
        print_text(banner);
        echo_statement();
        print_text("\nStepping...(click STEP or CONTINUE)\n");
        step_banner_pending = 0;
        controls_restore_command_label();  // stepping: "Stepping -- Command:"
        frontend_port().enable_control(IDC_RUN, true);
        continue;
      }
      print_text("\n");
      echo_statement();
      controls_restore_command_label();  // stepping: "Stepping -- Command:"
    }
    return 0;
  }
}

}  // namespace

int process_statement() {
  if (int ready = before_statement(); ready != 0) return ready;

  if (trace_mode && !step_mode && !no_execute) {
    graph_repaint_if_changed();
    print_text("\n");
    echo_statement();
  }

  passed_over_assignment = false;
  const memo_stamp statement_stamp = memo_now();  // (an assignment run is remembered under it)
  unremembered_assignment = 0;
  expr_item item;
  int result = 0;
  // An element read here is the target of an assignment: its name is not
  // made, since the right side's items replace it before anything reads it
  // (do_assignment makes it again for the result line DEBUG shows).
  element_name_unused = true;
  if (run_remembered_statement(result)) return result < 0 ? result : statement_done(0);
  int type = get_statement_item(item);
  if (type >= double_target_item) {
    // A simple double or string variable, "=" next.
    {
      temp_level_guard level;
      result = type == double_target_item ? assign_double_variable(item) : assign_string_variable_target(item);
    }
    if (result < 0) return result;
    passed_over_assignment = no_execute;
    if (unremembered_assignment != 0) remember_assignment(statement_start + item.column, statement_stamp);
    return statement_done(0);
  }
  if (type < 0) return report_error(err_return_get_item);

  switch (type) {
    case ITEM_DOUBLE:
    case ITEM_STRING:
    case ITEM_LONG:
    case ITEM_FIELD:
    case ITEM_STRING_ARRAY:
    case ITEM_NUMERIC_ARRAY:
      if (peek_nonblank() != '=') {
        return report_error_at(item.column, err_invalid_statement);
      }
      {
        temp_level_guard level;
        result = do_assignment(static_cast<int>(type), item, 0);
      }
      if (result < 0) return result;
      passed_over_assignment = no_execute && (type == ITEM_DOUBLE || type == ITEM_STRING);
      if (unremembered_assignment != 0) remember_assignment(statement_start + item.column, statement_stamp);
      result = 0;
      break;
    case ITEM_STATEMENT: {
      {
        temp_level_guard level;
        result = do_keyword_statement(static_cast<int>(item.value.token));
      }
      if (result == 1) {
        scan_pointer = statement_start;
        return 1;
      }
      if (result < 0) return report_error(err_return_do_keyword_statement);
      break;
    }
    case ITEM_COMMAND: {
      temp_level_guard level;
      result = do_command(static_cast<int>(item.value.token));
      if (result < 0) return result;
      return 0;
    }
    default:
      return report_error_at(item.column, err_invalid_statement);
  }

  return statement_done(result);
}

int execute_statement_text(const char* text) {
  char buffer[max_line_bytes + 1];
  std::size_t length = std::strlen(text);
  if (length > max_line_bytes) length = max_line_bytes;
  std::memcpy(buffer, text, length);
  buffer[length] = 0;

  int result;
  {
    scan_text_guard scan(buffer, buffer + length);
    result = process_statements();
  }
  return result < 0 ? report_error(err_return_processing_statement_line) : result;
}

int classify_command_line() {
  statement_start = scan_pointer = line_start;
  expr_item item;
  int type = get_item(item, GI_STATEMENT_START);
  if (type < 0) return type;  // already reported; running the text would report it again
  if (type == ITEM_NUMBER_AT_START) {
    return report_error_at(0, err_statement_number_invalid_in_command);
  }
  if (type != ITEM_COMMAND) {
    scan_pointer = line_start;
    return 1;
  }
  int result = 0;
  command_typed = 1;
  {
    temp_level_guard level;
    result = do_command(static_cast<int>(item.value.token));
  }
  command_typed = 0;
  if (result >= 0 && line_start != nullptr && peek_nonblank() != 0) result = report_error_here(err_extra_characters_on_line);
  graph_repaint_if_changed();
  return result < 0 ? result : 0;
}

std::uint32_t typed_line_offset = no_typed_line;
std::uint32_t typed_line_end_offset = no_typed_line;

bool statement_is_typed() {
  return typed_line_offset != no_typed_line && run_pos.program_offset >= typed_line_offset &&
         run_pos.program_offset < typed_line_end_offset;
}

int run_typed_line() {
  static const char end_line[] = "\r\nend\r\n";
  constexpr std::uint32_t end_line_length = sizeof end_line - 1;
  std::uint32_t length = static_cast<std::uint32_t>(line_end - line_start);
  if (program_buffer == nullptr ||
      static_cast<std::uint64_t>(program_length) + length + 10 >= program_buffer_size) {
    print_text("Insufficient program file buffer space.\n");
    return 0;
  }
  std::uint32_t saved_length = program_length;
  const appended_text_scope appended(saved_length);
  std::uint32_t saved_typed_offset = typed_line_offset;
  std::uint32_t saved_typed_end = typed_line_end_offset;
  std::memcpy(program_buffer + program_length, end_line, end_line_length);
  program_length += end_line_length;
  std::uint32_t line_offset = program_length;
  std::memmove(program_buffer + program_length, line_start, length);
  program_length += length;
  program_buffer[program_length++] = '\r';
  program_buffer[program_length++] = '\n';
  program_buffer[program_length] = 0;

  // The lines run from buffers of their own levels; the typed text is the
  // caller's line again afterwards, scanned to its end.
  scan_line typed;
  run_pos.program_offset = line_offset;
  blocks.resume_at_body = 0;
  chain_pending = 0;
  typed_line_offset = line_offset;
  typed_line_end_offset = program_length;
  int result = run_program_lines();
  typed_line_offset = saved_typed_offset;
  typed_line_end_offset = saved_typed_end;

  program_length = saved_length;
  program_buffer[program_length] = 0;
  typed.restore_line();
  statement_start = line_start;
  scan_pointer = line_end;
  return result;
}

int run_immediate_while_stepping() {
  // The interrupted statement's parse state, put back after the typed line.
  scan_line paused;
  {
    block_frame frame;
    const run_position_frame position;

    enter_outermost_blocks();  // a pending BREAK belongs to the paused loop
    no_execute = blocks.skip_block = 0;

    char typed[sizeof command_line];
    std::memcpy(typed, command_line, sizeof typed);
    typed[sizeof typed - 1] = 0;
    point_scan_at(typed, typed + std::strlen(typed));

    command_in_pause = 1;
    int classified = classify_command_line();
    if (classified == 1) run_typed_line();
    command_in_pause = 0;
    graph_repaint_if_changed();
  }
  paused.restore();
  if (!program_ended) return 0;
  // The typed line ended the run: the line loop stands where END leaves it,
  // not on the paused line again.
  scan_pointer = line_end;
  run_pos.program_offset = program_length;
  return 1;
}

namespace {

// What the end of a program's run puts back, whether it ran to its end,
// stopped at an error or its CHAIN failed to load the next program: every
// file written out and closed, trace and LONG ALL off.
void end_program_run() {
  channels_close_all();
  trace_mode = 0;
  set_long_all_mode(0);
}

}  // namespace

void end_stepping() { step_mode = step_banner_pending = step_requested = 0; }

int run_loaded_program() {
  reset_run_flags();
  stmt_io.current_channel = 0;
  reset_print_channel(0);
  output_column = 0;
  long_modes_run_start();
  data_reset_reading_state();
  set_degrees_mode(0);
  datetime_run_start(chain_keepdata);
  run_pos.program_offset = 0;
  blocks.loop_line_offset = blocks.loop_statement_column = 0;
  long_run_start();
  if (program_load_failed) {
    // A program chained to that has errors ends the chain here: the run is
    // over, as at the end of a program (else the chain would load it again).
    if (chain_pending) {
      chain_pending = 0;
      end_program_run();
    }
    line_start = nullptr;
    restore_working_folder();
    return report_error(err_program_has_errors_run);
  }
  random_reset();
  channels_reset_counts();
  if (!chain_keepdata) clear_all_variables(graph_texts_when_cleared::kept_shown);
  if (!chain_pending) graph_window_destroy();
  if (step_requested) {
    step_banner_pending = 1;
    controls_show_stepping(COMMAND_BOX_UNTOUCHED);
  }
  program_running = 1;
  chain_pending = 0;
  chain_keepdata = 0;
  int result = run_program_lines();
  graph_repaint_if_changed();
  if (!chain_pending) end_program_run();
  program_running = 0;
  restore_working_folder();
  return result;
}

namespace {

// A run sequence that ends before its program ran (a program that cannot be
// loaded, also one a CHAIN names, or no program at all): code is reported
// (with no line echoed; 0 for none), followed by the path tried when one is
// given; then the run that chained, if any, ends as at an error, stepping
// ends, and the window goes back to idle. Returns the reported code, or -1
// when code is 0 (the failure was reported where it happened).
int end_run_sequence_early(bool chaining, int code, const std::string* tried = nullptr) {
  chain_pending = 0;
  int result = -1;
  if (code != 0) {
    error_column = 0;
    line_start = nullptr;
    result = report_error(code);
    if (tried != nullptr) print_text(*tried + "\n");
  }
  if (chaining) end_program_run();
  end_stepping();
  if (run_mode != RUN_MODE_LOAD_ONLY) frontend_port().run_finished();
  restore_working_folder();
  return result;
}

// The CHAIN step of a run: the chained program's name, resolved in the
// program folder, becomes the program to load next. 0, or -1 when the name
// cannot be resolved (reported by the path code; the caller reports the
// failed load).
int chain_target_in_program_folder() {
  std::string next_program = path_from_program_text(chain_file_name);
  if (path_normalize_in_program_folder(next_program) < 0) return -1;
  source_file_path = next_program;
  return 0;
}

int follow_chain() {
  if (chain_target_in_program_folder() < 0) return end_run_sequence_early(true, err_unable_to_load_program);
  if (step_mode) print_text("\n----- Chaining to New Program -------\n");
  return 0;
}

// Runs source_file_path and the programs it chains to; chain_pending set
// on entry makes the first program a chained one.
int run_program_sequence() {
  for (;;) {
    bool chaining = chain_pending != 0;
    reset_run_flags();
    // A RUN of the text already in the buffer keeps the verdict of its last
    // pre-scan, so a program with errors stays refused (error 104).
    if (!program_already_loaded) program_load_failed = 0;
    if (!chain_keepdata) clear_all_variables(graph_texts_when_cleared::kept_shown);
    channels_free_fields();
    command_typed = 0;
    int scanned = 0;
    if (!program_already_loaded) {
      if (load_program_file(0) != 0) {
        program_load_failed = 1;
        // Names are looked up in the working folder (the window's field, the
        // console's current folder) or the program folder, not always where
        // the user may think: say which file was tried.
        return end_run_sequence_early(chaining, err_unable_to_load_program, &source_file_path);
      }
      int saved_step = step_mode;
      step_mode = 0;
      scanned = prescan_program();
      step_mode = saved_step;
      if (scanned < 0)
        program_load_failed = 1;
      else if (run_mode == RUN_MODE_LOAD_ONLY)
        print_screen_item_line("\nProgram successfully loaded. No errors\n");
    } else if (!program_load_failed) {
      // The text is already loaded, but CLEAR may have emptied the function
      // table and every run start empties the FIELD table: scan the same text
      // again to rebuild them, without loading APPEND and INCLUDE files twice.
      int saved_step = step_mode;
      step_mode = 0;
      prescan_loads_files = 0;
      scanned = prescan_program();
      prescan_loads_files = 1;
      step_mode = saved_step;
      if (scanned < 0) program_load_failed = 1;
    }
    program_already_loaded = 0;
    if (!chaining) {
      debug_mode = 0;
      debug_reset_options();
    }
    if (!chaining && !chain_keepdata) set_long_all_mode(0);
    set_degrees_mode(0);
    if (run_mode == RUN_MODE_LOAD_ONLY) {
      restore_working_folder();
      return scanned;
    }
    if (program_length == 0) return end_run_sequence_early(chaining, err_no_program_loaded);
    frontend_port().enable_control(IDC_KILL, true);
    run_loaded_program();
    settle_reported_failure();  // the run is over: a failure that ended it has been told
    if (chain_pending && !kill_requested) {
      if (int failed = follow_chain(); failed < 0) return failed;
      continue;
    }
    if (step_mode) print_text("\n----- Program Terminated-------\n");
    end_stepping();
    frontend_port().run_finished();
    chain_pending = 0;
    restore_working_folder();
    return 0;
  }
}

}  // namespace

int take_typed_program_name(std::string_view text) {
  std::string path = path_from_program_text(text);
  run_start_folder = path_current_directory();
  if (path_normalize(path) < 0) return -1;
  if (path_split(path, program_folder, program_file_name, PATH_BASE_WORKING) < 0) return -1;
  source_file_path = path;
  return 0;
}

int run_program() {
  chain_pending = 0;
  chain_keepdata = 0;
  return run_program_sequence();
}

int run_typed_chain() {
  if (!chain_pending || kill_requested) {
    chain_pending = 0;
    return 0;
  }
  if (chain_typed) {
    // A CHAIN written on the typed line: no program runs at the prompt, so
    // the name is found as RUN finds a typed one, and its folder becomes the
    // program folder of the chain.
    if (take_typed_program_name(chain_file_name) < 0) return end_run_sequence_early(true, 0);
  } else {
    // The program's own CHAIN, reached from the typed line (a GOSUB): its
    // file is in the program folder, as when the program runs it.
    run_start_folder = path_current_directory();
    if (chain_target_in_program_folder() < 0) return end_run_sequence_early(true, err_unable_to_load_program);
  }
  program_already_loaded = 0;
  run_mode = RUN_MODE_RUN;
  line_start = nullptr;  // the typed line has run: a failed load echoes no line
  return run_program_sequence();
}
