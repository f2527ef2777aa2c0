// The line memo: what is known of a line of the pre-scanned text (where it
// ends, its length, its statement number, where its first statement starts),
// and the road of the line loop that enters such a line's first statement
// directly. Entries depend on the text alone; lines of other texts (typed
// lines, function bodies) are not kept. Private to the line loop
// (run_control.cpp) and memo_lines.cpp.
#pragma once
#include <cstdint>
#include <cstring>

#include "interpreter/errors.h"
#include "interpreter/memo.h"
#include "interpreter/program_buffer.h"
#include "interpreter/run_control.h"
#include "interpreter/run_state.h"
#include "interpreter/scan_state.h"
#include "interpreter/scanner.h"

struct line_record {
  std::uint32_t end = 0;           // offset behind the line's LF
  std::int32_t length = -1;        // its text without the line end; -1 not known yet
  std::int32_t number_found = -1;  // get_statement_number's 0 or 1; -1 not known yet
  std::uint32_t number = 0;
  std::uint32_t number_end = 0;  // column behind the number
  // Where the line's first statement is read from (behind the number and a
  // ":" when it has a number), for a line that holds a statement; -1
  // otherwise or not known yet.
  std::int32_t statement_column = -1;
};

// Entry of the general road: the record of the line at offset of the
// pre-scanned text, found or made (end known; its other parts are filled by
// the general road as it reads them), or null where the line may not be
// remembered.
line_record* line_record_at(std::uint32_t offset);

// What the line loop does with the line at program_offset.
enum class remembered_line : std::uint8_t {
  general,  // nothing remembered serves: fetch and run the line the long way
  ran,      // the line ran from its record; its result is given
  passed,   // a loop body resumes on the next line: this line has nothing left to run
};

// (Inline below: the line loop tries them for every line it runs.)
namespace line_memo_detail {

extern memo_table<line_record, 2048> line_records;

// The record of the line at offset of the pre-scanned text when it holds,
// else null.
inline line_record* known_line(std::uint32_t offset) {
  return offset < memo.text_limit ? line_records.find_text(make_memo_key(memo.epoch, offset)) : nullptr;
}

// A line of the pre-scanned text, next to run from its start with no
// statement passed over and nothing watching, whose number (or none) and
// first statement are known. Null where the line loop takes the general
// road: a loop body resumed inside a line, statements passed over (their
// runs are watched from the line's start), the program ended.
inline line_record* known_line_ahead() {
  if (blocks.resume_at_body || no_execute || program_ended || memo_watched()) return nullptr;
  line_record* known = known_line(run_pos.program_offset);
  if (!known || known->statement_column < 0 || known->statement_column >= known->length ||
      known->end > memo.text_limit)
    return nullptr;
  return known;
}

// A loop body that starts on the line after its FOR or WHILE: the loop's own
// line has nothing left to run, so it is not fetched again for every pass
// (the next line's fetch sets the scan state). False where the line must be
// fetched.
inline bool pass_loop_line(std::uint32_t& next) {
  if (!blocks.resume_at_body || memo_watched() || program_ended) return false;
  const line_record* known = known_line(run_pos.program_offset);
  if (!known || known->length <= 0 || blocks.body_column < static_cast<std::uint32_t>(known->length) ||
      known->end >= program_length)
    return false;
  blocks.resume_at_body = 0;
  run_pos.line_statement_number = 0;
  run_pos.first_data_on_line = 0;
  run_pos.goto_target = 0;
  run_pos.next_line_offset = known->end;
  next = known->end;
  return true;
}

// The line known_line_ahead found, run as fetch_program_line,
// process_statement_line and process_statements run it: the line's text into
// the buffer and the scan state on it, its number, and its statements from
// the first. The result process_statement_line gives.
inline int run_known_line(const line_record& known, char* buffer) {
  const std::uint32_t start = run_pos.program_offset;
  const auto bytes = static_cast<std::uint32_t>(known.length);
  std::memcpy(buffer, program_buffer + start, bytes);
  buffer[bytes] = 0;
  run_pos.next_line_offset = known.end;
  enter_line_text(buffer, bytes, start + 1);
  run_pos.first_data_on_line = 0;
  run_pos.line_statement_number = 0;
  if (known.number_found == 1) {
    statement_number = known.number;
    run_pos.line_statement_number = known.number;
  }
  scan_pointer = buffer + known.statement_column;
  int result = process_statement();
  if (result < 0) return report_error(err_return_processing_statement);
  if (result == 1) return 1;
  skip_blanks();
  if (scan_pointer < line_end && *scan_pointer == ':') ++scan_pointer;
  // process_statements' steps at the line's end, else the rest of the line.
  if (scan_pointer >= line_end) return while_open_in_if() ? report_error_at(0, err_while_within_if_statement_not) : 0;
  return peek_nonblank() == 0 ? 0 : process_statements();
}

}  // namespace line_memo_detail

// Entry of the remembered road of the line loop, for the line at
// program_offset: runs it from its record (its text into buffer, the scan
// state on it, its number, its statements from the first) when it is next to
// run from its start with nothing passed over and nothing watching, or passes
// over a loop's own line when its body starts on the next line. next is the
// offset behind the line; result is what process_statement_line would give.
inline remembered_line run_remembered_line(char* buffer, int& result, std::uint32_t& next) {
  using namespace line_memo_detail;
  if (memo.off) return remembered_line::general;
  if (pass_loop_line(next)) return remembered_line::passed;
  const line_record* known = known_line_ahead();
  if (!known) return remembered_line::general;
  next = known->end;  // (the record's slot may serve another line once the line runs)
  result = run_known_line(*known, buffer);
  return remembered_line::ran;
}
