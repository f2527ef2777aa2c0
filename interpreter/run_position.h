// Where the line loop stands, as one record that a frame takes and puts back
// whole.
#pragma once
#include <cstdint>

// The line a GOSUB body was appended as behind the program while its call
// runs: the line's offset in the buffer and the origin of its text (1 + its
// offset among the function bodies; 0 when it may not be remembered).
struct appended_body {
  std::uint32_t offset = 0;
  std::uint32_t origin = 0;
};

// The line loop's position. What runs lines of its own inside a statement (a
// subroutine, a GOSUB-form function body, a line typed while stepping) or
// walks the text (LIST) takes it whole and puts it back whole: one copy of
// this record.
//
// The order and alignment are chosen for the code the compiler makes: the
// three marks a new line clears lie together, program_offset and
// next_line_offset (often set to one value) do not share an 8-byte word, so
// that they are not paired through a vector register, and the aligned
// 32 bytes are copied in two vector moves.
struct alignas(16) run_position {
  std::uint32_t line_statement_number = 0;  // number of the line being run, 0 = none
  int first_data_on_line = 0;               // 0 at every line; DATA sets it
  std::uint32_t goto_target = 0;            // statement number a GOTO asked for (0 none);
                                            // the line loop jumps there
  std::uint32_t program_offset = 0;         // start of the line to fetch next
  std::uint32_t next_line_offset = 0;       // offset behind the line fetched last
  appended_body appended_body_line;         // the body line appended behind the program
};

// The run position of the line loop (defined in program_buffer.cpp).
extern run_position run_pos;

// Takes the run position when constructed and puts it back when it ends.
class run_position_frame {
 public:
  run_position_frame() = default;
  ~run_position_frame() { run_pos = saved_; }
  run_position_frame(const run_position_frame&) = delete;
  run_position_frame& operator=(const run_position_frame&) = delete;

 private:
  const run_position saved_ = run_pos;
};
