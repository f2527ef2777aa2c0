// Compiled remembered values: a remembered expression turned into a flat
// list a remembered statement evaluates without the scanner.
#include "interpreter/memo_expressions.h"

using namespace expression_road;

namespace expression_road {

// A count cell opens a plain expression in the pool: its items follow it
// (count of them), then the cells of the groups among them. Its first is
// the number of cells behind it that are the expression's (its span), its
// index the temporary-string bytes reading it keeps, and its op (as a byte)
// how many more than those it takes at the most while it is read (a group's
// literals are given back when the group ends; 0 without groups).
constexpr std::uint8_t compiled_count_cell = 0xFF;

// The bytes more than it keeps that reading the expression a count cell
// opens takes at the most.
inline std::uint32_t count_cell_extra(const compiled_item& cell) { return static_cast<std::uint8_t>(cell.op); }
// A parenthesised group among the items (kind FAST_READ, which is what the
// memo records "(" as): first is its count cell in the pool.
constexpr std::uint8_t compiled_group = FAST_READ;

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

// The cell behind the expression a count cell opens.
inline const compiled_item* after_cells(const compiled_item* cell) { return cell + 1 + cell->first; }

bool compiled_grouped_value(const compiled_value& pool, const compiled_item* cell, double& out);

// Whether the expression a count cell opens holds groups (its span is more
// than its items).
inline bool holds_groups(const compiled_item& cell) { return cell.first != cell.count; }

// compiled_plain_value of an expression that holds no group.
inline bool compiled_flat_value(const compiled_item* cell, double& out) {
  const int count = cell->count;
  const compiled_item* const items = cell + 1;
  double operands[fast_items_max];
  for (int k = 0; k < count; k += 2) {
    const compiled_item& c = items[k];
    operands[k] = c.kind == FAST_VARIABLE ? tables().variable_table[c.index].value.number : c.value;
  }
  return combine_items(count, items, operands, out);
}

// The value of the plain expression whose count cell is cell (variables,
// literals, groups, operators).
inline bool compiled_plain_value(const compiled_value& pool, const compiled_item* cell, double& out) {
  return holds_groups(*cell) ? compiled_grouped_value(pool, cell, out) : compiled_flat_value(cell, out);
}

// The value of a group.
inline bool compiled_group_value(const compiled_value& pool, const compiled_item& group, double& out) {
  return compiled_plain_value(pool, pool.subscripts + group.first, out);
}

// compiled_plain_value of an expression that holds groups. Out of line: it
// is rare, and it recurses.
[[gnu::noinline]] bool compiled_grouped_value(const compiled_value& pool, const compiled_item* cell, double& out) {
  const compiled_item* const items = cell + 1;
  const int count = cell->count;
  double operands[fast_items_max];
  for (int k = 0; k < count; k += 2) {
    const compiled_item& c = items[k];
    if (c.kind == FAST_VARIABLE) operands[k] = tables().variable_table[c.index].value.number;
    else if (c.kind != compiled_group) operands[k] = c.value;
    else if (!compiled_group_value(pool, c, operands[k])) return false;
  }
  return combine_items(count, items, operands, out);
}

bool compile_plain_cells(const expression_memo& memo, compiled_value& pool, std::uint32_t& peak);

// Takes apart the parenthesised group whose "(" is at open into a count
// cell and its items at the end of pool, and makes item stand for it: a
// remembered expression of the same parts, read under GI_IN_PARENS, that
// gives a double and ends at its ")". peak: the most temporary-string bytes
// it takes above the level it starts at (it keeps none once it ends).
bool compile_group(const char* open, compiled_value& pool, compiled_item& item, std::uint32_t& peak) {
  const memo_key line_key = memo_key_at(line_start);
  if (line_key == 0 || open < line_start || open + 1 >= line_end || *open != '(') return false;
  const expression_memo* memo =
      remembered_expression(line_key + static_cast<memo_key>(open + 1 - line_start), GI_IN_PARENS);
  if (!memo || memo->calls != 0 || memo->result_type != ITEM_DOUBLE) return false;
  const char* const end = line_start + memo->end_column;
  if (end <= open || end >= line_end || *end != ')') return false;
  const std::uint8_t first = pool.subscripts_used;
  if (!compile_plain_cells(*memo, pool, peak)) return false;
  item = compiled_item{};
  item.kind = compiled_group;
  item.first = first;
  return true;
}

// Appends a count cell and the items of memo to pool, then the cells of
// its groups: false when an item is not a double variable, a numeric
// literal, an operator, a comparison or such a group, or the pool is full.
// peak: the most temporary-string bytes reading it takes above the level it
// starts at, as the general road reads it (each literal's text kept, each
// group read above them); the count cell's index is what it keeps.
bool compile_plain_cells(const expression_memo& memo, compiled_value& pool, std::uint32_t& peak) {
  const int start = pool.subscripts_used;
  if (start + 1 + memo.count > compiled_subscripts_max) return false;
  pool.subscripts_used = static_cast<std::uint8_t>(start + 1 + memo.count);
  std::uint32_t kept = 0;
  peak = 0;
  for (int k = 0; k < memo.count; ++k) {
    const fast_item& f = memo.items[k];
    compiled_item& c = pool.subscripts[start + 1 + k];
    if (f.kind == FAST_READ) {
      std::uint32_t group_peak = 0;
      if (!compile_group(line_start + f.line_column, pool, c, group_peak)) return false;
      peak = std::max(peak, kept + group_peak);
    } else if (f.kind == FAST_VARIABLE || f.kind == FAST_LITERAL || f.kind == FAST_OPERATOR ||
               f.kind == FAST_COMPARISON) {
      c = compiled_from(f);
      if (f.kind == FAST_LITERAL) {
        kept += f.name_length + 1u;
        peak = std::max(peak, kept);
      }
    } else {
      return false;
    }
  }
  peak = std::max(peak, kept);
  if (peak - kept > 0xFF) return false;
  compiled_item& cell = pool.subscripts[start];
  cell = compiled_item{};
  cell.kind = compiled_count_cell;
  cell.op = static_cast<char>(static_cast<std::uint8_t>(peak - kept));
  cell.count = memo.count;
  cell.first = static_cast<std::uint8_t>(pool.subscripts_used - start - 1);
  cell.index = static_cast<std::int32_t>(kept);
  return true;
}

// Takes apart the list "(" plain expression, ... ")" behind a name that
// ends at name_end into pool's subscripts (compile_plain_cells for each
// expression), as get_parameter_list reads it: item.first and item.count
// set, after behind the ")", bytes the most temporary strings reading the
// list takes (its numbers: strings take room by their texts, counted when
// they are read). False when it is not such a list now (a lone literal is
// refused where lone_literals is false).
bool compile_list(const char* name_end, compiled_value& pool, compiled_item& item, const char*& after,
                  std::uint32_t& bytes, bool lone_literals, bool strings = false) {
  const memo_key line_key = memo_key_at(line_start);
  const char* p = blanks_passed(name_end);
  if (line_key == 0 || p >= line_end || *p != '(') return false;
  ++p;
  item.first = pool.subscripts_used;
  item.count = 0;
  bytes = 0;
  std::uint32_t list_peak = 0;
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
      // Variables, literals and groups (compile_plain_cells).
      const bool lone_literal = memo->result_type == ITEM_NUMERIC_TEXT;
      if ((lone_literal && !lone_literals) || (!lone_literal && memo->result_type != ITEM_DOUBLE)) return false;
      const std::uint8_t at = pool.subscripts_used;
      std::uint32_t peak = 0;
      if (!compile_plain_cells(*memo, pool, peak)) return false;
      compiled_item& cell = pool.subscripts[at];
      // (The literals' texts, and a lone literal's once more as the list
      // keeps it: a lone literal holds no group, so that its extra stays 0.)
      auto own = static_cast<std::uint32_t>(cell.index);
      if (lone_literal) own += first.name_length + 1u;
      cell.index = static_cast<std::int32_t>(own);
      list_peak = std::max(list_peak, bytes + own + count_cell_extra(cell));
      bytes += own;
    }
    ++item.count;
    p = end + 1;
    if (*end == ')') break;
  }
  after = p;
  bytes = list_peak;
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
  // (A join of one call: string_joins is not asked, as it also asks that the
  // call's list be one the one pass reads, and compile_list takes more.)
  if (!memo || memo->calls != 0 || memo->result_type != ITEM_STRING || memo->count != 1 ||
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
  if (!compile_list(name_at + name_length, pool, element, after, room, true) ||
      element.count != entry.dimension_count)
    return false;
  // (op: a subscript holds groups.)
  const compiled_item* cell = pool.subscripts + element.first;
  for (int k = 0; k < element.count; ++k, cell = after_cells(cell))
    if (holds_groups(*cell)) element.op = 1;
  return true;
}

namespace {

// compiled_element_slot of an element whose subscripts hold groups (out of
// line: it is rare).
[[gnu::noinline]] value_slot* grouped_element_slot(const compiled_value& pool, const compiled_item& element,
                                                   const array_entry& entry) {
  const compiled_item* cell = pool.subscripts + element.first;
  std::size_t index = 0;
  for (int k = 0; k < element.count; ++k) {
    double subscript = 0;
    if (!compiled_plain_value(pool, cell, subscript)) return nullptr;
    if (!(subscript >= 0.0 && subscript < entry.dimension_sizes[k])) return nullptr;
    index = index * entry.dimension_sizes[k] + static_cast<std::size_t>(subscript);
    cell = after_cells(cell);
  }
  return entry.data + index;
}

}  // namespace

value_slot* compiled_element_slot(const compiled_value& pool, const compiled_item& element) {
  const array_entry& entry = tables().array_table[element.index];
  if (entry.type != ITEM_DOUBLE || !entry.data || entry.dimension_count != element.count) return nullptr;
  if (element.op != 0) return grouped_element_slot(pool, element, entry);
  const compiled_item* cell = pool.subscripts + element.first;
  std::size_t index = 0;
  for (int k = 0; k < element.count; ++k) {
    double subscript = 0;
    if (!compiled_flat_value(cell, subscript)) return nullptr;
    if (!(subscript >= 0.0 && subscript < entry.dimension_sizes[k])) return nullptr;
    index = index * entry.dimension_sizes[k] + static_cast<std::size_t>(subscript);
    cell += 1 + cell->count;
  }
  return entry.data + index;
}

bool compile_remembered_value(memo_key key, int flags, compiled_value& out) {
  // (Besides the one passes over plain expressions and elements, the item
  // road: LEN, ASC and INSTR are read there, and so is everything beside
  // them, and a parenthesised group, which is read as an expression of its own.)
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
    } else if (f.kind == FAST_READ) {
      // A parenthesised group, read above what the items before it keep.
      std::uint32_t group_peak = 0;
      if (!compile_group(line_start + f.line_column, out, c, group_peak)) return false;
      room = std::max(room, kept + group_peak);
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
  // (An element whose subscripts hold a group is read on the item road, as
  // the one pass over elements does not take it: at least room then.)
  out.need = memo->plain_elements && !memo->plain ? std::max(memo->literal_bytes + lists, room) : room;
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

// The arguments of a compiled call now and the most temporary strings
// reading its list takes (read_remembered_list's count where it holds no
// group): false when one is not plain now.
bool compiled_arguments(const compiled_value& pool, const compiled_item& call, pure_argument* arguments,
                        std::uint64_t& bytes) {
  const compiled_item* cell = pool.subscripts + call.first;
  std::uint64_t kept = 0;
  bytes = 0;
  for (int k = 0; k < call.count; ++k) {
    pure_argument& argument = arguments[k];
    if (cell->kind == compiled_count_cell) {
      argument.is_string = false;
      kept += static_cast<std::uint32_t>(cell->index);
      if (!holds_groups(*cell)) {
        if (!compiled_flat_value(cell, argument.value)) return false;
      } else {
        if (!compiled_grouped_value(pool, cell, argument.value)) return false;
        bytes = std::max<std::uint64_t>(bytes, kept + count_cell_extra(*cell));
      }
      cell = after_cells(cell);
    } else {
      // A string's room as its evaluation takes it, then its copy in the list.
      argument.is_string = true;
      argument.text = compiled_text(*cell);
      if (!argument.text.empty()) kept += 2 * (argument.text.size() + 1);
      cell += 1;
    }
  }
  bytes = std::max(bytes, kept);  // (what each argument keeps only grows)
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
      double argument = 0;
      if (!compiled_plain_value(value, value.subscripts + c.first, argument) ||
          !pure_numeric_value(c.index, argument, operands[k]))
        return false;
    } else if (c.kind == compiled_group) {
      if (!compiled_group_value(value, c, operands[k])) return false;
    } else {
      operands[k] = c.value;
    }
  }
  return combine_items(value.count, value.items, operands, out);
}
