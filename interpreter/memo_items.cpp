// The remembered road of the item scanner: an item taken from what its
// name turned out to be the last time (memo_items.h).
#include "interpreter/memo_items.h"

using namespace scan_road;

namespace scan_road {

memo_table<item_memo, 8192> item_memos;

folded_name_cache<name_resolution, 512> resolutions;

// The tokens of recent names, kept while the name tables stand as they were
// (names_generation), so that a name whose resolution was dropped by a change
// of the other tables costs one hash instead of a search of six tables.
struct name_cache_entry {
  std::uint64_t key[3];
  std::uint32_t generation;  // 0: empty
  name_tokens tokens;
};
folded_name_cache<name_cache_entry, 512> name_cache;

name_tokens cached_name_tokens(std::string_view name) {
  folded_name key;
  if (!fold_name(name, key)) return lookup_name_tokens(name);
  bool fresh = false;
  name_cache_entry& entry = name_cache.slot(key, fresh);
  if (!fresh && entry.generation == tables().names_generation) return entry.tokens;
  entry.tokens = lookup_name_tokens(name);
  entry.generation = tables().names_generation;
  return entry.tokens;
}

// Forgets what the entry knows when the tables changed since it was found.
void refresh_resolution(name_resolution& entry, std::string_view name) {
  if (entry.stamp == memo_now()) return;
  entry.stamp = memo_now();
  entry.tokens = cached_name_tokens(name);
  entry.array = unknown_index;
  entry.variable = unknown_index;
}

// The entry for name (found or newly taken), or null for a name too long to
// keep or with the memos off. The entry's tokens are current.
name_resolution* resolve_name(std::string_view name) {
  if (memo.off) return nullptr;
  folded_name key;
  if (!fold_name(name, key)) return nullptr;
  bool fresh = false;
  name_resolution& entry = resolutions.slot(key, fresh);
  if (fresh) entry.stamp = 0;
  refresh_resolution(entry, name);
  return &entry;
}

// find_array through the entry.
int resolved_array(name_resolution* entry, std::string_view name) {
  if (!entry) return find_array(name);
  refresh_resolution(*entry, name);
  if (entry->array == unknown_index) entry->array = find_array(name);
  return entry->array;
}

// find_variable through the entry.
int resolved_variable(name_resolution* entry, std::string_view name) {
  if (!entry) return find_variable(name);
  refresh_resolution(*entry, name);
  if (entry->variable == unknown_index) entry->variable = find_variable(name);
  return entry->variable;
}


// Stores what the name at key turned out to be, found under stamp (the
// memo stamp when get_item began: a call made since may have changed it).
void memo_store(memo_key key, memo_stamp stamp, const memo_note& note, int flags, std::size_t length) {
  if (key == 0 || note.kind == MEMO_EMPTY || length > 255 || memo_now() != stamp) return;
  // With FIELDs defined, a FIELD of the name would come before the variable
  // another time round: variables are remembered only while there are none
  // (a FIELD defined later moves the stamp).
  if (note.kind == MEMO_VARIABLE && tables().field_count > 0) return;
  item_memo& entry = item_memos.store(key, stamp);
  entry.index = note.index;
  entry.item_type = note.item_type;
  entry.flags = static_cast<std::uint16_t>(flags);
  entry.length = static_cast<std::uint8_t>(length);
  entry.kind = note.kind;
  entry.flagged = note.flagged;
  entry.after = char_after_name;
  entry.unhidden =
      note.kind == MEMO_VARIABLE &&
      (tables().user_function_count == 0 || !is_user_function_parameter_name(std::string_view(current_name, length)));
}

}  // namespace scan_road

namespace scan_road {


// False, with nothing changed, when the list is not such a list or its
// temporary strings would not fit (the general road then reports that).
// With strings allowed, an argument may also be a lone string variable or
// string literal.
[[gnu::always_inline]] inline bool read_remembered_list(remembered_list& list, bool strings,
                                                        const char* start = scan_pointer) {
  if (start >= line_end || *start != '(') return false;
  constexpr int list_flags = GI_IN_PARENS | GI_LIST;
  const char* p = start + 1;
  // Reached from a remembered item: the line's text may be remembered.
  const memo_key base = memo_key_at(line_start);
  list.count = 0;
  list.temp_bytes = 0;
  for (;;) {
    p = blanks_passed(p);
    if (list.count == max_parameters || p >= line_end) return false;
    plain_value& value = list.values[list.count];
    if (!remembered_plain_value(base + static_cast<std::uint32_t>(p - line_start), list_flags, value, strings))
      return false;
    const char* end = line_start + value.end_column;
    if (end < p || end >= line_end || (*end != ')' && *end != ',' && *end != ';')) return false;
    list.temp_bytes += value.literal_bytes;
    if (value.lone_literal && !no_execute) list.temp_bytes += value.literal_length + 1u;
    // A string is copied once more as the list keeps it (no room when empty).
    if (strings && value.is_string && value.text_length > 0) list.temp_bytes += value.text_length + 1u;
    ++list.count;
    p = end + 1;
    if (*end == ')') break;
  }
  list.after = p;
  return temp_strings_used + list.temp_bytes <= temp_strings_size;
}

// What reading the list leaves behind: the last variable's following
// character, the last literal's text in the string accumulator (emptied when
// skipping), the peak of the temporary strings, the last expression's first
// column, no name; the scanner stands behind the list.
[[gnu::always_inline]] inline void take_remembered_list(const remembered_list& list, bool strings) {
  for (int k = 0; k < list.count; ++k) {
    const plain_value& value = list.values[k];
    // (The slot the last variable leaves is the caller's to set: the element's or
    // the argument's.)
    if (value.has_variable) char_after_name = value.after;
    if (value.literal_length > 0) leave_text(line_start + value.literal_column, value.literal_length);
    if (strings && value.is_string) leave_text(value.text, value.text_length);  // the result it delivers
  }
  if (no_execute) leave_skipped_value();  // a skipped expression reads as 0
  const std::uint64_t reach = temp_strings_used + list.temp_bytes;
  if (reach > temp_strings_peak) temp_strings_peak = static_cast<std::uint32_t>(reach);
  error_column = static_cast<int>(list.values[list.count - 1].first_column);
  last_array_entry = nullptr;
  leave_no_name();  // the ")" read last
  scan_pointer = list.after;
}

// An element at scan_pointer ("(" next) whose subscripts are a remembered
// list that fits the array: read without evaluating them again, leaving the
// scanner's state as array_element leaves it. memo_missed, with nothing
// changed, otherwise: array_element then reads it, and reports what is wrong.
[[gnu::noinline]] int remembered_element(expr_item& item, int array_index, int flags, bool name_unused) {
  const array_entry& entry = tables().array_table[array_index];
  remembered_list list;
  if (!read_remembered_list(list, false) || list.count != static_cast<int>(entry.dimension_count)) return memo_missed;
  double subscripts[max_parameters];
  std::size_t index = 0;
  for (int k = 0; k < list.count; ++k) {
    double value = list.values[k].value;
    double size = entry.dimension_sizes[k];
    if (!(value >= 0.0 && value < size)) return memo_missed;
    index = index * entry.dimension_sizes[k] + static_cast<std::size_t>(value);
    subscripts[k] = value;
  }
  value_slot* slot = entry.data + index;
  take_remembered_list(list, false);
  // The subscripts are made doubles in order: the double accumulator holds
  // the last lone literal converted, or else the last subscript.
  double last_value = list.values[list.count - 1].value;
  for (int k = 0; k < list.count; ++k)
    if (list.values[k].lone_literal && !no_execute) last_value = list.values[k].value;
  double_accumulator = last_value;
  if (!name_unused) set_element_name(array_name(entry), list.count, subscripts);
  item.array = &entry;
  current_value_slot = slot;
  return fetch_slot(item, *slot, entry.type, flags & GI_STATEMENT_START, false, false);
}

// A built-in or user-defined function call (definition: the user function's
// index, -1 for a built-in one) whose arguments are a remembered list
// (doubles, lone literals, lone string variables and string literals): the
// arguments are made as get_parameter_list makes them (the same room in the
// temporary strings, the texts where it puts them) and the function runs on
// them as call_function runs it. memo_missed, with nothing changed, otherwise.
template <bool user>
int call_with_list(expr_item& item, int token, int definition, const remembered_list& list);

template <bool user>
int remembered_list_call(expr_item& item, int token, int definition) {
  if (no_execute) return memo_missed;
  const char* name_end = scan_pointer;
  skip_blanks_here();
  remembered_list list;
  if (!read_remembered_list(list, true)) {
    scan_pointer = name_end;
    return memo_missed;
  }
  return call_with_list<user>(item, token, definition, list);
}

// The function at token run on the remembered argument list read at the
// scanner (the call's name passed), as call_function runs it.
template <bool user>
int call_with_list(expr_item& item, int token, int definition, const remembered_list& list) {
  temp_level_guard levels;
  take_remembered_list(list, true);
  // Room for the arguments, each made as it is filled (as get_parameter_list does).
  alignas(expr_item) unsigned char room[sizeof(expr_item) * max_parameters];
  expr_item* const arguments = reinterpret_cast<expr_item*>(room);
  // The temporary strings as the evaluations take them, in order: each
  // expression's own room, then the copy the list keeps of a text.
  std::uint32_t used = temp_strings_used;
  bool has_double = false;
  double last_double = 0;
  for (int k = 0; k < list.count; ++k) {
    const plain_value& value = list.values[k];
    expr_item& argument = *new (&arguments[k]) expr_item{};
    argument.column = value.first_column;
    used += value.literal_bytes;
    const char* text = nullptr;
    std::size_t length = 0;
    if (value.is_string) {
      argument.type = ITEM_STRING;
      text = value.text;
      length = value.text_length;
    } else if (value.lone_literal) {
      argument.type = ITEM_NUMERIC_TEXT;
      text = line_start + value.literal_column;
      length = value.literal_length;
    } else {
      argument.type = ITEM_DOUBLE;
      argument.value.number = value.value;
      has_double = true;
      last_double = value.value;
    }
    if (length > 0) {
      char* const into = temp_strings + used;
      copy_short(into, text, length);
      into[length] = '\0';
      argument.value.bits = used;
      used += static_cast<std::uint32_t>(length) + 1;
    }
    if (value.has_variable) current_value_slot = value.slot;
  }
  temp_strings_used = used;  // the peak was raised to it with the list
  // A string or a lone literal leaves the double accumulator as it was.
  if (has_double) double_accumulator = last_double;
  if (user) user_function_index = definition;
  function_name_column = static_cast<int>(item.column);
  const bool pure_call = !user && list.count == 1 && arguments[0].type == ITEM_DOUBLE && !no_execute &&
                         !number_modes().long_all_mode && pure_numeric_function(token);
  int result = pure_call ? pure_numeric_call(token, arguments[0]) : do_function(token, arguments, list.count);
  levels.restore();
  if (result < 0) return report_error_at(item.column, err_return_do_function);
  return take_result(item, result);
}

int remembered_function(expr_item& item, int token) { return remembered_list_call<false>(item, token, -1); }

[[gnu::noinline]] int remembered_user_function(expr_item& item, int definition) {
  return remembered_list_call<true>(item, user_function_token, definition);
}

// A remembered built-in or user-defined function call, its name (length
// bytes) in current_name and the scanner behind it.
[[gnu::noinline]] int remembered_call(expr_item& item, const item_memo& memo, std::size_t length) {
  if (int result = memo.kind == MEMO_FUNCTION ? remembered_function(item, memo.index)
                                               : remembered_user_function(item, memo.index);
      result != memo_missed)
    return result;
  // The name, kept apart from current_name where a call may scan others.
  char own[max_name_length + 1];
  copy_short(own, current_name, length + 1);
  return memo.kind == MEMO_FUNCTION ? call_function(item, memo.index, own)
                                    : call_function(item, user_function_token, own, memo.index);
}


// The item a memo entry describes, taken as get_item would take it: the name
// is passed over, and the same step that found it first runs again with the
// index it found.
int remembered_item(expr_item& item, const item_memo& memo, int flags, bool name_unused) {
  const char* name_at = scan_pointer;
  const std::size_t length = memo.length;
  // The name, kept apart from current_name where a call may scan others.
  char* const name = current_name;
  copy_short(name, name_at, length);
  name[length] = '\0';
  scan_pointer = name_at + length;
  char_after_name = memo.after;
  switch (memo.kind) {
    case MEMO_TOKEN:
      if (memo.item_type == ITEM_PREDEFINED) current_value_slot = nullptr;
      return token_item(item, memo.item_type, memo.index);
    case MEMO_PREDEFINED:
      return fetch_predefined(item, memo.index);
    case MEMO_FUNCTION:
    case MEMO_USER_FUNCTION:
      return remembered_call(item, memo, length);
    case MEMO_PARAMETER:
    case MEMO_VARIABLE: {
      user_call_frame* frame = user_call_chain;
      if (memo.kind == MEMO_PARAMETER && frame && frame->index == static_cast<std::uint32_t>(memo.index)) {
        // The innermost call runs the definition the parameter was found
        // in: the name finds the same position in it.
        user_param_value& parameter = frame->params[memo.item_type];
        current_value_slot = &parameter.value;
        item_is_parameter = 1;
        return fetch_slot(item, parameter.value, parameter.type, flags, true, false);
      }
      if (frame && !memo.unhidden) {
        value_slot* slot = nullptr;
        int type = find_user_function_parameter(name, &slot);
        if (type > 0 && slot) {
          current_value_slot = slot;
          item_is_parameter = 1;
          return fetch_slot(item, *current_value_slot, static_cast<std::uint32_t>(type), flags, true, false);
        }
      }
      if (memo.kind == MEMO_PARAMETER) break;  // no call has it now
      const variable_entry& entry = tables().variable_table[memo.index];
      current_value_slot = &variable_value(memo.index);
      return fetch_slot(item, entry.value, entry.type, flags, false, true);
    }
    case MEMO_ELEMENT: {
      skip_blanks_here();
      int result = remembered_element(item, memo.index, flags, name_unused);
      return result != memo_missed ? result : array_element(item, memo.index, flags);
    }
    default:
      break;
  }
  // Not a kind the memo keeps: the name is found again the long way.
  scan_pointer = name_at;
  return memo_missed;
}

}  // namespace scan_road

namespace scan_road {

// The first steps of reading a built-in call whose name (name_length
// characters, "(" behind it) starts at name_at: the item emptied, the name in
// current_name, the scanner behind it.
void read_call_name(expr_item& item, const char* name_at, std::size_t name_length) {
  element_name_unused = false;
  item.array = nullptr;
  item.value.bits = 0;
  item.type = ITEM_NONE;
  leave_no_name();
  scan_pointer = name_at;
  item.column = scan_column_here();
  copy_short(current_name, name_at, name_length);
  current_name[name_length] = '\0';
  scan_pointer = name_at + name_length;
  char_after_name = '(';
}

}  // namespace scan_road

bool peek_plain_element(const char* name_at, std::size_t name_length, int array_index, plain_element& out) {
  if (array_index < 0 || static_cast<std::uint32_t>(array_index) >= tables().array_count) return false;
  const array_entry& entry = tables().array_table[array_index];
  if (entry.type != ITEM_DOUBLE || !entry.data) return false;
  const char* p = blanks_passed(name_at + name_length);
  remembered_list& list = out.list;
  if (!read_remembered_list(list, false, p) || list.count != static_cast<int>(entry.dimension_count)) return false;
  std::size_t index = 0;
  for (int k = 0; k < list.count; ++k) {
    const double value = list.values[k].value;
    if (!(value >= 0.0 && value < entry.dimension_sizes[k])) return false;
    index = index * entry.dimension_sizes[k] + static_cast<std::size_t>(value);
  }
  out.entry = &entry;
  out.slot = entry.data + index;
  out.has_text = false;
  for (int k = 0; k < list.count; ++k)
    if (list.values[k].literal_length > 0) out.has_text = true;
  return true;
}

bool peek_assignment_target(const char* name_at, assignment_target_name& out) {
  if (user_call_chain != nullptr || field_resolution_depth) return false;
  const memo_key key = memo_key_at(name_at);
  const item_memo* memo = key != 0 ? memo_find(key, GI_STATEMENT_START) : nullptr;
  if (!memo || memo->index < 0) return false;
  out.string = false;
  if (memo->kind == MEMO_VARIABLE) {
    if (static_cast<std::uint32_t>(memo->index) >= tables().variable_count) return false;
    const std::uint32_t type = tables().variable_table[memo->index].type;
    if (type != ITEM_DOUBLE && type != ITEM_STRING) return false;
    out.array = false;
    out.string = type == ITEM_STRING;
  } else if (memo->kind == MEMO_ELEMENT) {
    if (static_cast<std::uint32_t>(memo->index) >= tables().array_count ||
        tables().array_table[memo->index].type != ITEM_DOUBLE)
      return false;
    out.array = true;
  } else {
    return false;
  }
  out.index = memo->index;
  out.length = memo->length;
  return true;
}

bool peek_list_call(const char* name_at, std::size_t name_length, plain_element& out) {
  const char* p = blanks_passed(name_at + name_length);
  remembered_list& list = out.list;
  if (no_execute || !read_remembered_list(list, true, p)) return false;
  out.entry = nullptr;
  out.slot = nullptr;
  out.has_text = false;
  for (int k = 0; k < list.count; ++k)
    if (list.values[k].literal_length > 0) out.has_text = true;
  return true;
}

bool peek_plain_call(const char* name_at, std::size_t name_length, plain_element& out) {
  return peek_list_call(name_at, name_length, out) && out.list.count == 1 && !out.list.values[0].lone_literal &&
         !out.list.values[0].is_string;
}

int take_plain_call(const plain_element& call, const char* name_at, std::size_t name_length, int token,
                    double& result) {
  // get_function_item's steps, the list already read.
  expr_item item;
  read_call_name(item, name_at, name_length);
  skip_blanks_here();
  const int type = call_with_list<false>(item, token, -1, call.list);
  result = item.value.number;
  return type;
}

void take_plain_element(const plain_element& element, const char* name_at, std::size_t name_length) {
  // get_element_item's steps, then remembered_element's (the name unused).
  item_is_parameter = 0;
  copy_short(current_name, name_at, name_length);
  current_name[name_length] = '\0';
  char_after_name = '(';
  take_remembered_list(element.list, false);
  current_value_slot = element.slot;
  double_accumulator = element.slot->number;
}

int get_element_item(expr_item& item, int array_index, std::size_t name_length, int flags) {
  item.array = nullptr;
  item.value.bits = 0;
  item.type = ITEM_NONE;
  item_is_parameter = 0;
  item.column = scan_column_here();
  copy_short(current_name, scan_pointer, name_length);
  current_name[name_length] = '\0';
  scan_pointer += name_length;
  char_after_name = '(';
  skip_blanks_here();
  int result = remembered_element(item, array_index, flags, true);
  return result != memo_missed ? result : array_element(item, array_index, flags);
}

int get_function_item(expr_item& item, int token, std::size_t name_length) {
  read_call_name(item, scan_pointer, name_length);
  if (int result = remembered_function(item, token); result != memo_missed) return result;
  char own[max_name_length + 1];
  copy_short(own, current_name, name_length + 1);
  return call_function(item, token, own);
}

int remembered_function_token(const char* item_start, int flags, std::size_t& name_length) {
  if ((flags & ~memo_flags) || field_resolution_depth) return -1;
  const memo_key key = memo_key_at(item_start);
  const item_memo* memo = key != 0 ? memo_find(key, flags) : nullptr;
  if (!memo || memo->kind != MEMO_FUNCTION || memo->length > max_name_length) return -1;
  // (The memo's char_after_name is what the call left; the text says
  // whether a list follows.)
  const char* p = blanks_passed(item_start + memo->length);
  if (p >= line_end || *p != '(') return -1;
  name_length = memo->length;
  return memo->index;
}

memo_key scan_memo_key(int flags) { return item_key(flags); }
