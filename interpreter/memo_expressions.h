// The remembered expressions: the memo of an expression (its items as the
// first evaluation found them), the recorder that makes it while the general
// road reads the items, and the steps both roads share. Private to the
// expression files (expression.cpp, memo_expressions.cpp, memo_compiled.cpp).
#pragma once
#include "interpreter/expression.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include "interpreter/conversions.h"
#include "interpreter/errors.h"
#include "interpreter/keywords.h"
#include "interpreter/debugging.h"
#include "interpreter/run_state.h"
#include "interpreter/scan_state.h"
#include "interpreter/memo.h"
#include "interpreter/scanner.h"
#include "interpreter/short_copy.h"
#include "interpreter/temp_levels.h"
#include "interpreter/timing.h"
#include "interpreter/user_functions.h"
#include "interpreter/files.h"
#include "interpreter/functions.h"
#include "interpreter/variables.h"
#include "interpreter/output.h"
#include "rizozira/long_functions.h"
#include "rizozira/long_number.h"

namespace expression_road {

// ---- steps of the general road the remembered roads reuse (expression.cpp)

// The lone literal the one-pass road delivered last, and the depth of the
// evaluation that delivered it (-1: the evaluation last entered at that depth
// delivered none).
struct delivered_literal {
  int depth = -1;
  double value = 0;
};
extern delivered_literal small_literal;
// The text of a string item (in the temporary strings).
const char* item_text(const expr_item& item);
int join_strings(expr_item& left, const expr_item& right);
int reduce_table(expr_item* table, int& count, unsigned kinds);
int deliver_result(expr_item& item);
// The value of an item just read, kept where the table keeps it: a text in
// the temporary strings, a long in a temporary long. 0 or a negative code.
inline int keep_item_value(expr_item& item) {
  if (item.type == ITEM_STRING || item.type == ITEM_NUMERIC_TEXT) {
    std::uint32_t offset = 0;
    if (string_accumulator_to_temp(&offset) < 0) return -14;
    item.value.bits = offset;
  } else if (item.type == ITEM_LONG) {
    long_number* holder = long_temp_alloc();
    if (!holder) return -1;
    int moved = long_move(long_accumulator, holder);
    if (moved < 0) return moved;
    item.value.long_value = holder;
  }
  return 0;
}

// (Inline: both roads take them for every item or expression.)
// Which kinds of operator an item is, as bits: a pass whose kind is absent
// from the whole table has nothing to do and is skipped.
constexpr unsigned has_any_operator = 1;
constexpr unsigned has_power = 2;
constexpr unsigned has_multiply = 4;
constexpr unsigned has_sign = 8;
constexpr unsigned has_comparison = 16;
constexpr unsigned has_not = 32;
constexpr unsigned has_logical = 64;

inline unsigned operator_kind(const expr_item& item) {
  switch (item.type) {
    case ITEM_OPERATOR:
      switch (item.value.op) {
        case '^': return has_any_operator | has_power;
        case '*': case '/': case '%': return has_any_operator | has_multiply;
        case '+': case '-': return has_any_operator | has_sign;
        default: return has_any_operator;
      }
    case ITEM_COMPARISON: return has_comparison;
    case ITEM_LOGICAL: return item.value.token == LOGICAL_NOT ? has_not : has_logical;
    default: return 0;
  }
}

// What a skipped expression gives: 0, or the empty string when it starts
// with a string.
inline int skipped_result(bool starts_with_string) {
  leave_skipped_value();
  return starts_with_string ? ITEM_STRING : ITEM_DOUBLE;
}

// The statement keyword item just read, which started at start: the
// expression ends there.
inline void note_ending_keyword(const char* start, const expr_item& item) {
  expression_ending.valid = true;
  expression_ending.line = line_start;
  expression_ending.at = start;
  expression_ending.behind = scan_pointer;
  expression_ending.token = item.value.token;
}

// ------------------------------------------------------ remembered expressions
//
// An expression of the pre-scanned text whose items are all simple (double
// variables, double array elements, small integer literals, + - * / % and
// comparisons) is remembered by its place in the text after its first
// evaluation. Run again, it is evaluated in one pass in the order the passes
// would give (* / and % left to right, then + and -, then the comparisons),
// with the same side effects on the scanner's state: array elements and the
// item that ends the expression are still read by get_item. Anything the
// passes would treat apart (a division by zero, a result that is not finite,
// a NaN compared) sends the expression down the general road from its start;
// so does any change to what the items depend on.

// FAST_READ: an item read again through get_item (an array element, a
// function call, a parenthesised expression), as the general road reads it.
// FAST_ELEMENT: a double array element, read again through the array found
// the first time (the memo holds only while no array is added or erased).
// FAST_STRING_VARIABLE: a simple string variable. FAST_STRING_LITERAL: a
// string literal without escapes (its text between the quotes).
// FAST_FUNCTION: a built-in function call, read again through the token
// found the first time (get_function_item). FAST_PARAMETER: a double
// parameter of the running call, by its position in the definition (the memo
// holds only while a call of the same definition is the innermost one).
enum fast_kind : std::uint8_t {
  FAST_VARIABLE,
  FAST_LITERAL,
  FAST_READ,
  FAST_OPERATOR,
  FAST_COMPARISON,
  FAST_ELEMENT,
  FAST_STRING_VARIABLE,
  FAST_STRING_LITERAL,
  FAST_FUNCTION,
  FAST_PARAMETER,
};

// Plain data without initialisers: the recorder on every general evaluation
// fills only the items it uses.
struct fast_item {
  std::uint8_t kind;
  char op;                    // operator character or comparison code
  std::uint8_t name_length;   // of a name, a numeric literal, a string literal's text
  char after;                 // char_after_name of a variable
  std::uint16_t line_column;  // where the item starts in the line
  std::uint32_t column;       // the item's column (from the statement start)
  std::int32_t variable;      // variable, array, function token or parameter position
  double value;               // a literal's value
};

constexpr int fast_items_max = 15;

// A variable some definition has a parameter named like: a running call of
// it would hide the variable.
constexpr std::uint8_t call_hideable = 1;
// Parameters of the call that was innermost when the memo was recorded.
constexpr std::uint8_t call_parameters = 2;
static_assert(user_function_capacity <= 256, "a definition's index fits a memo's byte");

struct expression_memo {
  std::uint16_t flags = 0;
  std::uint16_t end_column = 0;    // where the item that ends the expression starts
  std::uint32_t first_column = 0;  // column of the first item
  std::uint32_t literal_bytes = 0; // temporary-string bytes the literals take
  std::uint8_t count = 0;
  std::uint8_t result_type = 0;  // set when recorded: ITEM_DOUBLE, or ITEM_NUMERIC_TEXT for a lone literal
  // What the memo's items depend on among the running calls (call_* bits):
  // 0 for none, so that one test passes the memos of most expressions.
  std::uint8_t calls = 0;
  // (Bits of one byte: the memo stays as large as a slot allows.)
  bool plain : 1 = false;      // only double variables, numeric literals, operators and comparisons
  bool joins : 1 = false;      // operands that may be strings, "+" between them
  bool plain_elements : 1 = false;  // plain, and double array elements (no other item read through get_item)
  // Plain but for parameters of the running call among its operands (plain
  // and plain_elements are then false).
  bool plain_parameters : 1 = false;
  // The item that ends the expression, when it is a statement keyword (THEN,
  // TO, ...): its token, the length of its name and the character behind it.
  bool end_keyword : 1 = false;
  // Strings joined by "+": string variables, string literals and calls of
  // pure string functions (pure_string_function).
  bool string_joins : 1 = false;
  std::uint8_t end_length = 0;
  char end_after = 0;
  std::uint8_t parameter_mask = 0;  // bit i: holds parameter i
  std::uint8_t call_index = 0;      // the definition whose parameters it holds (its index)
  std::int32_t end_token = 0;
  fast_item items[fast_items_max];
};


extern memo_table<expression_memo, 2048> expression_memos;

// Whether the modes leave literals and doubles alone, as the memo assumes.
bool fast_modes();
bool calls_have_plain_lists(const expression_memo& memo);

// Builds the memo of an expression while the general road collects its items.
struct expression_recorder {
  memo_key key = 0;
  memo_stamp stamp = 0;  // when the recording began
  expression_memo memo;
  bool usable = false;
  const char* end = nullptr;  // where the item that ended the expression starts

  void start(memo_key at, int flags) {
    key = at;
    stamp = memo_now();
    usable = key != 0 && fast_modes();
    memo.count = 0;
    memo.flags = static_cast<std::uint16_t>(flags);
    memo.literal_bytes = 0;
    memo.calls = 0;
    memo.parameter_mask = 0;
    memo.call_index = 0;
    memo.end_keyword = false;
  }

  // The expression ended on the statement keyword item just read, its name
  // starting at name_start and the scanner behind it.
  void ended_on_keyword(const expr_item& item, const char* name_start) {
    const std::ptrdiff_t length = scan_pointer - name_start;
    if (!usable || length <= 0 || length > 255 || item.value.token < 0 || item.value.token > 0x7FFFFFFF) return;
    memo.end_keyword = true;
    memo.end_length = static_cast<std::uint8_t>(length);
    memo.end_after = char_after_name;
    memo.end_token = static_cast<std::int32_t>(item.value.token);
  }

  // One collected item, starting at item_start (blanks passed).
  void add(const expr_item& item, const char* item_start) {
    if (!usable) return;
    if (memo.count >= fast_items_max || item_start < line_start || item_start - line_start > 0xFFFF) {
      usable = false;
      return;
    }
    const bool operand_expected = memo.count % 2 == 0;
    fast_item f{};
    f.line_column = static_cast<std::uint16_t>(item_start - line_start);
    if (item.type == ITEM_OPERATOR) {
      char op = item.value.op;
      if (operand_expected || !(op == '+' || op == '-' || op == '*' || op == '/' || op == '%')) return fail();
      f.kind = FAST_OPERATOR;
      f.op = op;
    } else if (item.type == ITEM_COMPARISON) {
      if (operand_expected) return fail();
      f.kind = FAST_COMPARISON;
      f.op = static_cast<char>(item.value.token);
    } else if (!operand_expected) {
      return fail();
    } else if (item.type == ITEM_DOUBLE) {
      int index = item.array == nullptr ? simple_variable(item_start) : -1;
      int position = item.array == nullptr && index < 0 ? parameter(item_start) : -1;
      if (position >= 0) {
        f.kind = FAST_PARAMETER;
        memo.calls |= call_parameters;
        memo.parameter_mask = static_cast<std::uint8_t>(memo.parameter_mask | (1u << position));
        memo.call_index = static_cast<std::uint8_t>(user_call_chain->index);
        f.variable = position;
        f.name_length = static_cast<std::uint8_t>(scan_pointer - item_start);
        f.after = char_after_name;
      } else if (index >= 0) {
        f.kind = FAST_VARIABLE;
        f.variable = index;
        f.name_length = static_cast<std::uint8_t>(scan_pointer - item_start);
        f.after = char_after_name;
      } else if (!function_call(item, item_start, f)) {
        f.kind = FAST_READ;
        std::size_t length = item.array != nullptr ? element_name_length(item_start) : 0;
        if (length > 0 && length <= max_name_length) {
          f.kind = FAST_ELEMENT;
          f.variable = static_cast<std::int32_t>(item.array - tables().array_table);
          f.name_length = static_cast<std::uint8_t>(length);
        }
      }
    } else if (item.type == ITEM_STRING) {
      int index = -1;
      if (item.array == nullptr && string_literal(item_start, f)) {
        // (the literal's kind and length are set)
      } else if (item.array == nullptr && (index = simple_variable(item_start, ITEM_STRING)) >= 0) {
        f.kind = FAST_STRING_VARIABLE;
        f.variable = index;
        f.name_length = static_cast<std::uint8_t>(scan_pointer - item_start);
        f.after = char_after_name;
      } else if (!function_call(item, item_start, f)) {
        f.kind = FAST_READ;
      }
    } else if (item.type == ITEM_NUMERIC_TEXT) {
      // Small integers only: the general road converts them exactly.
      std::size_t length = static_cast<std::size_t>(scan_pointer - item_start);
      if (length == 0 || length > 9) return fail();
      double value = 0;
      for (std::size_t k = 0; k < length; ++k) {
        char c = item_start[k];
        if (c < '0' || c > '9') return fail();
        value = value * 10 + (c - '0');
      }
      f.kind = FAST_LITERAL;
      f.value = value;
      f.name_length = static_cast<std::uint8_t>(length);
      memo.literal_bytes += static_cast<std::uint32_t>(length) + 1;
    } else {
      return fail();
    }
    if (memo.count == 0) memo.first_column = item.column;
    f.column = item.column;
    memo.items[memo.count++] = f;
  }

  void fail() { usable = false; }

  // A built-in function call the item memo knows (f filled in), else false.
  bool function_call(const expr_item& item, const char* item_start, fast_item& f) const {
    if (item.array != nullptr) return false;
    std::size_t length = 0;
    const int token = remembered_function_token(item_start, memo.flags, length);
    if (token < 0) return false;
    f.kind = FAST_FUNCTION;
    f.variable = token;
    f.name_length = static_cast<std::uint8_t>(length);
    return true;
  }

  // A string literal without escapes just read from item_start (f filled
  // in), else false.
  static bool string_literal(const char* item_start, fast_item& f) {
    if (*item_start != '"') return false;
    const std::size_t length = static_cast<std::size_t>(scan_pointer - item_start);
    if (length < 2 || length - 2 > 254 || scan_pointer[-1] != '"') return false;
    for (std::size_t k = 1; k + 1 < length; ++k)
      if (item_start[k] == '\\' || item_start[k] == '"') return false;
    f.kind = FAST_STRING_LITERAL;
    f.name_length = static_cast<std::uint8_t>(length - 2);
    return true;
  }

  // The length of the name of the element the item just read (its text
  // from item_start to "("), or 0 when it is not written as name(...).
  static std::size_t element_name_length(const char* item_start) {
    const char* p = item_start;
    while (p < line_end && ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9') ||
                            *p == '_' || *p == '$'))
      ++p;
    const char* q = p;
    while (q < line_end && (*q == ' ' || *q == '\t')) ++q;
    return q < line_end && *q == '(' ? static_cast<std::size_t>(p - item_start) : 0;
  }

  // The position of the double parameter of the innermost running call the
  // item just read is, or -1: its slot is that parameter's and its text is
  // the parameter's name (the first of the definition's parameters named so:
  // the one a name finds).
  static int parameter(const char* item_start) {
    const user_call_frame* frame = user_call_chain;
    if (!item_is_parameter || frame == nullptr || current_value_slot == nullptr) return -1;
    const user_function* function = frame->function;
    for (std::uint32_t i = 0; i < function->param_count && i < user_function_max_params; ++i) {
      if (current_value_slot != &frame->params[i].value) continue;
      if (frame->params[i].type != ITEM_DOUBLE) return -1;
      const std::size_t length = static_cast<std::size_t>(scan_pointer - item_start);
      if (length == 0 || length > max_name_length ||
          !names_equal(std::string_view(item_start, length), function->params[i].name))
        return -1;
      return static_cast<int>(i);
    }
    return -1;
  }

  // The index of the simple variable the item just read is, or -1: its slot
  // is in the variable table and its text is that variable's name (a
  // function's result also leaves a slot behind).
  static int simple_variable(const char* item_start, std::uint32_t type = ITEM_DOUBLE) {
    if (item_is_parameter || current_value_slot == nullptr || tables().variable_count == 0) return -1;
    const auto* slot_bytes = reinterpret_cast<const unsigned char*>(current_value_slot);
    const auto* base = reinterpret_cast<const unsigned char*>(&variable_value(0));
    if (slot_bytes < base) return -1;
    std::size_t distance = static_cast<std::size_t>(slot_bytes - base);
    if (distance % sizeof(variable_entry) != 0) return -1;
    std::size_t index = distance / sizeof(variable_entry);
    if (index >= tables().variable_count || tables().variable_table[index].type != type) return -1;
    std::size_t length = static_cast<std::size_t>(scan_pointer - item_start);
    if (length == 0 || length > 60 ||
        !names_equal(std::string_view(item_start, length), variable_name(tables().variable_table[index])))
      return -1;
    return static_cast<int>(index);
  }

  // The expression ended with a result of type result (a double, a string,
  // or the text of a lone literal).
  void finish(int result) {
    // A change during the evaluation (a function called in it that created,
    // erased or dimensioned something) may have made the items found before
    // it stand for something else now.
    if (!usable || end == nullptr || !memo_holds(stamp) || memo.count % 2 == 0 || end < line_start ||
        end - line_start > 0xFFFF)
      return;
    const bool lone_literal = memo.count == 1 && memo.items[0].kind == FAST_LITERAL;
    if (lone_literal != (result == ITEM_NUMERIC_TEXT)) return;
    memo.result_type = static_cast<std::uint8_t>(result);
    memo.plain = true;
    memo.plain_elements = true;
    memo.plain_parameters = false;
    memo.joins = true;
    memo.string_joins = result == ITEM_STRING;
    for (int k = 0; k < memo.count; ++k) {
      const fast_item& f = memo.items[k];
      const bool plain_kind = f.kind == FAST_VARIABLE || f.kind == FAST_PARAMETER || f.kind == FAST_LITERAL ||
                              f.kind == FAST_OPERATOR || f.kind == FAST_COMPARISON;
      if (!plain_kind) memo.plain = false;
      if (!plain_kind && f.kind != FAST_ELEMENT && !(f.kind == FAST_FUNCTION && pure_numeric_function(f.variable)))
        memo.plain_elements = false;
      if (k % 2 == 1 ? f.kind != FAST_OPERATOR || f.op != '+'
                     : f.kind == FAST_VARIABLE || f.kind == FAST_PARAMETER || f.kind == FAST_LITERAL ||
                           f.kind == FAST_ELEMENT)
        memo.joins = false;
      if (k % 2 == 0 && f.kind != FAST_STRING_VARIABLE && f.kind != FAST_STRING_LITERAL &&
          !(f.kind == FAST_FUNCTION && pure_string_function(f.variable)))
        memo.string_joins = false;
      if ((f.kind == FAST_VARIABLE || f.kind == FAST_STRING_VARIABLE) && tables().user_function_count > 0 &&
          is_user_function_parameter_name(std::string_view(line_start + f.line_column, f.name_length)))
        memo.calls |= call_hideable;
    }
    memo.string_joins = memo.string_joins && memo.joins && calls_have_plain_lists(memo);
    if (memo.calls & call_parameters) {
      memo.plain_parameters = memo.plain;
      memo.plain = false;
      memo.plain_elements = false;
    }
    memo.end_column = static_cast<std::uint16_t>(end - line_start);
    expression_memos.store(key, stamp) = memo;
  }
};

// Whether the items of memo name now what they named when it was recorded,
// as far as the running calls go: no call hides one of its variables, and
// its parameters are those of the innermost call, doubles in it.
inline bool calls_agree(const expression_memo& memo) {
  if (memo.calls == 0) return true;
  const user_call_frame* frame = user_call_chain;
  if (frame == nullptr) return !(memo.calls & call_parameters);
  if (memo.calls & call_hideable) return false;
  return frame->index == memo.call_index && (frame->double_params & memo.parameter_mask) == memo.parameter_mask;
}

// The remembered expression for key when it still holds, else null.
const expression_memo* remembered_expression(memo_key key, int flags);

// The slot of parameter position of the innermost running call (calls_agree
// held for the memo that names it).
inline value_slot& parameter_slot(std::int32_t position) { return user_call_chain->params[position].value; }

// Combines a and b by op the way the passes do; false when the passes would
// report something or set a flag (the general road then runs).
inline bool fast_arithmetic(char op, double a, double b, double& out) {
  switch (op) {
    case '*': out = a * b; return std::isfinite(out);
    case '/': if (b == 0.0) return false; out = a / b; return std::isfinite(out);
    case '%': if (b == 0.0) return false; out = std::fmod(a, b); return std::isfinite(out);
    case '+': out = a + b; return true;
    default: out = a - b; return true;
  }
}

inline bool fast_comparison(int code, double a, double b, double& out) {
  if (a != a || b != b) return false;
  int order = a < b ? -1 : a > b ? 1 : 0;
  bool truth;
  switch (code) {
    case 0: truth = order == 0; break;
    case 1: truth = order < 0; break;
    case 2: truth = order > 0; break;
    case 3: truth = order <= 0; break;
    case 4: truth = order >= 0; break;
    default: truth = order != 0; break;
  }
  out = truth ? 1.0 : 0.0;
  return true;
}

// Combines the operands of a remembered expression (operands[k] for the
// items at even k) into value: * / and %, then + and -, then comparisons, each
// left to right, as the passes combine them. False when the passes would
// treat something apart.
template <class item_type>
bool combine_items(int count, const item_type* items, const double* operands, double& value) {
  if (count == 1) {
    value = operands[0];
    return true;
  }
  if (count == 3) {
    const item_type& op = items[1];
    return op.kind == FAST_OPERATOR ? fast_arithmetic(op.op, operands[0], operands[2], value)
                                    : fast_comparison(op.op, operands[0], operands[2], value);
  }
  // One pass: a term gathers * / and %, a sum gathers the terms by + and -,
  // and each comparison compares what the sums before and after it give.
  double term = operands[0];
  double sum = 0;
  char add_op = 0;  // the + or - waiting for the term, 0 before the first
  double compared = 0;
  int compare_code = -1;  // the comparison waiting for the next sum
  auto close_sum = [&]() {
    if (add_op == 0) return term;
    double out = 0;
    fast_arithmetic(add_op, sum, term, out);
    return out;
  };
  for (int k = 1; k < count; k += 2) {
    const item_type& op = items[k];
    const double next = operands[k + 1];
    if (op.kind == FAST_OPERATOR && (op.op == '*' || op.op == '/' || op.op == '%')) {
      if (!fast_arithmetic(op.op, term, next, term)) return false;
    } else if (op.kind == FAST_OPERATOR) {
      sum = close_sum();
      add_op = op.op;
      term = next;
    } else {
      const double closed = close_sum();
      if (compare_code < 0) compared = closed;
      else if (!fast_comparison(compare_code, compared, closed, compared)) return false;
      compare_code = op.op;
      add_op = 0;
      term = next;
    }
  }
  const double closed = close_sum();
  if (compare_code < 0) {
    value = closed;
    return true;
  }
  return fast_comparison(compare_code, compared, closed, value);
}

// What evaluate_remembered returns when an item it read (a function call, an
// element whose subscripts call one) changed what the memo depends on, or
// switched DEBUG, TRACE or stepping on: the items read so far stand in the
// table as the general road leaves them, and the rest of the expression is
// read there.
constexpr int rest_on_general_road = -100001;
// The remembered road's entry: evaluates the expression remembered at key
// (its place at the scanner) when the memo holds; a result, a negative
// error, or rest_on_general_road (with nothing read when nothing holds).
int evaluate_remembered_at(memo_key key, int flags, expr_item* table, int& count, unsigned& kinds);

}  // namespace expression_road
