// The remembered road of the line loop: lines of the pre-scanned text whose
// end, number and first statement are known are entered without being read
// again (memo_lines.h).
#include "interpreter/memo_lines.h"

#include <cstring>

#include "interpreter/errors.h"
#include "interpreter/memo.h"
#include "interpreter/program_buffer.h"
#include "interpreter/run_control.h"
#include "interpreter/run_state.h"
#include "interpreter/scan_state.h"
#include "interpreter/scanner.h"

namespace {

memo_table<line_record, 2048> line_records;

// The record of the line at offset of the pre-scanned text when it holds,
// else null.
line_record* known_line(std::uint32_t offset) {
  return offset < memo.text_limit ? line_records.find_text(make_memo_key(memo.epoch, offset)) : nullptr;
}

// A line of the pre-scanned text, next to run from its start with no
// statement passed over and nothing watching, whose number (or none) and
// first statement are known. Null where the line loop takes the general
// road: a loop body resumed inside a line, statements passed over (their
// runs are watched from the line's start), the program ended.
line_record* known_line_ahead() {
  if (blocks.resume_at_body || no_execute || program_ended || memo_watched()) return nullptr;
  line_record* known = known_line(program_offset);
  if (!known || known->statement_column < 0 || known->statement_column >= known->length ||
      known->end > memo.text_limit)
    return nullptr;
  return known;
}

// A loop body that starts on the line after its FOR or WHILE: the loop's own
// line has nothing left to run, so it is not fetched again for every pass
// (the next line's fetch sets the scan state). False where the line must be
// fetched.
bool pass_loop_line(std::uint32_t& next) {
  if (!blocks.resume_at_body || memo_watched() || program_ended) return false;
  const line_record* known = known_line(program_offset);
  if (!known || known->length <= 0 || blocks.body_column < static_cast<std::uint32_t>(known->length) ||
      known->end >= program_length)
    return false;
  blocks.resume_at_body = 0;
  line_statement_number = 0;
  first_data_on_line = 0;
  goto_target = 0;
  next_line_offset = known->end;
  next = known->end;
  return true;
}

// The line known_line_ahead found, run as fetch_program_line,
// process_statement_line and process_statements run it: the line's text into
// the buffer and the scan state on it, its number, and its statements from
// the first. The result process_statement_line gives.
int run_known_line(const line_record& known, char* buffer) {
  const std::uint32_t start = program_offset;
  const auto bytes = static_cast<std::uint32_t>(known.length);
  std::memcpy(buffer, program_buffer + start, bytes);
  buffer[bytes] = 0;
  next_line_offset = known.end;
  enter_line_text(buffer, bytes, start + 1);
  first_data_on_line = 0;
  line_statement_number = 0;
  if (known.number_found == 1) {
    statement_number = known.number;
    line_statement_number = known.number;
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

}  // namespace

remembered_line run_remembered_line(char* buffer, int& result, std::uint32_t& next) {
  if (memo.off) return remembered_line::general;
  if (pass_loop_line(next)) return remembered_line::passed;
  const line_record* known = known_line_ahead();
  if (!known) return remembered_line::general;
  next = known->end;  // (the record's slot may serve another line once the line runs)
  result = run_known_line(*known, buffer);
  return remembered_line::ran;
}

line_record* line_record_at(std::uint32_t offset) {
  if (memo.off || offset >= memo.text_limit) return nullptr;
  const memo_key key = make_memo_key(memo.epoch, offset);
  if (line_record* known = line_records.find_text(key)) return known;
  const std::uint32_t end = line_end_offset(offset);
  if (end > memo.text_limit) return nullptr;
  line_record& record = line_records.store(key, memo_now());
  record = line_record{};
  record.end = end;
  return &record;
}
