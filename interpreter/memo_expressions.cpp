// The remembered road of an expression: the memo found for its place in the
// text is evaluated in one pass (memo_expressions.h tells the rules).
#include "interpreter/memo_expressions.h"

using namespace expression_road;

namespace expression_road {

memo_table<expression_memo, 2048> expression_memos;

// Whether the modes leave literals and doubles alone, as the memo assumes.
bool fast_modes() {
  const number_modes_state& m = number_modes();
  return !m.long_all_mode && !m.integer_mode && !m.long_old_convert && !m.convert_timed && tables().field_count == 0;
}

// Whether every built-in call among the items of memo (recorded on the line
// being read) has a remembered plain argument list now: a join whose calls
// are read the long way is not tried on the one-pass road each time. Out of
// line: the lists stay out of the frame of the evaluation that recurses.
[[gnu::noinline]] bool calls_have_plain_lists(const expression_memo& memo) {
  plain_element call;
  for (int k = 0; k < memo.count; k += 2) {
    const fast_item& f = memo.items[k];
    if (f.kind == FAST_FUNCTION && !peek_list_call(line_start + f.line_column, f.name_length, call)) return false;
  }
  return true;
}



// The remembered expression for key when it still holds, else null.
[[gnu::noinline]] const expression_memo* remembered_expression(memo_key key, int flags) {
  const expression_memo* memo = expression_memos.find(key);
  if (!memo || memo->flags != flags || !calls_agree(*memo)) return nullptr;
  return memo;
}



bool fast_combine(const expression_memo& memo, const double* operands, double& value) {
  return combine_items(memo.count, memo.items, operands, value);
}

// A literal's text into the string accumulator, as reading it leaves it.
void literal_to_accumulator(const fast_item& literal) {
  leave_text(line_start + literal.line_column, literal.name_length);
}


// The item that ends a remembered expression, read as the general road
// reads it. The line end, ":" and a list's ")", "," or ";" are taken here as
// get_item takes them (it then consumes the list's mark); anything else
// through it. 0 or a negative error.
int read_ending_item(const expression_memo& memo, int flags) {
  scan_pointer = line_start + memo.end_column;
  const char* end_start = scan_pointer;
  const char end_mark = skip_blanks();
  const bool in_parens = flags & GI_IN_PARENS;
  expression_ending.valid = false;
  if ((end_mark == ')' && in_parens) || ((flags & GI_LIST) && (end_mark == ',' || end_mark == ';'))) {
    ++scan_pointer;
    leave_no_name();
  } else if ((end_mark == '\0' || end_mark == ':') && !in_parens) {
    leave_no_name();
  } else if (memo.end_keyword && !in_parens) {
    // A keyword, as get_item reads it (the memo holds: the keyword tables
    // are as they were).
    element_name_unused = false;
    leave_no_name();
    copy_short(current_name, scan_pointer, memo.end_length);
    current_name[memo.end_length] = '\0';
    char_after_name = memo.end_after;
    scan_pointer += memo.end_length;
    expr_item end_item;
    end_item.value.token = memo.end_token;
    note_ending_keyword(end_start, end_item);
    scan_pointer = end_start;
  } else {
    scan_pointer = end_start;
    expr_item end_item;
    int ended = get_item(end_item, flags);
    if (ended < 0) return report_error(err_return_get_item);
    if (ended != 0) {
      if (end_item.type == ITEM_STATEMENT && (flags & GI_IN_PARENS)) return report_error_at(end_item.column, err_statement_inside_expression);
      if (end_item.type == ITEM_STATEMENT) note_ending_keyword(end_start, end_item);
      scan_pointer = end_start;
    }
  }
  return 0;
}

// The slot of an operand that is a variable or, where the memo holds
// parameters, a parameter.
template <bool parameters>
[[gnu::always_inline]] inline value_slot& operand_slot(const fast_item& f) {
  if (parameters && f.kind == FAST_PARAMETER) return parameter_slot(f.variable);
  return variable_value(f.variable);
}

// Whether the operand is a variable or, where the memo holds parameters, a
// parameter.
template <bool parameters>
[[gnu::always_inline]] inline bool is_variable_operand(const fast_item& f) {
  return f.kind == FAST_VARIABLE || (parameters && f.kind == FAST_PARAMETER);
}

// The passes over the items of a remembered expression whose operands were
// read into operands (the literals' room taken at offsets, an element's or a
// call's entry in elements, when given): the table is built only here, where
// the one pass cannot combine them exactly. Out of line: it is rarely taken,
// and its table stays out of the frame of the evaluation that recurses.
[[gnu::noinline]] int reduce_operands(const expression_memo& memo, const double* operands,
                                      const std::uint32_t* offsets, const plain_element* elements) {
  alignas(expr_item) unsigned char table_room[sizeof(expr_item) * fast_items_max];
  expr_item* const table = reinterpret_cast<expr_item*>(table_room);
  unsigned kinds = 0;
  for (int k = 0; k < memo.count; ++k) {
    const fast_item& f = memo.items[k];
    expr_item& item = *new (&table[k]) expr_item{};
    item.column = f.column;
    switch (f.kind) {
      case FAST_VARIABLE:
      case FAST_PARAMETER:
        item.type = ITEM_DOUBLE;
        item.value.number = operands[k];
        break;
      case FAST_ELEMENT:
      case FAST_FUNCTION:
        item.type = ITEM_DOUBLE;
        item.value.number = operands[k];
        item.array = elements[k / 2].entry;
        break;
      case FAST_LITERAL: {
        // The text in the room taken for it.
        char* const text = temp_strings + offsets[k];
        copy_short(text, line_start + f.line_column, f.name_length);
        text[f.name_length] = '\0';
        item.type = ITEM_NUMERIC_TEXT;
        item.value.bits = offsets[k];
        break;
      }
      case FAST_OPERATOR:
        item.type = ITEM_OPERATOR;
        item.value.op = f.op;
        break;
      default:
        item.type = ITEM_COMPARISON;
        item.value.token = f.op;
        break;
    }
    kinds |= operator_kind(item);
  }
  int count = memo.count;
  int reduced = reduce_table(table, count, kinds);
  return reduced < 0 ? reduced : deliver_result(table[0]);
}

// The end of a one-pass evaluation whose operands were read: the item that
// ends the expression, then its value (a lone literal's text, or the
// operands combined, through the passes where the one pass cannot combine
// them exactly).
[[gnu::always_inline]] inline int finish_one_pass(const expression_memo& memo, int flags, const double* operands,
                                                  const std::uint32_t* offsets, const plain_element* elements) {
  if (int ended = read_ending_item(memo, flags); ended < 0) return ended;
  if (no_execute) return skipped_result(false);
  last_array_entry = nullptr;
  if (memo.result_type == ITEM_NUMERIC_TEXT) {
    // A lone literal: its text is the result, in the string accumulator.
    literal_to_accumulator(memo.items[0]);
    small_literal.depth = evaluation_depth;
    small_literal.value = memo.items[0].value;
    error_column = static_cast<int>(memo.first_column);
    return ITEM_NUMERIC_TEXT;
  }
  double value = 0;
  if (fast_combine(memo, operands, value)) {
    error_column = static_cast<int>(memo.first_column);
    double_accumulator = value;
    return ITEM_DOUBLE;
  }
  return reduce_operands(memo, operands, offsets, elements);
}

// A plain remembered expression (memo.plain, or memo.plain_parameters with
// parameters true): its variables, parameters and literals read straight
// into the operands, the literals' room in the temporary strings taken in
// order (their texts written there only when the passes read them), and the
// scan state left as reading them leaves it; the table of items is built
// only when the passes must combine them.
template <bool parameters>
[[gnu::always_inline]] inline int evaluate_plain(const expression_memo& memo, int flags) {
  double operands[fast_items_max];
  std::uint32_t offsets[fast_items_max];
  int last_literal = -1;
  int last_variable = -1;
  for (int k = 0; k < memo.count; k += 2) {
    const fast_item& f = memo.items[k];
    if (is_variable_operand<parameters>(f)) {
      operands[k] = operand_slot<parameters>(f).number;
      last_variable = k;
    } else {
      if (reserve_temp(f.name_length, &offsets[k]) < 0) return -14;
      operands[k] = f.value;
      last_literal = k;
    }
  }
  if (last_variable >= 0) {
    const fast_item& f = memo.items[last_variable];
    leave_variable(&operand_slot<parameters>(f), f.after);
    if (parameters && f.kind == FAST_PARAMETER) item_is_parameter = 1;
  }
  if (last_literal >= 0) literal_to_accumulator(memo.items[last_literal]);
  return finish_one_pass(memo, flags, operands, offsets, nullptr);
}

// What evaluate_plain_elements returns when an element's subscripts are not
// remembered plain expressions this time (nothing was changed).
constexpr int elements_not_plain = -100002;

// A remembered expression of variables, literals, double array elements
// whose subscripts are remembered plain expressions and pure numeric
// functions of one such expression (memo.plain_elements): no item calls
// anything that changes what the memo depends on, so the elements and calls
// are found first without a change,
// then every item leaves the scan state in order as reading it leaves it,
// and the values combine as in evaluate_plain. elements_not_plain, with
// nothing changed, when an element is not such an element now.
[[gnu::noinline]] int evaluate_plain_elements(const expression_memo& memo, int flags) {
  plain_element elements[fast_items_max / 2 + 1];
  std::uint64_t temp_bytes = memo.literal_bytes;
  for (int k = 0; k < memo.count; k += 2) {
    const fast_item& f = memo.items[k];
    if (f.kind != FAST_ELEMENT && f.kind != FAST_FUNCTION) continue;
    plain_element& element = elements[k / 2];
    const char* const name_at = line_start + f.line_column;
    if (f.kind == FAST_ELEMENT ? !peek_plain_element(name_at, f.name_length, f.variable, element)
                               : !peek_plain_call(name_at, f.name_length, element))
      return elements_not_plain;
    temp_bytes += element.list.temp_bytes;
  }
  // The room each list takes is checked against what the items before it
  // took: with all of it free, every check passes.
  if (temp_strings_used + temp_bytes > temp_strings_size) return elements_not_plain;
  double operands[fast_items_max];
  std::uint32_t offsets[fast_items_max];
  int last_literal = -1;
  int last_text = -1;  // the last element whose subscripts leave a literal's text
  for (int k = 0; k < memo.count; k += 2) {
    const fast_item& f = memo.items[k];
    if (f.kind == FAST_VARIABLE) {
      value_slot& slot = variable_value(f.variable);
      operands[k] = slot.number;
      leave_variable(&slot, f.after);
    } else if (f.kind == FAST_ELEMENT) {
      const plain_element& element = elements[k / 2];
      take_plain_element(element, line_start + f.line_column, f.name_length);
      operands[k] = element.slot->number;
      if (element.has_text) last_text = k;
    } else if (f.kind == FAST_FUNCTION) {
      // A pure function gives a double or reports an error.
      const plain_element& call = elements[k / 2];
      if (take_plain_call(call, line_start + f.line_column, f.name_length, f.variable, operands[k]) < 0)
        return report_error(err_return_get_item);
      if (call.has_text) last_text = k;
    } else {
      if (reserve_temp(f.name_length, &offsets[k]) < 0) return -14;
      operands[k] = f.value;
      last_literal = k;
    }
  }
  if (last_literal > last_text) literal_to_accumulator(memo.items[last_literal]);
  return finish_one_pass(memo, flags, operands, offsets, elements);
}

// The text of a string variable's or string literal's item.
inline std::string_view string_operand_text(const fast_item& f) {
  if (f.kind == FAST_STRING_VARIABLE) {
    const char* const text = string_space_text(tables().variable_table[f.variable].value.string_offset);
    return {text, strnlen(text, max_string_length)};
  }
  return {line_start + f.line_column + 1, f.name_length};
}

// The same, read as reading it leaves the scan state (a variable's slot and
// the character behind it).
inline std::string_view take_string_operand(const fast_item& f) {
  if (f.kind == FAST_STRING_VARIABLE) leave_variable(&variable_value(f.variable), f.after);
  return string_operand_text(f);
}

// A remembered join of strings (memo.string_joins), the statement running:
// every call's arguments a remembered plain list, so that nothing read
// changes what the memo depends on. The items leave the scan state in order
// as reading them leaves it and take the room in the temporary strings the
// general road takes for them and for the joins, and the texts are joined
// as they are read (join_all's cuts and room): the temporary copies the
// general road makes are never read again. elements_not_plain, with nothing
// changed, when a call's list is not plain this time or the room may not
// suffice (the general road then reads it, and reports what it finds).
[[gnu::noinline]] int evaluate_string_joins(const expression_memo& memo, int flags) {
  if (no_execute) return elements_not_plain;
  plain_element calls[fast_items_max / 2 + 1];
  // The most room the items, the calls' lists and the joins can take.
  std::uint64_t room = 0;
  for (int k = 0; k < memo.count; k += 2) {
    const fast_item& f = memo.items[k];
    room += max_string_length + 1;
    if (f.kind != FAST_FUNCTION) continue;
    if (!peek_list_call(line_start + f.line_column, f.name_length, calls[k / 2])) return elements_not_plain;
    room += calls[k / 2].list.temp_bytes + 256;
  }
  room += 256u * static_cast<std::uint64_t>(memo.count / 2);
  if (temp_strings_used + room > temp_strings_size) return elements_not_plain;

  char joined[2 * max_string_length + 1];
  std::size_t length = 0;
  std::size_t pieces[fast_items_max / 2 + 1];
  const char* pending_text = nullptr;
  std::size_t pending_length = 0;
  item_is_parameter = 0;
  for (int k = 0; k < memo.count; k += 2) {
    const fast_item& f = memo.items[k];
    const char* text;
    std::size_t piece;
    if (f.kind == FAST_STRING_VARIABLE || f.kind == FAST_STRING_LITERAL) {
      const std::string_view operand = take_string_operand(f);
      text = operand.data();
      piece = operand.size();
      pending_text = text;
      pending_length = piece;
    } else {
      // The call is read with the last text in the accumulator.
      if (pending_text) {
        leave_text(pending_text, pending_length);
        pending_text = nullptr;
      }
      double unused = 0;
      const int type = take_plain_call(calls[k / 2], line_start + f.line_column, f.name_length, f.variable, unused);
      if (type < 0) return report_error(err_return_get_item);
      if (type != ITEM_STRING) return report_error_at(f.column, err_invalid_expression);
      text = string_accumulator;
      piece = accumulator_length();
    }
    // (Every piece is at most a string long already; the cut keeps the copy
    // below inside joined whatever a text holds.)
    if (piece > max_string_length) piece = max_string_length;
    std::uint32_t offset = 0;
    if (reserve_temp(piece, &offset) < 0) return -14;
    // join_all's steps: each join cut to the longest string.
    if (piece > 0) std::memcpy(joined + length, text, piece);
    length += piece;
    if (length > max_string_length) length = max_string_length;
    pieces[k / 2] = length;
  }
  if (pending_text) leave_text(pending_text, pending_length);
  if (int ended = read_ending_item(memo, flags); ended < 0) return ended;
  last_array_entry = nullptr;
  // The room of the joins, after that of the items.
  std::uint32_t used = temp_strings_used;
  for (int k = 2; k < memo.count; k += 2)
    if (pieces[k / 2] > 0) used += static_cast<std::uint32_t>(pieces[k / 2]) + 1;
  temp_strings_used = used;
  if (used > temp_strings_peak) temp_strings_peak = used;
  error_column = static_cast<int>(memo.items[0].column);
  leave_text(joined, length);
  return ITEM_STRING;
}

// The plain road for memos that hold parameters, kept out of line: the
// road of the others stays as small as it was.
[[gnu::noinline]] int evaluate_plain_parameters(const expression_memo& memo, int flags) {
  return evaluate_plain<true>(memo, flags);
}

// Whether the operands of a table of count items are all strings.
bool all_strings(const expr_item* table, int count) {
  for (int k = 0; k < count; k += 2)
    if (table[k].type != ITEM_STRING) return false;
  return true;
}

// Whether joining count items (strings and "+" between them) can take no
// more temporary strings than there is room for: each join takes at most
// 256 bytes, and asks for that much room first.
bool join_fits(int count) {
  return static_cast<std::uint64_t>(temp_strings_used) + 256u * static_cast<std::uint64_t>(count / 2) <=
         temp_strings_size;
}

// The passes over a table of strings joined by "+" (join_fits holds): the
// joins left to right, each cut to the longest string and taking its room
// in the temporary strings, and the last one delivered. The joins' texts
// are built here instead; nothing reads their room again once the
// expression is done.
[[gnu::noinline]] int join_all(const expr_item* table, int count) {
  char joined[2 * max_string_length + 1];
  const char* first = item_text(table[0]);
  std::size_t length = strnlen(first, max_string_length);
  std::memcpy(joined, first, length);
  std::uint32_t used = temp_strings_used;
  for (int k = 2; k < count; k += 2) {
    const char* next = item_text(table[k]);
    const std::size_t next_length = strnlen(next, max_string_length);
    std::memcpy(joined + length, next, next_length);
    length += next_length;
    if (length > max_string_length) length = max_string_length;
    if (length > 0) used += static_cast<std::uint32_t>(length) + 1;
  }
  temp_strings_used = used;
  if (used > temp_strings_peak) temp_strings_peak = used;
  error_column = static_cast<int>(table[0].column);
  leave_text(joined, length);
  return ITEM_STRING;
}


// An item of a remembered expression read again as the general road reads
// it (an element, a call, a parenthesised expression), kept in item as the
// general road keeps it; all_double cleared when it is no double. 0 or a
// negative code.
[[gnu::always_inline]] inline int read_item_again(const fast_item& f, expr_item& item, int flags, bool& all_double) {
    scan_pointer = line_start + f.line_column;
    int result;
    if (f.kind == FAST_ELEMENT && static_cast<std::uint32_t>(f.variable) < tables().array_count) {
      result = get_element_item(item, f.variable, f.name_length, flags);
    } else if (f.kind == FAST_FUNCTION) {
      result = get_function_item(item, f.variable, f.name_length);
    } else {
      element_name_unused = true;  // the item that ends the expression is read after it
      result = get_item(item, flags);
    }
    if (result < 0) return report_error(err_return_get_item);
    if (result == 0 || item.type == ITEM_STATEMENT) return report_error_at(item.column, err_invalid_expression);
    // A function may give another type this time: the item is kept as
    // the general road keeps it, and the passes then combine the table.
    if (int kept = keep_item_value(item); kept < 0) return kept;
    if (item.type != ITEM_DOUBLE) all_double = false;
  return 0;
}

// The rest of evaluate_remembered once its items are in table: the item that
// ends the expression, then the one pass, or the passes over the table.
[[gnu::always_inline]] inline int finish_remembered(const expression_memo& memo, int flags, expr_item* table,
                                                    int& count, unsigned kinds, bool all_double) {
  if (int ended = read_ending_item(memo, flags); ended < 0) return ended;
  if (no_execute) return skipped_result(table[0].type == ITEM_STRING);
  last_array_entry = nullptr;
  if (!all_double) {  // (a lone literal is a plain expression)
    const expr_item& only = table[0];
    if (memo.joins && all_strings(table, memo.count)) {
      if (memo.count == 1 && only.array) last_array_entry = only.array;
      if (join_fits(memo.count)) return join_all(table, memo.count);
    }
    if (memo.count == 1 && ((only.type == ITEM_STRING && only.array) || only.type == ITEM_STRING_ARRAY ||
                            only.type == ITEM_NUMERIC_ARRAY))
      last_array_entry = only.array;
    count = memo.count;
    int reduced = reduce_table(table, count, kinds);
    return reduced < 0 ? reduced : deliver_result(table[0]);
  }

  double operands[fast_items_max];
  for (int k = 0; k < memo.count; k += 2) {
    const expr_item& item = table[k];
    operands[k] = item.type == ITEM_NUMERIC_TEXT ? memo.items[k].value : item.value.number;
  }
  double value = 0;
  bool exact = fast_combine(memo, operands, value);
  if (!exact) {
    count = memo.count;
    int reduced = reduce_table(table, count, kinds);
    return reduced < 0 ? reduced : deliver_result(table[0]);
  }
  error_column = static_cast<int>(memo.first_column);
  double_accumulator = value;
  return ITEM_DOUBLE;
}

// Evaluates a remembered expression: reads its items in order as the general
// road does (elements through get_item, literals copied to the temporary
// strings) into table, then the item that ends it, then computes in one
// pass. Anything the one pass does not do exactly as the passes (a division
// by zero, a result that is not finite, a NaN compared) goes through the
// passes over the same table. Returns the result type, a negative code, or
// rest_on_general_road with count and kinds set for the items read.
[[gnu::always_inline]] inline int evaluate_remembered(const expression_memo& found, int flags,
                                                       expr_item* table, int& count, unsigned& kinds) {
  if (found.plain) return evaluate_plain<false>(found, flags);
  if (found.plain_elements) {
    int result = evaluate_plain_elements(found, flags);
    if (result != elements_not_plain) return result;
  }
  if (found.plain_parameters) return evaluate_plain_parameters(found, flags);
  if (found.string_joins) {
    int result = evaluate_string_joins(found, flags);
    if (result != elements_not_plain) return result;
  }
  // Work done while reading an item may record another expression in the
  // slot it came from: the items are read from a copy.
  expression_memo memo;
  std::memcpy(static_cast<void*>(&memo), &found,
              offsetof(expression_memo, items) + found.count * sizeof(fast_item));
  const memo_stamp stamp = memo_now();
  bool all_double = true;
  // The name an item leaves in current_name is always replaced by the item
  // that ends the expression (get_item empties it first), so names are not
  // copied here; the text the last literal or string variable read leaves in
  // the string accumulator is put there before anything else reads it (an
  // item read through get_item, the end), as reading it leaves it.
  const char* pending_text = nullptr;
  std::size_t pending_length = 0;
  item_is_parameter = 0;
  for (int k = 0; k < memo.count; ++k) {
    const fast_item& f = memo.items[k];
    expr_item& item = *new (&table[k]) expr_item;
    item.column = f.column;
    item.array = nullptr;
    switch (f.kind) {
      case FAST_VARIABLE: {
        // Variables are only appended until the table is reset (checked by
        // the memo), so the index and the type still hold.
        value_slot& slot = variable_value(f.variable);
        item.type = ITEM_DOUBLE;
        item.value.number = slot.number;
        leave_variable(&slot, f.after);
        break;
      }
      case FAST_LITERAL: {
        // The literal's text in the temporary strings.
        std::uint32_t offset = 0;
        if (text_to_temp(std::string_view(line_start + f.line_column, f.name_length), &offset) < 0) return -14;
        item.type = ITEM_NUMERIC_TEXT;
        item.value.bits = offset;
        pending_text = line_start + f.line_column;
        pending_length = f.name_length;  // (all_double holds: the one pass takes the literal's value)
        break;
      }
      case FAST_STRING_VARIABLE:
      case FAST_STRING_LITERAL: {
        // The text in the temporary strings, as the accumulator hands it on.
        const std::string_view operand = take_string_operand(f);
        std::uint32_t offset = 0;
        if (text_to_temp(operand, &offset) < 0) return -14;
        item.type = ITEM_STRING;
        item.value.bits = offset;
        pending_text = temp_string_text(offset);
        pending_length = operand.size();
        all_double = false;
        break;
      }
      case FAST_OPERATOR:
        item.type = ITEM_OPERATOR;
        item.value.bits = 0;
        item.value.op = f.op;
        break;
      case FAST_COMPARISON:
        item.type = ITEM_COMPARISON;
        item.value.token = f.op;
        break;
      default: {  // FAST_READ, FAST_ELEMENT, FAST_FUNCTION, FAST_PARAMETER
        if (pending_text) {
          // The item is read with the last text in the accumulator.
          leave_text(pending_text, pending_length);
          pending_text = nullptr;
        }
        if (int read = read_item_again(f, item, flags, all_double); read < 0) return read;
        if (!memo_holds(stamp)) {
          kinds |= operator_kind(item);
          count = k + 1;
          return rest_on_general_road;
        }
        break;
      }
    }
    kinds |= operator_kind(item);
  }
  if (pending_text) leave_text(pending_text, pending_length);

  return finish_remembered(memo, flags, table, count, kinds, all_double);
}

int evaluate_remembered_at(memo_key key, int flags, expr_item* table, int& count, unsigned& kinds) {
  const expression_memo* memo = remembered_expression(key, flags);
  return memo ? evaluate_remembered(*memo, flags, table, count, kinds) : rest_on_general_road;
}

}  // namespace expression_road

namespace expression_road {

// remembered_plain_value for a lone string variable or string literal: its
// text, and the room its evaluation takes for it.
bool remembered_string_value(const expression_memo& memo, plain_value& out) {
  if (no_execute || memo.count != 1) return false;
  const fast_item& f = memo.items[0];
  if (f.kind != FAST_STRING_VARIABLE && f.kind != FAST_STRING_LITERAL) return false;
  const std::string_view operand = string_operand_text(f);
  const std::size_t length = operand.size();
  out.has_variable = f.kind == FAST_STRING_VARIABLE;
  if (out.has_variable) {
    out.after = f.after;
    out.slot = &variable_value(f.variable);
  }
  out.is_string = true;
  out.text = operand.data();
  out.text_length = static_cast<std::uint8_t>(length);
  out.literal_bytes = length > 0 ? static_cast<std::uint32_t>(length) + 1 : 0;
  out.literal_length = 0;
  out.lone_literal = false;
  out.value = 0;
  out.first_column = memo.first_column;
  out.end_column = memo.end_column;
  return true;
}

// remembered_plain_value for a plain expression that holds parameters of
// the running call (kept out of line: the road of the others stays small).
[[gnu::noinline]] bool remembered_parameters_value(const expression_memo& memo, plain_value& out) {
  double operands[fast_items_max];
  out.has_variable = false;
  out.literal_length = 0;
  for (int k = 0; k < memo.count; k += 2) {
    const fast_item& f = memo.items[k];
    if (is_variable_operand<true>(f)) {
      value_slot& slot = operand_slot<true>(f);
      operands[k] = slot.number;
      out.has_variable = true;
      out.after = f.after;
      out.slot = &slot;
    } else {
      operands[k] = f.value;
      out.literal_column = f.line_column;
      out.literal_length = f.name_length;
    }
  }
  if (no_execute) out.value = 0.0;
  else if (!fast_combine(memo, operands, out.value)) return false;
  out.lone_literal = memo.result_type == ITEM_NUMERIC_TEXT;
  out.literal_bytes = memo.literal_bytes;
  out.first_column = memo.first_column;
  out.end_column = memo.end_column;
  out.is_string = false;
  return true;
}

}  // namespace expression_road

bool remembered_plain_value(memo_key key, int flags, plain_value& out, bool strings) {
  const expression_memo* memo = key != 0 ? remembered_expression(key, flags) : nullptr;
  if (!memo) return false;
  if (!memo->plain) {
    if (memo->plain_parameters) return remembered_parameters_value(*memo, out);
    return strings && remembered_string_value(*memo, out);
  }
  double operands[fast_items_max];
  out.has_variable = false;
  out.literal_length = 0;
  for (int k = 0; k < memo->count; k += 2) {  // the operands of a plain expression
    const fast_item& f = memo->items[k];
    if (f.kind == FAST_VARIABLE) {
      operands[k] = tables().variable_table[f.variable].value.number;
      out.has_variable = true;
      out.after = f.after;
      out.slot = &variable_value(f.variable);
    } else {
      operands[k] = f.value;
      out.literal_column = f.line_column;
      out.literal_length = f.name_length;
    }
  }
  // Skipped, the expression is read but not computed: its value is 0.
  if (no_execute) out.value = 0.0;
  else if (!fast_combine(*memo, operands, out.value)) return false;
  out.lone_literal = memo->result_type == ITEM_NUMERIC_TEXT;
  out.literal_bytes = memo->literal_bytes;
  out.first_column = memo->first_column;
  out.end_column = memo->end_column;
  out.is_string = false;
  return true;
}
