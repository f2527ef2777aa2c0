// Where the line loop stands, as one record that a frame takes and puts back
// whole.
#pragma once
#include <cstdint>

#include "interpreter/memo.h"
#include "interpreter/program_buffer.h"
#include "interpreter/run_control.h"

// The line loop's position: the line it fetches next (program_offset), the
// end of the line it fetched last (next_line_offset), that line's statement
// number and DATA mark, the GOTO it has yet to take, and the body line
// appended behind the program (appended_body_line). What runs lines of its
// own inside a statement (a subroutine, a GOSUB-form function body, a line
// typed while stepping) or walks the text (LIST) takes it whole and puts it
// back whole.
struct run_position {
  std::uint32_t offset = program_offset;
  std::uint32_t next = next_line_offset;
  std::uint32_t line_number = line_statement_number;
  int first_data = first_data_on_line;
  std::uint32_t goto_number = goto_target;
  appended_body body = appended_body_line;

  void restore() const {
    program_offset = offset;
    next_line_offset = next;
    line_statement_number = line_number;
    first_data_on_line = first_data;
    goto_target = goto_number;
    appended_body_line = body;
  }
};

// Takes the run position when constructed and puts it back when it ends.
class run_position_frame {
 public:
  run_position_frame() = default;
  ~run_position_frame() { saved_.restore(); }
  run_position_frame(const run_position_frame&) = delete;
  run_position_frame& operator=(const run_position_frame&) = delete;

 private:
  run_position saved_;
};
