// Compiled remembered values: a remembered expression turned into a flat
// list a remembered statement evaluates without the scanner.
#include "interpreter/memo_expressions.h"

using namespace expression_road;

namespace expression_road {

constexpr std::uint8_t compiled_count_cell = 0xFF;

// A compiled item from a remembered one (a variable, a literal, an
// operator or a comparison).
compiled_item compiled_from(const fast_item& f) {
  compiled_item c{};
  c.kind = f.kind;
  c.op = f.op;
  c.index = f.variable;
  c.value = f.value;
  return c;
}

// The value of count compiled items (variables, literals, operators).
inline bool compiled_plain_value(const compiled_item* items, int count, double& out) {
  double operands[fast_items_max];
  for (int k = 0; k < count; k += 2) {
    const compiled_item& c = items[k];
    operands[k] = c.kind == FAST_VARIABLE ? tables().variable_table[c.index].value.number : c.value;
  }
  return combine_items(count, items, operands, out);
}

// Takes apart the list "(" plain expression, ... ")" behind a name that
// ends at name_end into pool's subscripts (a count cell, then the items, for
// each expression), as read_remembered_list reads it: item.first and
// item.count set, after behind the ")", bytes the temporary strings the list
// takes. False when it is not such a list now (a lone literal is refused
// where lone_literals is false).
bool compile_list(const char* name_end, compiled_value& pool, compiled_item& item, const char*& after,
                  std::uint32_t& bytes, bool lone_literals, bool strings = false) {
  const memo_key line_key = memo_key_at(line_start);
  const char* p = blanks_passed(name_end);
  if (line_key == 0 || p >= line_end || *p != '(') return false;
  ++p;
  item.first = pool.subscripts_used;
  item.count = 0;
  bytes = 0;
  for (;;) {
    p = blanks_passed(p);
    if (p >= line_end || item.count == max_parameters) return false;
    const expression_memo* memo =
        remembered_expression(line_key + static_cast<memo_key>(p - line_start), GI_IN_PARENS | GI_LIST);
    if (!memo || memo->calls != 0) return false;
    const char* end = line_start + memo->end_column;
    if (end < p || end >= line_end || (*end != ')' && *end != ',' && *end != ';')) return false;
    const fast_item& first = memo->items[0];
    if (strings && !memo->plain && memo->count == 1 &&
        (first.kind == FAST_STRING_VARIABLE || first.kind == FAST_STRING_LITERAL)) {
      // A lone string variable or string literal (its room depends on its
      // text: counted when it is read).
      if (pool.subscripts_used + 1 > compiled_subscripts_max) return false;
      compiled_item& cell = pool.subscripts[pool.subscripts_used++];
      cell = compiled_item{};
      cell.kind = first.kind;
      cell.index = first.kind == FAST_STRING_VARIABLE ? first.variable : first.line_column;
      cell.first = first.name_length;
    } else {
      const bool lone_literal = memo->result_type == ITEM_NUMERIC_TEXT;
      if (!memo->plain || (lone_literal && !lone_literals) ||
          pool.subscripts_used + 1 + memo->count > compiled_subscripts_max)
        return false;
      compiled_item& cell = pool.subscripts[pool.subscripts_used++];
      cell = compiled_item{};
      cell.kind = compiled_count_cell;
      cell.count = memo->count;
      for (int k = 0; k < memo->count; ++k) pool.subscripts[pool.subscripts_used++] = compiled_from(memo->items[k]);
      // (The literals' texts, and a lone literal's once more as the list keeps it.)
      std::uint32_t own = memo->literal_bytes;
      if (lone_literal) own += first.name_length + 1u;
      cell.index = static_cast<std::int32_t>(own);
      bytes += own;
    }
    ++item.count;
    p = end + 1;
    if (*end == ')') break;
  }
  after = p;
  return true;
}

// Whether the compiled road computes the string function token (CHR$,
// LEFT$, RIGHT$, MID$).
bool compiled_string_call(int token) {
  const pure_argument probe[3] = {{true, {}, 0}, {false, {}, 1}, {false, {}, 1}};
  std::string_view text;
  char room = 0;
  return pure_string_value(token, probe, 2, text, room) || pure_string_value(token, probe + 1, 1, text, room);
}

// Takes apart a call of LEN, ASC or INSTR (token) whose list starts behind
// name_end: a plain list of texts and numbers, read as call_with_list reads
// it (c.op 'L'); or, for LEN and ASC, one call of CHR$, LEFT$, RIGHT$ or
// MID$ with a plain list, read as the general call reads a join of one call
// (c.op 'N': c.first is the inner call's cell, which holds its own list).
bool compile_text_number(const char* name_end, int token, compiled_value& pool, compiled_item& c) {
  const pure_argument probe[2] = {{true, {}, 0}, {true, {}, 0}};
  double number = 0;
  if (!pure_text_number(token, probe, 1, number) && !pure_text_number(token, probe, 2, number)) return false;
  c = compiled_item{};
  c.kind = FAST_FUNCTION;
  c.index = token;
  const char* after = nullptr;
  std::uint32_t bytes = 0;
  const std::uint8_t used = pool.subscripts_used;
  if (compile_list(name_end, pool, c, after, bytes, true, true)) {
    c.op = 'L';
    return c.count <= 3;
  }
  pool.subscripts_used = used;
  if (token != FUNC_LEN && token != FUNC_ASC) return false;
  const memo_key line_key = memo_key_at(line_start);
  const char* p = blanks_passed(name_end);
  if (line_key == 0 || p >= line_end || *p != '(') return false;
  ++p;
  p = blanks_passed(p);
  const expression_memo* memo =
      p < line_end ? remembered_expression(line_key + static_cast<memo_key>(p - line_start), GI_IN_PARENS | GI_LIST)
                   : nullptr;
  if (!memo || memo->calls != 0 || !memo->string_joins || memo->count != 1 ||
      memo->items[0].kind != FAST_FUNCTION || line_start[memo->end_column] != ')' ||
      pool.subscripts_used + 1 > compiled_subscripts_max)
    return false;
  const fast_item& inner = memo->items[0];
  if (!compiled_string_call(inner.variable)) return false;
  c.op = 'N';
  c.first = pool.subscripts_used;
  c.count = 1;
  compiled_item& call = pool.subscripts[pool.subscripts_used++];
  call = compiled_item{};
  call.kind = FAST_FUNCTION;
  call.index = inner.variable;
  return compile_list(line_start + inner.line_column + inner.name_length, pool, call, after, bytes, true, true) &&
         call.count <= 3;
}

}  // namespace expression_road

bool compile_element(const char* name_at, std::size_t name_length, int array_index, compiled_value& pool,
                     compiled_item& element, const char*& after, std::uint32_t& room) {
  if (array_index < 0 || static_cast<std::uint32_t>(array_index) >= tables().array_count) return false;
  const array_entry& entry = tables().array_table[array_index];
  if (entry.type != ITEM_DOUBLE || !entry.data) return false;
  element = compiled_item{};
  element.kind = FAST_ELEMENT;
  element.index = array_index;
  return compile_list(name_at + name_length, pool, element, after, room, true) &&
         element.count == entry.dimension_count;
}

value_slot* compiled_element_slot(const compiled_value& pool, const compiled_item& element) {
  const array_entry& entry = tables().array_table[element.index];
  if (entry.type != ITEM_DOUBLE || !entry.data || entry.dimension_count != element.count) return nullptr;
  const compiled_item* cell = pool.subscripts + element.first;
  std::size_t index = 0;
  for (int k = 0; k < element.count; ++k) {
    double subscript = 0;
    if (!compiled_plain_value(cell + 1, cell->count, subscript)) return nullptr;
    if (!(subscript >= 0.0 && subscript < entry.dimension_sizes[k])) return nullptr;
    index = index * entry.dimension_sizes[k] + static_cast<std::size_t>(subscript);
    cell += 1 + cell->count;
  }
  return entry.data + index;
}

bool compile_remembered_value(memo_key key, int flags, compiled_value& out) {
  // (Besides the one passes over plain expressions and elements, the item
  // road: LEN, ASC and INSTR are read there, and so is everything beside them.)
  const expression_memo* memo = key != 0 ? remembered_expression(key, flags) : nullptr;
  if (!memo || memo->calls != 0 || memo->string_joins || memo->count > compiled_items_max) return false;
  // The room as the one pass takes it in order: each literal's text kept,
  // each element's subscripts read above what the items before it keep.
  std::uint32_t kept = 0;
  std::uint32_t room = 0;
  std::uint32_t lists = 0;  // (the one pass over elements asks for all of it at once)
  for (int k = 0; k < memo->count; ++k) {
    const fast_item& f = memo->items[k];
    compiled_item& c = out.items[k];
    if (f.kind == FAST_ELEMENT || f.kind == FAST_FUNCTION) {
      // An element, or a call of a function the compiled road computes, of
      // one plain expression that is no lone literal (as peek_plain_call
      // takes it): its list read above what the items before it keep.
      const char* after = nullptr;
      std::uint32_t bytes = 0;
      const char* const name_at = line_start + f.line_column;
      if (f.kind == FAST_ELEMENT) {
        if (!compile_element(name_at, f.name_length, f.variable, out, c, after, bytes)) return false;
      } else if (double probe = 0; pure_numeric_value(f.variable, 0.0, probe)) {
        c = compiled_item{};
        c.kind = FAST_FUNCTION;
        c.index = f.variable;
        if (!compile_list(name_at + f.name_length, out, c, after, bytes, false) || c.count != 1) return false;
      } else {
        // LEN, ASC or INSTR: their room depends on the texts they read, so
        // it is counted when they are read, from the level the items before
        // them keep (c.value).
        if (!compile_text_number(name_at + f.name_length, f.variable, out, c)) return false;
        c.value = kept;
        continue;
      }
      room = std::max(room, kept + bytes);
      lists += bytes;
    } else if (f.kind == FAST_VARIABLE || f.kind == FAST_LITERAL || f.kind == FAST_OPERATOR ||
               f.kind == FAST_COMPARISON) {
      c = compiled_from(f);
      if (f.kind == FAST_LITERAL) {
        kept += f.name_length + 1u;
        room = std::max(room, kept);
      }
    } else {
      return false;
    }
  }
  out.count = memo->count;
  out.first_column = memo->first_column;
  out.lone_literal = memo->result_type == ITEM_NUMERIC_TEXT;
  out.end_column = memo->end_column;
  out.room = room;
  // The one pass over elements asks for all its room at once; the one pass
  // over plain items and the item road (where LEN, ASC and INSTR are read)
  // check each item's as they read it.
  out.need = memo->plain_elements && !memo->plain ? memo->literal_bytes + lists : room;
  return true;
}

bool compile_remembered_join(memo_key key, compiled_value& out) {
  const expression_memo* memo = key != 0 ? remembered_expression(key, 0) : nullptr;
  if (!memo || memo->calls != 0 || !memo->string_joins || memo->count > compiled_items_max) return false;
  for (int k = 0; k < memo->count; ++k) {
    const fast_item& f = memo->items[k];
    compiled_item& c = out.items[k];
    c = compiled_item{};
    c.kind = f.kind;
    if (f.kind == FAST_OPERATOR) {
      c.op = f.op;
    } else if (f.kind == FAST_STRING_VARIABLE) {
      c.index = f.variable;
    } else if (f.kind == FAST_STRING_LITERAL) {
      c.index = f.line_column;
      c.first = f.name_length;
    } else if (f.kind == FAST_FUNCTION) {
      // (A function the compiled road does not compute, or a list it cannot
      // read, leaves the join to the one pass.)
      if (!compiled_string_call(f.variable)) return false;
      c.index = f.variable;
      const char* after = nullptr;
      std::uint32_t bytes = 0;
      if (!compile_list(line_start + f.line_column + f.name_length, out, c, after, bytes, true, true) ||
          c.count > 3)
        return false;
    } else {
      return false;
    }
  }
  out.count = memo->count;
  out.lone_literal = false;
  out.first_column = memo->items[0].column;
  out.end_column = memo->end_column;
  out.room = 0;  // (take_compiled_join counts the room as it reads)
  out.need = 0;
  return true;
}

namespace expression_road {

// The text of a compiled string item (a variable or a literal).
inline std::string_view compiled_text(const compiled_item& c) {
  if (c.kind == FAST_STRING_VARIABLE) {
    const char* const text = string_space_text(tables().variable_table[c.index].value.string_offset);
    return {text, strnlen(text, max_string_length)};
  }
  return {line_start + c.index + 1, c.first};
}

// The arguments of a compiled call now and the temporary strings its list
// takes (read_remembered_list's count): false when one is not plain now.
bool compiled_arguments(const compiled_value& pool, const compiled_item& call, pure_argument* arguments,
                        std::uint64_t& bytes) {
  const compiled_item* cell = pool.subscripts + call.first;
  bytes = 0;
  for (int k = 0; k < call.count; ++k) {
    pure_argument& argument = arguments[k];
    if (cell->kind == compiled_count_cell) {
      argument.is_string = false;
      if (!compiled_plain_value(cell + 1, cell->count, argument.value)) return false;
      bytes += static_cast<std::uint32_t>(cell->index);
      cell += 1 + cell->count;
    } else {
      // A string's room as its evaluation takes it, then its copy in the list.
      argument.is_string = true;
      argument.text = compiled_text(*cell);
      if (!argument.text.empty()) bytes += 2 * (argument.text.size() + 1);
      cell += 1;
    }
  }
  return true;
}

}  // namespace expression_road

bool take_compiled_join(const compiled_value& value) {
  if (no_execute) return false;
  // The arguments of the calls first, and the room evaluate_string_joins
  // asks for before it reads anything.
  pure_argument arguments[compiled_items_max / 2 + 1][3];
  std::uint64_t list_bytes[compiled_items_max / 2 + 1];
  const std::uint64_t used_at_start = temp_strings_used;
  std::uint64_t room = 0;
  for (int k = 0; k < value.count; k += 2) {
    const compiled_item& c = value.items[k];
    room += max_string_length + 1;
    if (c.kind != FAST_FUNCTION) continue;
    if (!compiled_arguments(value, c, arguments[k / 2], list_bytes[k / 2]) ||
        used_at_start + list_bytes[k / 2] > temp_strings_size)
      return false;
    room += list_bytes[k / 2] + 256;
  }
  room += 256u * static_cast<std::uint64_t>(value.count / 2);
  if (used_at_start + room > temp_strings_size) return false;

  char joined[2 * max_string_length + 1];
  std::size_t length = 0;
  std::size_t pieces[compiled_items_max / 2 + 1];
  std::uint64_t used = used_at_start;
  std::uint64_t reach = used_at_start;
  for (int k = 0; k < value.count; k += 2) {
    const compiled_item& c = value.items[k];
    std::string_view text;
    char room_for_char = 0;
    if (c.kind == FAST_FUNCTION) {
      // The call's list is read above what the items before it keep.
      reach = std::max(reach, used + list_bytes[k / 2]);
      if (!pure_string_value(c.index, arguments[k / 2], c.count, text, room_for_char)) return false;
    } else {
      text = compiled_text(c);
    }
    std::size_t piece = text.size() > max_string_length ? max_string_length : text.size();
    if (piece > 0) {
      used += piece + 1;
      reach = std::max(reach, used);
    }
    if (piece > 0) std::memcpy(joined + length, text.data(), piece);  // an empty text may have no data
    length += piece;
    if (length > max_string_length) length = max_string_length;
    pieces[k / 2] = length;
  }
  // The room of the joins, after that of the items.
  for (int k = 2; k < value.count; k += 2)
    if (pieces[k / 2] > 0) used += pieces[k / 2] + 1;
  reach = std::max(reach, used);
  if (reach > temp_strings_peak) temp_strings_peak = static_cast<std::uint32_t>(reach);
  error_column = static_cast<int>(value.first_column);
  leave_text(joined, length);
  return true;
}

namespace expression_road {

// The value of a compiled LEN, ASC or INSTR call now, and the room its
// reading takes and asks for above the level it is read at: false when an
// argument is not plain now or the call would report something.
bool compiled_text_number(const compiled_value& pool, const compiled_item& c, double& out, std::uint64_t& room,
                          std::uint64_t& need) {
  pure_argument arguments[3];
  std::uint64_t bytes = 0;
  if (c.op == 'L') {
    // The list read as call_with_list reads it.
    if (!compiled_arguments(pool, c, arguments, bytes) || !pure_text_number(c.index, arguments, c.count, out))
      return false;
    room = need = bytes;
    return true;
  }
  // One call of a string function, read as the join of one call it is: its
  // list, then its text kept, then the text kept once more as the argument.
  const compiled_item& call = pool.subscripts[c.first];
  std::string_view text;
  char room_for_char = 0;
  if (!compiled_arguments(pool, call, arguments, bytes) ||
      !pure_string_value(call.index, arguments, call.count, text, room_for_char))
    return false;
  if (text.size() > max_string_length) text = text.substr(0, max_string_length);
  const pure_argument argument{true, text, 0};
  if (!pure_text_number(c.index, &argument, 1, out)) return false;
  room = std::max<std::uint64_t>(bytes, text.empty() ? 0 : 2 * (text.size() + 1));
  need = (max_string_length + 1) + bytes + 256;  // (what the join asks for before it reads)
  return true;
}

}  // namespace expression_road

bool compiled_value_of(const compiled_value& value, double& out, std::uint64_t& room, std::uint64_t& need) {
  room = value.room;
  need = value.need;
  // A lone literal gives its remembered value, as small_literal_result does.
  if (value.lone_literal) {
    out = value.items[0].value;
    return true;
  }
  double operands[compiled_items_max];
  for (int k = 0; k < value.count; k += 2) {
    const compiled_item& c = value.items[k];
    if (c.kind == FAST_VARIABLE) {
      operands[k] = tables().variable_table[c.index].value.number;
    } else if (c.kind == FAST_ELEMENT) {
      const value_slot* slot = compiled_element_slot(value, c);
      if (!slot) return false;
      operands[k] = slot->number;
    } else if (c.kind == FAST_FUNCTION && c.op != 0) {
      std::uint64_t call_room = 0, call_need = 0;
      if (!compiled_text_number(value, c, operands[k], call_room, call_need)) return false;
      const auto level = static_cast<std::uint64_t>(c.value);
      room = std::max(room, level + call_room);
      need = std::max(need, level + call_need);
    } else if (c.kind == FAST_FUNCTION) {
      const compiled_item* cell = value.subscripts + c.first;
      double argument = 0;
      if (!compiled_plain_value(cell + 1, cell->count, argument) || !pure_numeric_value(c.index, argument, operands[k]))
        return false;
    } else {
      operands[k] = c.value;
    }
  }
  return combine_items(value.count, value.items, operands, out);
}
