/*
 * Keeps the shared memo state, reads the TOV_NO_MEMO switch once at start-up, and finds the origin
 * of a pre-scanned user-function body.
 */
#include "interpreter/memo.h"

#include <cstdlib>
#include <cstring>

#include "interpreter/program_buffer.h"
#include "interpreter/scan_state.h"

namespace {

bool switched_off_at_start() {
  const char* value = std::getenv("TOV_NO_MEMO");
  // Only exactly "1" switches memos off.
  return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace

memo_state memo{1, 0, switched_off_at_start()};

void memo_switch_off(bool off) {
  memo.off = off;
  // Switching either way bumps the epoch, so earlier memos are never used.
  memo_program_changed();
}

std::uint32_t memo_body_origin(const char* body_start, std::size_t length) {
  if (!prescan_mode || memo.off || !program_buffer || !line_start || body_start < line_start ||
      std::memchr(body_start, '\0', length) != nullptr)
    return 0;
  const std::uint64_t at =
      static_cast<std::uint64_t>(run_pos.program_offset) + static_cast<std::uint64_t>(body_start - line_start);
  const std::uint64_t end = at + length;
  // The body must lie inside the text, below body_text_base, and match it byte for byte.
  if (end > program_length || end + 1 >= body_text_base || std::memcmp(program_buffer + at, body_start, length) != 0)
    return 0;
  if (end < program_length && program_buffer[end] != '\r' && program_buffer[end] != '\n') return 0;
  // Adding 1 keeps offset 0 distinct from "not remembered": offset 10 gives body_text_base + 11.
  return body_text_base + static_cast<std::uint32_t>(at) + 1;
}
