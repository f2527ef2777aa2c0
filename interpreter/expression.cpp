// Expression evaluation. The items of an expression are collected into a
// small table and reduced by seven left-to-right passes, one per precedence
// level: unary signs; ^; * / %; + -; comparisons; NOT; AND, OR, EOR, XOR.
#include "interpreter/expression.h"
#include "interpreter/memo_expressions.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "interpreter/conversions.h"
#include "interpreter/element_ref.h"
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
#include "rizozira/number_modes.h"

using namespace expression_road;

int expression_depth = 0;
int evaluation_depth = 0;
const array_entry* last_array_entry = nullptr;

ending_keyword expression_ending;

namespace expression_road {

// The record of a remembered lone literal, which small_literal_result reads; evaluate_expression
// sets its depth to -1 on entry so that an older record cannot match the caller's depth.
delivered_literal small_literal;

bool is_operator(const expr_item& item, char op) { return item.type == ITEM_OPERATOR && item.value.op == op; }
bool is_sign(const expr_item& item) { return is_operator(item, '+') || is_operator(item, '-'); }
bool is_logical(const expr_item& item, int token) {
  return item.type == ITEM_LOGICAL && item.value.token == token;
}

const char* item_text(const expr_item& item) {
  return temp_string_text(static_cast<std::uint32_t>(item.value.bits));
}

std::string indent_text() {
  // The indent is capped at ten levels (twenty spaces), and a negative depth gives none.
  int depth = expression_depth < 10 ? expression_depth : 10;
  return std::string(static_cast<std::size_t>(2 * (depth > 0 ? depth : 0)), ' ');
}

void trace_pass(int count, expr_item* table, const char* pass_name, int changed) {
  // A pass that removed nothing leaves no trace, so DEBUG output shows only the passes that
  // changed the table.
  if (debug_mode && changed) trace_item_table(expression_depth, 1, count, table, pass_name);
}

// Flips a long number's sign (zero stays positive).
void negate_long(long_number* n) {
  if (!n) return;
  // The zero test is made only on a normalized number.
  if (n->norm && long_is_zero(n)) return;
  // A sign of 0 becomes -1; any other sign becomes 0.
  n->sign = n->sign == 0 ? -1 : 0;
}

// A fresh temporary long for a result, or null (reported).
long_number* result_temp() { return long_temp_alloc(); }

// Moves a finished long result into the left operand's temporary.
int store_long_result(expr_item& left, long_number* result, int normalize_mode) {
  // The result is normalized under the given mode and then moved into the temporary that left
  // already points at, so left.value.long_value must hold a temporary before any long operation.
  long_normalize(result, normalize_mode);
  int moved = long_move(result, left.value.long_value);
  if (moved < 0) return moved;
  left.type = ITEM_LONG;
  return ITEM_LONG;
}

// The normalize mode for long results: 0 under integer mode, 1 otherwise.
int rounding_mode() { return number_modes().integer_mode ? 0 : 1; }

// ---------------------------------------------------------------- pass 1

int unary_signs(expr_item* table, int& count, int* changed) {
  // After a sign is removed, i is not advanced, so the item that slid into place is examined next;
  // "- - 5" becomes "+ 5" and then "5".
  for (int i = 0; i < count;) {
    expr_item& item = table[i];
    if (!is_sign(item)) {
      ++i;
      continue;
    }
    // A sign followed by a non-sign operator is refused whether the sign is unary or binary, e.g.
    // "3 + * 2".
    if (i + 1 < count && table[i + 1].type == ITEM_OPERATOR && !is_sign(table[i + 1]))
      return report_error_at(item.column, err_or_sign_precede_operator_except);
    // A sign is unary when it opens the table or follows an operator, comparison or logical item;
    // otherwise it is binary and is left for pass 4.
    bool unary = i == 0 || table[i - 1].type == ITEM_OPERATOR || table[i - 1].type == ITEM_COMPARISON ||
                 table[i - 1].type == ITEM_LOGICAL;
    if (!unary) {
      ++i;
      continue;
    }
    // A unary minus is folded into the item after it, e.g. "3 * - 2" becomes "3 * -2", and then
    // the sign itself is removed.
    if (item.value.op == '-') {
      if (i == count - 1) return report_error_at(item.column, err_unary_minus_last_item_in);
      expr_item& next = table[i + 1];
      switch (next.type) {
        case ITEM_DOUBLE:
          next.value.number = -next.value.number;
          break;
        case ITEM_LONG:
          negate_long(next.value.long_value);
          break;
        case ITEM_NUMERIC_TEXT: {
          const char* text = item_text(next);
          // The text form is flipped by adding or dropping a leading "-": "12" becomes "-12" and
          // "-12" becomes "12".
          std::string flipped = text[0] == '-' ? std::string(text + 1) : "-" + std::string(text);
          // Only a text of 255 characters with no leading "-" can grow past the limit here.
          if (flipped.size() > max_string_length) {
            // No room for the sign in a text of 255 characters: the number is
            // converted first (exactly, as a long when it needs one) and negated.
            int kind = item_to_number(next);
            if (kind < 0) return kind;
            if (kind == ITEM_DOUBLE) next.value.number = -next.value.number;
            else negate_long(next.value.long_value);
            break;
          }
          // The flipped text is stored as a new temporary string, and the item is pointed at its
          // offset.
          std::uint32_t offset = 0;
          int stored = text_to_temp(flipped, &offset);
          if (stored < 0) return stored;
          next.value.bits = offset;
          break;
        }
        case ITEM_OPERATOR:
          // A minus before another sign flips that sign, so "- -" becomes "+" and "- +" becomes
          // "-".
          next.value.op = next.value.op == '+' ? '-' : '+';
          break;
        default:
          return report_error_at(next.column, err_invalid_expression);
      }
    } else {
      // A unary plus changes nothing; it is only checked to stand before a number or another sign,
      // and is then removed.
      if (i == count - 1) return report_error_at(item.column, err_unary_plus_last_item);
      const expr_item& next = table[i + 1];
      bool numeric = next.type == ITEM_DOUBLE || next.type == ITEM_LONG || next.type == ITEM_NUMERIC_TEXT;
      if (!numeric && !is_sign(next)) return report_error_at(item.column, err_unary_plus_precede_or_numeric);
    }
    // Only the sign is removed; the operand it changed stays at index i.
    count = remove_items(table, i, count, 1, changed);
  }
  // The check is made after all signs have been removed, so a trailing sign is caught here as
  // well.
  if (count > 0 && table[count - 1].type == ITEM_OPERATOR) return report_error_at(table[count - 1].column, err_operator_cannot_last_item_in);
  // Two adjacent operators are refused when neither of them is a sign.
  for (int i = 1; i < count; ++i)
    if (table[i].type == ITEM_OPERATOR && table[i - 1].type == ITEM_OPERATOR && !is_sign(table[i]) &&
        !is_sign(table[i - 1]))
      return report_error_at(table[i].column, err_operator_other_than_or_cannot);
  return 0;
}

// ---------------------------------------------------------------- pass 2

// Long power through the long-number routine (exp(ln(base) x exponent) with
// guard digits, its DEBUG TIMER report), rounded to the working precision.
// A power with no value is error 20 at the operator's column, as on the
// double path: also 0 to a negative power.
int long_power_items(expr_item& left, expr_item& right, std::uint32_t op_column) {
  long_number* base = left.value.long_value;
  long_number* exponent = right.value.long_value;
  // With a zero base, a nonzero exponent whose sign is not 0 (a negative one) has no value, so it
  // is refused before the long routine runs.
  if (long_is_zero(base) && !long_is_zero(exponent) && exponent->sign != 0) return report_error_at(op_column, err_power_or_root_error_result);
  long_number* power = result_temp();
  if (!power) return -1;
  // The error column is set to the operator's column, so errors that long_power reports point at
  // the "^".
  error_column = static_cast<int>(op_column);
  int result = long_power(base, exponent, power);
  if (result < 0) return result;
  // The power is rounded to long_precision into left's temporary, and ITEM_LONG is returned.
  result = long_round_copy(power, left.value.long_value, long_precision);
  return result < 0 ? result : int{ITEM_LONG};
}

int raise_to_power(expr_item* table, int& count, int* changed) {
  // Powers are taken left to right: "2 ^ 3 ^ 2" is (2^3)^2, that is 8^2 = 64.
  for (int i = 0; i < count;) {
    if (!is_operator(table[i], '^')) {
      ++i;
      continue;
    }
    if (i == count - 1) return report_error_at(table[i].column, err_operator_cannot_last_item_in);
    if (i == 0) return report_error_at(table[i].column, err_both_items_numbers_for_or);
    expr_item& left = table[i - 1];
    expr_item& right = table[i + 1];
    // The pair is brought to one numeric kind; a negative result means at least one item is not a
    // number. Any other kind than ITEM_DOUBLE is handled as a pair of longs.
    int kind = unify_numeric_pair(left, right);
    if (kind < 0) return report_error_at(table[i].column, err_both_items_numbers_for_or);
    if (kind == ITEM_DOUBLE) {
      double value = std::pow(left.value.number, right.value.number);
      if (!std::isfinite(value)) return report_error_at(table[i].column, err_power_or_root_error_result);
      left.value.number = value;
    } else {
      // A long power is refused while integer mode is on.
      if (number_modes().integer_mode)
        return report_error_at(table[i].column, err_rizozira_operation_only_valid_in_162);
      std::int64_t stamp = 0;
      // The long power is timed, and the time is reported under the given label.
      long_timer_begin(LONG_TIMER_POWER, stamp);
      int result = long_power_items(left, right, table[i].column);
      long_timer_end(LONG_TIMER_POWER, stamp, "\"^\"   Calc. Time: ");
      if (result < 0) return result;
    }
    // The operator and the right operand are removed, leaving the result in the left item at i-1;
    // i stays on the next operator.
    count = remove_items(table, i, count, 2, changed);
  }
  return 0;
}

// ---------------------------------------------------------------- pass 3

int multiply_divide(expr_item* table, int& count, int* changed) {
  for (int i = 0; i < count;) {
    expr_item& op = table[i];
    if (!(is_operator(op, '*') || is_operator(op, '/') || is_operator(op, '%'))) {
      ++i;
      continue;
    }
    if (i == count - 1) return report_error_at(op.column, err_operator_cannot_last_item_in);
    if (i == 0) return report_error_at(op.column, err_both_items_numbers_for_or);
    expr_item& left = table[i - 1];
    expr_item& right = table[i + 1];
    char which = op.value.op;
    int kind = unify_numeric_pair(left, right);
    if (kind < 0) return report_error_at(op.column, err_both_items_numbers_for_or);
    if (kind == ITEM_DOUBLE) {
      double a = left.value.number;
      double b = right.value.number;
      double value;
      if (which == '*') {
        value = a * b;
        if (!std::isfinite(value)) return report_error_at(op.column, err_invalid_result_from_multiply_or);
      } else if (which == '/') {
        // A division by zero is an error unless math_error_ok is set; then the flag is raised and
        // the infinite or NaN quotient is kept.
        if (b == 0.0) {
          if (!math_error_ok) return report_error_at(op.column, err_attempt_to_divide_by_zero);
          math_error_flag = 1;
        }
        value = a / b;
        if (!std::isfinite(value)) {
          if (!math_error_ok) return report_error_at(op.column, err_invalid_result_from_multiply_or);
          math_error_flag = 1;
        }
      } else {
        // "%" by zero is always an error, whatever math_error_ok says.
        if (b == 0.0) return report_error_at(op.column, err_attempt_to_divide_by_zero);
        value = std::fmod(a, b);
      }
      left.value.number = value;
    } else {
      long_number* a = left.value.long_value;
      long_number* b = right.value.long_value;
      int result;
      // The remainder of a long "%" is taken from long_accumulator, where long_mod leaves it, and
      // moved into left.
      if (which == '%') {
        result = long_mod(a, b);
        if (result >= 0) result = store_long_result(left, long_accumulator, rounding_mode());
      } else {
        // "*" and "/" write into a fresh temporary, which is then normalized and moved into left's
        // temporary.
        long_number* target = result_temp();
        if (!target) return -1;
        result = which == '*' ? long_multiply(a, b, target) : long_divide(a, b, target);
        if (result >= 0) result = store_long_result(left, target, rounding_mode());
      }
      if (result < 0) return result;
    }
    count = remove_items(table, i, count, 2, changed);
  }
  return 0;
}

// ---------------------------------------------------------------- pass 4

int join_strings(expr_item& left, const expr_item& right) {
  // At least 256 bytes of temporary-string space must be free before joining, which is room for
  // the longest joined text.
  if (static_cast<std::uint64_t>(temp_strings_used) + 256 > temp_strings_size) return report_error(err_no_more_space_for_temporary);
  // Both parts are at most 255 characters: joined in a local buffer, cut to 255.
  char joined[2 * max_string_length + 1];
  const char* a = item_text(left);
  const char* b = item_text(right);
  // Each part is measured up to 255 characters, so the local buffer of 511 bytes always has room
  // for both.
  std::size_t a_length = strnlen(a, max_string_length);
  std::size_t b_length = strnlen(b, max_string_length);
  std::memcpy(joined, a, a_length);
  std::memcpy(joined + a_length, b, b_length);
  std::size_t length = a_length + b_length;
  // The joined text is cut to 255 characters: 200 characters plus 100 keeps the first 255.
  if (length > max_string_length) length = max_string_length;
  std::uint32_t offset = 0;
  int stored = text_to_temp(std::string_view(joined, length), &offset);
  if (stored < 0) return stored;
  left.value.bits = offset;
  return 0;
}

int add_subtract(expr_item* table, int& count, int* changed) {
  // The scan starts at 1 because pass 1 has already removed every sign that stood first.
  for (int i = 1; i < count;) {
    expr_item& op = table[i];
    if (!is_sign(op)) {
      ++i;
      continue;
    }
    if (i == count - 1) return report_error_at(op.column, err_operator_cannot_last_item_in);
    expr_item& left = table[i - 1];
    expr_item& right = table[i + 1];
    bool left_string = left.type == ITEM_STRING;
    bool right_string = right.type == ITEM_STRING;
    // "+" with exactly one string operand is a type mismatch; "-" with strings falls through to
    // the numeric check and is refused there.
    if (op.value.op == '+' && left_string != right_string) return report_error_at(op.column, err_type_mismatch);
    if (op.value.op == '+' && left_string && right_string) {
      int result = join_strings(left, right);
      if (result < 0) return result;
    } else {
      // Numeric "+" and "-" follow the same rule of unifying the pair as "*" and "/".
      int kind = unify_numeric_pair(left, right);
      if (kind < 0) return report_error_at(op.column, err_both_items_numbers_for_or);
      if (kind == ITEM_DOUBLE) {
        left.value.number = op.value.op == '+' ? left.value.number + right.value.number
                                               : left.value.number - right.value.number;
      } else {
        // A long subtraction is done by negating the right operand in place and then adding.
        if (op.value.op == '-') negate_long(right.value.long_value);
        long_number* target = result_temp();
        if (!target) return -1;
        int result = long_add(left.value.long_value, right.value.long_value, target);
        if (result >= 0) result = store_long_result(left, target, rounding_mode());
        if (result < 0) return result;
      }
    }
    count = remove_items(table, i, count, 2, changed);
  }
  return 0;
}

// ---------------------------------------------------------------- passes 6 and 7

int logical_not(expr_item* table, int& count, int* changed) {
  for (int i = 0; i < count;) {
    // Token 4 is NOT. Each NOT replaces the item after it and is then removed, so "NOT NOT x" is
    // reduced from the inside out.
    if (!is_logical(table[i], 4)) {
      ++i;
      continue;
    }
    if (i == count - 1) return report_error_at(table[i].column, err_logical_operator_cannot_last_item);
    int truth = item_truth_value(table[i + 1]);
    if (truth < 0) return truth;
    table[i + 1].type = ITEM_DOUBLE;
    // The result is a double: NOT 5 gives 0, and NOT 0 gives 1.
    table[i + 1].value.number = truth ? 0.0 : 1.0;
    count = remove_items(table, i, count, 1, changed);
  }
  return 0;
}

int logical_operators_pass(expr_item* table, int& count, int* changed) {
  // Each logical token is reduced across the whole table before the next one, so "1 OR 0 AND 0"
  // does the AND first and gives 1.
  for (int token = 0; token < 4; ++token) {  // AND, OR, EOR, XOR in that order
    for (int i = 0; i < count;) {
      if (!is_logical(table[i], token)) {
        ++i;
        continue;
      }
      if (i == count - 1) return report_error_at(table[i].column, err_logical_operator_cannot_last_item);
      if (i == 0) return report_error_at(table[i].column, err_logical_operator_cannot_first_item);
      int a = item_truth_value(table[i - 1]);
      if (a < 0) return a;
      int b = item_truth_value(table[i + 1]);
      if (b < 0) return b;
      // Tokens 2 and 3 both give exclusive-or (a != b).
      int value = token == 0 ? (a && b) : token == 1 ? (a || b) : (a != b);
      table[i - 1].type = ITEM_DOUBLE;
      table[i - 1].value.number = value;
      count = remove_items(table, i, count, 2, changed);
    }
  }
  return 0;
}

// ---------------------------------------------------------------- result

int deliver_result(expr_item& item) {
  // The one remaining item is copied into the accumulator of its kind, and that kind is returned
  // as the result code.
  switch (item.type) {
    case ITEM_DOUBLE:
      double_accumulator = item.value.number;
      return ITEM_DOUBLE;
    case ITEM_STRING:
    case ITEM_NUMERIC_TEXT: {
      const char* text = item_text(item);
      std::size_t length = strnlen(text, max_string_length);
      std::memcpy(string_accumulator, text, length);
      string_accumulator[length] = '\0';
      string_accumulator_length = static_cast<std::int32_t>(length);
      return static_cast<int>(item.type);
    }
    case ITEM_LONG: {
      long_number* value = item.value.long_value;
      int result;
      // Outside integer mode, a long longer than long_precision is rounded to it; otherwise it is
      // moved unchanged.
      if (!number_modes().integer_mode && value && value->len > long_precision)
        result = long_round_copy(value, long_accumulator, long_precision);
      else
        result = long_move(value, long_accumulator);
      if (result < 0) return result;
      long_debug_dump("ee", long_accumulator, 1);
      return ITEM_LONG;
    }
    // Whole arrays deliver no value; their entry is in last_array_entry.
    case ITEM_NUMERIC_ARRAY:
    case ITEM_STRING_ARRAY:
      return static_cast<int>(item.type);
    default:
      return report_error_at(item.column, err_invalid_expression);
  }
}

}  // namespace expression_road

int remove_items(expr_item* table, int index, int count, int n, int* changed) {
  // An out-of-range request leaves the table, the count and *changed as they are.
  if (index < 0 || n <= 0 || index + n > count) return count;
  // memmove is used because the source and destination overlap; the items behind the removed ones
  // slide down by n.
  std::memmove(table + index, table + index + n, sizeof(expr_item) * static_cast<std::size_t>(count - index - n));
  if (changed) *changed = 1;
  // The error column is cleared after each reduction, and reduce_table sets it again at the end.
  error_column = 0;
  return count - n;
}

int item_truth_value(expr_item& item) {
  // A string is true when it has any character; everything else is converted to a number and is
  // true when nonzero.
  if (item.type == ITEM_STRING) return item_text(item)[0] != '\0' ? 1 : 0;
  int kind = item_to_number(item);
  if (kind < 0) return report_error_at(item.column, err_invalid_logical_expression);
  if (kind == ITEM_DOUBLE) return item.value.number != 0.0 ? 1 : 0;
  if (kind == ITEM_LONG) {
    const long_number* n = item.value.long_value;
    return n && !long_is_zero(n) ? 1 : 0;
  }
  return report_error_at(item.column, err_invalid_logical_expression);
}

int do_comparisons(expr_item* table, int count, int* changed) {
  for (int i = 0; i < count;) {
    if (table[i].type != ITEM_COMPARISON) {
      ++i;
      continue;
    }
    if (i == 0) return report_error_at(table[i].column, err_first_item_in_logical_expression);
    // A comparison standing last is not reduced, so the table keeps more than one item and the
    // final count check in reduce_table reports it.
    if (i == count - 1) break;  // left for the final check (error 71)
    expr_item& left = table[i - 1];
    expr_item& right = table[i + 1];
    int code = static_cast<int>(table[i].value.token);
    int order;
    // A string compares only with a string; a number on the left with a string on the right fails
    // in unify_numeric_pair as a type mismatch.
    if (left.type == ITEM_STRING && right.type != ITEM_STRING) return report_error_at(right.column, err_invalid_type_expecting_string);
    if (left.type == ITEM_STRING) {
      order = std::strcmp(item_text(left), item_text(right));
    } else {
      // Strings are ordered byte by byte by strcmp; numbers are unified first, and longs are
      // compared through long_compare.
      int kind = unify_numeric_pair(left, right);
      if (kind < 0) return report_error_at(table[i].column, err_type_mismatch);
      if (kind == ITEM_DOUBLE) {
        double a = left.value.number;
        double b = right.value.number;
        order = a < b ? -1 : a > b ? 1 : 0;
        // A NaN operand sets order to 2, which is positive but is excluded from ">" and ">=", so
        // only the codes that test order != 0 hold.
        if (a != a || b != b) order = 2;  // NaN: only "<>" holds
      } else {
        order = long_compare(left.value.long_value, right.value.long_value);
        long_clear(left.value.long_value);
        long_clear(right.value.long_value);
      }
    }
    bool truth;
    // Codes 0 to 4 test order == 0, < 0, > 0, <= 0 and >= 0; any other code tests order != 0.
    switch (code) {
      case 0: truth = order == 0; break;
      case 1: truth = order < 0; break;
      case 2: truth = order > 0 && order != 2; break;
      case 3: truth = order <= 0; break;
      case 4: truth = order >= 0 && order != 2; break;
      default: truth = order != 0; break;
    }
    left.type = ITEM_DOUBLE;
    left.array = nullptr;
    left.value.number = truth ? 1.0 : 0.0;
    // The left item becomes 1.0 or 0.0 with no array entry, and the comparison and the right
    // operand are removed.
    count = remove_items(table, i, count, 2, changed);
  }
  return count;
}

namespace expression_road {



// The seven passes over a collected table, each skipped when the table holds
// nothing it acts on. Leaves the one remaining item in table[0]; 0 or a
// negative code.
int reduce_table(expr_item* table, int& count, unsigned kinds) {
  // A pass runs over the table with count by reference and sets *changed. needs is the bit in
  // kinds that decides whether the pass runs at all.
  struct pass {
    int (*run)(expr_item*, int&, int*);
    const char* name;
    unsigned needs;  // the operator kinds the pass acts on
  };
  // The comparison pass has no function here because do_comparisons takes the count by value and
  // returns the new count; the loop calls it directly.
  static const pass passes[] = {
      {unary_signs, "functions and unary - and +", has_any_operator},
      {raise_to_power, "raise to power", has_power},
      {multiply_divide, "multiply and divide", has_multiply},
      {add_subtract, "add and subtract", has_sign},
      {nullptr, "comparison operations", has_comparison},
      {logical_not, "Logical NOT", has_not},
      {logical_operators_pass, "Logical AND, OR, XOR, EOR", has_logical},
  };
  for (const pass& step : passes) {
    // kinds holds the operator kinds that evaluate_expression collected while reading the items.
    if (!(kinds & step.needs)) continue;  // the pass would change nothing
    int changed = 0;
    int result;
    if (step.run) {
      result = step.run(table, count, &changed);
    } else {
      result = do_comparisons(table, count, &changed);
      if (result >= 0) count = result;
    }
    if (result < 0) return result;
    trace_pass(count, table, step.name, changed);
  }
  // The error column is set to the remaining first item, so the report of an invalid expression
  // points at it.
  error_column = static_cast<int>(table[0].column);
  if (count != 1) return report_error(err_invalid_expression);
  return 0;
}



}  // namespace expression_road

int evaluate_expression(int flags) {
  // The counter is kept by a scoped object, so every return lowers evaluation_depth again.
  struct depth_count {
    depth_count() { ++evaluation_depth; }
    ~depth_count() { --evaluation_depth; }
  } depth;
  // -1 can never equal evaluation_depth + 1, so small_literal_result stays false unless this
  // evaluation records a new literal.
  small_literal.depth = -1;
  // Raw room for the items: an expression uses a few of the 49 places, so
  // they are not cleared in advance (each is constructed as it is filled).
  alignas(expr_item) unsigned char table_room[sizeof(expr_item) * max_expression_items];
  expr_item* const table = reinterpret_cast<expr_item*>(table_room);
  unsigned kinds = 0;
  int count = 0;
  error_column = static_cast<int>(scan_column());
  const char* expression_start = scan_pointer;
  // A key of 0 means the expression has no memo entry, and the remembered road is skipped.
  const memo_key key = scan_memo_key(flags);
  if (key != 0) {
    int result = evaluate_remembered_at(key, flags, table, count, kinds);
    // When the remembered road declines, it may have put items into table, count and kinds
    // already; reading continues after them.
    if (result != rest_on_general_road) return result;
  }
  expression_recorder recorder;
  // The recorder takes the key only when nothing was taken from memory, so a partly remembered
  // expression is not recorded again.
  recorder.start(count == 0 ? key : 0, flags);
  for (;;) {
    const char* item_start = scan_pointer;
    expr_item item;
    int result = get_item(item, flags);
    if (result < 0) return report_error(err_return_get_item);
    // A result of 0 means no further item; the recorder notes where reading stopped, and there is
    // no ending keyword.
    if (result == 0) {
      recorder.end = item_start;
      expression_ending.valid = false;
      break;
    }
    // The 50th item is refused; the scanner is put back to that item so the error is reported at
    // it.
    if (count >= max_expression_items) {
      scan_pointer = item_start;
      skip_blanks();
      return report_error_here(err_too_many_items_in_expression);
    }
    // A statement keyword ends the expression; inside parentheses, however, it is an error.
    if (item.type == ITEM_STATEMENT) {
      if (flags & GI_IN_PARENS) return report_error_at(item.column, err_statement_inside_expression);
      note_ending_keyword(item_start, item);
      recorder.ended_on_keyword(item, statement_start + item.column);
      // The scanner is put back onto the keyword so the caller reads it next, or takes it from
      // expression_ending instead.
      scan_pointer = item_start;
      recorder.end = item_start;
      break;
    }
    recorder.add(item, statement_start + item.column);
    // The item's value is kept before the item is copied into the table; a failure ends the
    // evaluation.
    if (int kept = keep_item_value(item); kept < 0) return kept;
    // The operator kinds seen are collected so that reduce_table can skip passes with nothing to
    // act on.
    kinds |= operator_kind(item);
    // Each place in the raw room is constructed as it is filled.
    new (&table[count++]) expr_item(item);
  }

  if (debug_mode && expression_start && scan_pointer > expression_start) {
    std::string text(expression_start, static_cast<std::size_t>(scan_pointer - expression_start));
    print_text("\n" + indent_text() + "Expression: " + text + "\n");
  }
  // An empty expression returns 0 before any pass, so reduce_table is given at least one item.
  if (count == 0) return 0;

  // While skipping, nothing is computed; only whether the result would be a string is reported.
  if (no_execute) {
    if (table[0].type == ITEM_STRING) return skipped_result(true);
    // Its items are read as when it runs: they are remembered alike (a lone
    // literal as the lone literal it gives when it runs).
    recorder.finish(count == 1 && table[0].type == ITEM_NUMERIC_TEXT ? ITEM_NUMERIC_TEXT : ITEM_DOUBLE);
    return skipped_result(false);
  }

  // last_array_entry is cleared on every run and is set only for a one-item expression.
  last_array_entry = nullptr;
  if (count == 1) {
    const expr_item& only = table[0];
    if ((only.type == ITEM_STRING && only.array) || only.type == ITEM_STRING_ARRAY ||
        only.type == ITEM_NUMERIC_ARRAY)
      last_array_entry = only.array;
  }

  // On success, table[0] holds the single remaining item.
  int reduced = reduce_table(table, count, kinds);
  if (reduced < 0) return reduced;
  int delivered = deliver_result(table[0]);
  // Long and array results are not recorded, so only double, numeric-text and string results can
  // later be taken from memory.
  if (delivered == ITEM_DOUBLE || delivered == ITEM_NUMERIC_TEXT || delivered == ITEM_STRING) recorder.finish(delivered);
  return delivered;
}

bool small_literal_result() {
  // The recording evaluation ran one level deeper than its caller, so the caller sees its own
  // evaluation_depth + 1.
  if (small_literal.depth != evaluation_depth + 1 || no_execute) return false;
  double_accumulator = small_literal.value;
  return true;
}

int evaluate_expression_release_temps(int flags) {
  // The guard releases on return the temporary strings and longs that the evaluation took.
  temp_level_guard levels;
  const std::int32_t saved_precision = long_precision;
  const std::uint64_t modes_before = number_modes().generation;
  int result = evaluate_expression(flags);
  // A precision raised for a computation's own work goes back; a FLOAT run
  // by a function inside the expression lasts, as it does from a GOSUB.
  long_precision = number_modes().generation == modes_before ? saved_precision : long_float_precision;
  return result;
}

namespace {

// The arrays the items of a parameter list name, found again by their names
// (arrays, as each item that names one found it) once the list was read: 0,
// or the report of "Subscript out of range or invalid." at an item whose
// array is gone or is now of another type.
int find_arrays_again(expr_item* list, int count, const array_ref* arrays) {
  // Only items that name an array are looked up again; arrays[k] is filled just for those.
  for (int k = 0; k < count; ++k) {
    expr_item& item = list[k];
    if (!item.array) continue;
    const array_entry* now = array_ref_now(arrays[k]);
    // The array must still exist and have the same type as when its item was read.
    if (!now || now->type != arrays[k].type) return report_error_at(item.column, err_subscript_out_range_or_invalid);
    item.array = now;
  }
  return 0;
}

}  // namespace

int get_parameter_list(int* count, expr_item* list) {
  *count = 0;
  // A later item may call a function that erases or dimensions arrays: the
  // arrays earlier items name are then found again by their names.
  const std::uint64_t generation = tables().generation;
  // (Filled only for items that name an array: not cleared in advance.)
  alignas(array_ref) unsigned char arrays_room[sizeof(array_ref) * max_parameters];
  // The room is indexed like list, so arrays[k] belongs to list[k].
  array_ref* const arrays = reinterpret_cast<array_ref*>(arrays_room);
  skip_blanks();
  error_column = static_cast<int>(scan_column());
  // The list must begin with "(", which is then consumed.
  if (!scan_pointer || scan_pointer >= line_end || *scan_pointer != '(') return report_error(err_parameter_list_start_with_left);
  ++scan_pointer;
  for (;;) {
    skip_blanks();
    std::uint32_t column = scan_column();
    ++expression_depth;
    // Each argument ends at ")" or "," (consumed), so the character before scan_pointer tells
    // which of them ended it.
    int result = evaluate_expression(GI_IN_PARENS | GI_LIST);
    --expression_depth;
    if (result < 0) return report_error(err_return_evaluate_expression);
    char consumed = scan_pointer[-1];
    if (result == 0) {
      // An empty argument is accepted only just before ")", so "()" gives a count of 0; an empty
      // argument before "," is reported one column back.
      if (consumed == ')') return 0;
      return report_error_at(static_cast<int>(scan_column()) - 1, err_missing_parameter);
    }
    // Each entry of the list is value-initialized before it is filled.
    expr_item& item = *new (&list[*count]) expr_item{};  // list may be raw room
    item.column = column;
    switch (result) {
      case ITEM_DOUBLE:
        item.value.number = double_accumulator;
        break;
      case ITEM_LONG: {
        // A long result is copied out of long_accumulator into its own temporary, because the next
        // argument's evaluation reuses the accumulator.
        long_number* holder = long_temp_alloc();
        if (!holder) return -1;
        int moved = long_move(long_accumulator, holder);
        if (moved < 0) return moved;
        item.value.long_value = holder;
        break;
      }
      case ITEM_STRING:
      case ITEM_NUMERIC_TEXT: {
        std::uint32_t offset = 0;
        // A string result is copied into a temporary string for the same reason.
        if (string_accumulator_to_temp(&offset) < 0) return -14;
        item.value.bits = offset;
        item.array = last_array_entry;
        break;
      }
      case ITEM_STRING_ARRAY:
      case ITEM_NUMERIC_ARRAY:
        item.array = last_array_entry;
        break;
      default:
        return report_error(err_return_evaluate_expression);
    }
    item.type = static_cast<std::uint32_t>(result);
    // The reference is taken while the array is still as this item found it.
    if (item.array) new (&arrays[*count]) array_ref(take_array_ref(item.array));
    ++*count;
    // Arrays are looked up again only when the tables' generation moved while the list was read.
    if (consumed == ')') return tables().generation == generation ? 0 : find_arrays_again(list, *count, arrays);
    // A seventh argument that is not followed by ")" is an error, because there is no room for an
    // eighth.
    if (*count == max_parameters) {
      return report_error_at(static_cast<int>(scan_column()) - 1, err_too_many_parameters);
    }
  }
}

int evaluate_expression_text(std::string_view text) {
  // The scope makes text the scanner's input and restores the previous scan state on return.
  scan_text_scope scope(text);
  return evaluate_expression_release_temps(0);
}
