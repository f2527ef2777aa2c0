/*
 * Runs assignments and IF conditions from compiled forms kept in one memo table keyed by text
 * position, and records those forms after the general road has run a statement under the same
 * stamp. remember_assignment and remember_condition first store each new entry as STATEMENT_OTHER
 * and raise its kind only when compiling succeeds and the statement ends where expected, so a
 * failed attempt still marks the key as known. run_known_statement and run_remembered_condition
 * evaluate the compiled value and check room in the temporary strings before writing anything. On
 * success they leave the scanner behind the statement or on its keyword; on any refusal they
 * return with nothing written.
 */
#include "interpreter/remembered_statements.h"

#include <algorithm>
#include <cstdint>

#include "interpreter/expression.h"
#include "interpreter/run_state.h"
#include "interpreter/scanner.h"
#include "interpreter/user_functions.h"
#include "interpreter/variables.h"
#include "rizozira/long_number.h"

namespace remembered_detail {

memo_table<statement_memo, 4096> statement_memos;

}  // namespace remembered_detail

using namespace remembered_detail;

memo_key unremembered_assignment = 0;

bool remembered_detail::run_known_statement(const statement_memo& known, int& result) {
  // (Conditions share the table: only an assignment's entry runs here.)
  if (known.kind == STATEMENT_OTHER || known.kind == STATEMENT_CONDITION) return false;
  if (known.kind == STATEMENT_STRING_VARIABLE) {
    // The join leaves its text where the general road leaves it, and the
    // text is stored as the general road stores it.
    if (!take_compiled_join(known.value)) return false;
    math_error_flag = 0;
    expression_depth = 0;
    result = assign_string_variable(&variable_value(known.variable), 0);
    // A positive result counts as success here; only a negative error code passes up.
    if (result > 0) result = 0;
    scan_pointer = line_start + known.value.end_column;
    return true;
  }
  double value = 0;
  std::uint64_t room = 0, need = 0;
  // Nothing has been written yet, so refusing here leaves the statement for the general road
  // intact.
  if (!compiled_value_of(known.value, value, room, need)) return false;
  value_slot* slot;
  if (known.kind == STATEMENT_DOUBLE_ELEMENT) {
    slot = compiled_element_slot(known.value, known.element);
    if (!slot) return false;
  } else {
    slot = &variable_value(known.variable);
  }
  // Example: with 10 temporary strings in use and room 3, the peak is raised to 13 when it was
  // lower, as reading the items would raise it.
  const std::uint64_t reach = temp_strings_used + room;
  // Checked before the slot is written, so a shortage leaves the target untouched.
  if (temp_strings_used + need > temp_strings_size) return false;
  slot->number = value;
  math_error_flag = 0;
  expression_depth = 0;
  if (reach > temp_strings_peak) temp_strings_peak = static_cast<std::uint32_t>(reach);
  scan_pointer = line_start + known.value.end_column;
  result = 0;
  return true;
}

void remember_assignment(const char* name_at, memo_stamp stamp) {
  // A changed stamp means the memos moved on while the statement ran, so what it read may no
  // longer hold.
  if (unremembered_assignment == 0 || memo_now() != stamp || no_execute || user_call_chain != nullptr)
    return;
  const memo_key key = memo_key_at(name_at);
  const memo_key line_key = memo_key_at(line_start);
  if (key == 0 || key != unremembered_assignment || line_key == 0 || name_at < line_start || name_at >= line_end ||
      statement_memos.find(key))
    return;
  // Cleared before the entry is stored, so a second call for this statement returns at once.
  unremembered_assignment = 0;
  // Stored as STATEMENT_OTHER first: every early return below leaves the key marked as not
  // runnable from memory.
  statement_memo& found = statement_memos.store(key, stamp);
  found.kind = STATEMENT_OTHER;
  found.value.subscripts_used = 0;
  assignment_target_name target{};
  const char* behind = nullptr;
  std::uint32_t target_room = 0;
  if (peek_assignment_target(name_at, target)) {
    behind = name_at + target.length;
    if (target.array &&
        !compile_element(name_at, target.length, target.index, found.value, found.element, behind, target_room))
      behind = nullptr;
  }
  if (behind) behind = blanks_passed(behind);
  if (!behind || behind >= line_end || *behind != '=') return;
  // The key of the text just behind "=": with the line's key K and "=" at column 5, this is K + 6.
  const memo_key value_key = line_key + static_cast<memo_key>(behind + 1 - line_start);
  if (target.string ? !compile_remembered_join(value_key, found.value)
                    : !compile_remembered_value(value_key, 0, found.value))
    return;
  const char* const end = blanks_passed(line_start + found.value.end_column);
  // Anything but ":" or the line's end behind the right side keeps the entry as STATEMENT_OTHER.
  if (end < line_end && *end != ':' && *end != '\0') return;
  // The target's subscripts are read first, above the level the statement
  // starts at, as the right side's items are.
  found.value.room = std::max(found.value.room, target_room);
  found.value.need = std::max(found.value.need, target_room);
  found.variable = target.index;
  found.kind = target.string  ? STATEMENT_STRING_VARIABLE
               : target.array ? STATEMENT_DOUBLE_ELEMENT
                              : STATEMENT_DOUBLE_VARIABLE;
}

condition_road run_remembered_condition(int& truth, std::int32_t& keyword, const char*& behind_keyword) {
  if (no_execute || user_call_chain != nullptr || memo.off) return CONDITION_GENERAL;
  const memo_key key = memo_key_at(scan_pointer);
  if (key == 0) return CONDITION_GENERAL;
  const statement_memo* known = statement_memos.find(key);
  // Only a key with no entry at all asks the caller to note the condition; a known non-condition
  // does not.
  if (!known) return CONDITION_UNKNOWN;
  if (known->kind != STATEMENT_CONDITION) return CONDITION_GENERAL;
  double value = 0;
  std::uint64_t room = 0, need = 0;
  if (!compiled_value_of(known->value, value, room, need)) return CONDITION_GENERAL;
  const std::uint64_t reach = temp_strings_used + room;
  if (temp_strings_used + need > temp_strings_size) return CONDITION_GENERAL;
  if (reach > temp_strings_peak) temp_strings_peak = static_cast<std::uint32_t>(reach);
  // NaN compares unequal to itself, so value == value is false for it.
  truth = value == value && value != 0 ? 1 : 0;  // as result_truth: NaN is false
  keyword = known->keyword;
  behind_keyword = line_start + known->behind_keyword;
  scan_pointer = line_start + known->value.end_column;
  return CONDITION_TAKEN;
}

void remember_condition(const char* start, memo_stamp stamp, std::int32_t keyword, const char* keyword_at,
                        const char* behind_keyword) {
  if (memo_now() != stamp || no_execute || user_call_chain != nullptr) return;
  const memo_key key = memo_key_at(start);
  if (key == 0 || start < line_start || start >= line_end || statement_memos.find(key)) return;
  statement_memo& found = statement_memos.store(key, stamp);
  found.kind = STATEMENT_OTHER;
  found.value.subscripts_used = 0;
  // A lone literal is refused, as is a keyword end too far along the line to fit the 16-bit
  // behind_keyword field.
  if (!compile_remembered_value(key, 0, found.value) || found.value.lone_literal ||
      line_start + found.value.end_column != keyword_at || behind_keyword < keyword_at ||
      behind_keyword - line_start > 0xFFFF)
    return;
  found.behind_keyword = static_cast<std::uint16_t>(behind_keyword - line_start);
  found.keyword = keyword;
  found.kind = STATEMENT_CONDITION;
}
