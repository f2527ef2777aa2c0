// do_function: the dispatch of the built-in functions, their argument checks,
// and the string and conversion functions. The numeric functions live in
// functions_math.cpp, their double kernels in functions_numeric.cpp.
#include "interpreter/functions.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "interpreter/conversions.h"
#include "interpreter/data_read.h"
#include "interpreter/datetime.h"
#include "interpreter/errors.h"
#include "interpreter/file_table.h"
#include "interpreter/files.h"
#include "interpreter/functions_internal.h"
#include "interpreter/keywords.h"
#include "interpreter/number_format.h"
#include "interpreter/output_channels.h"
#include "interpreter/program_dialogs.h"
#include "interpreter/run_state.h"
#include "interpreter/scanner.h"
#include "interpreter/serial.h"
#include "interpreter/statements.h"
#include "interpreter/user_functions.h"
#include "interpreter/variables.h"
#include "rizozira/long_number.h"

// ---------------------------------------------------------------- shared helpers

int function_column = 0;
int function_name_column = 0;

// Reports the code at the argument's own column, so the message points at that argument. Callers
// pass whatever report_error_at gives straight back as their own result.
int argument_error(const expr_item& argument, int code) {
  return report_error_at(argument.column, code);
}

int argument_count_error(const expr_item* arguments, int count) {
  // With count 0 (which also covers a missing list, since do_function turns that into 0),
  // error_column is left as it was; otherwise the error points at the first argument.
  if (count > 0) error_column = static_cast<int>(arguments[0].column);
  return report_error(err_incorrect_number_parameters);
}

// Numeric results travel in double_accumulator, and the returned ITEM_DOUBLE tells the caller
// which accumulator to read.
int result_double(double value) {
  double_accumulator = value;
  return ITEM_DOUBLE;
}

int infinite_result_error() { return report_error_at(function_name_column, err_result_was_infinite); }

int result_finite_double(double value) {
  // Only infinities are refused here, at the name column; a NaN passes through, so callers that
  // must refuse NaN test for it themselves.
  if (std::isinf(value)) return infinite_result_error();
  return result_double(value);
}

int result_text(std::string_view text, int type) {
  // The text is cut at max_string_length so the terminating NUL still fits. memmove tolerates text
  // lying inside string_accumulator itself, and type is returned unchanged so the caller picks
  // ITEM_STRING or ITEM_NUMERIC_TEXT.
  std::size_t n = text.size() < max_string_length ? text.size() : max_string_length;
  if (n > 0) std::memmove(string_accumulator, text.data(), n);
  string_accumulator[n] = '\0';
  string_accumulator_length = static_cast<std::int32_t>(n);
  return type;
}

bool argument_text(const expr_item& argument, std::string_view& text) {
  if (argument.type != ITEM_STRING) return false;
  // The value bits of a string item hold a temporary-string offset. Because the length comes from
  // strlen, the view ends at the first NUL.
  const char* t = temp_string_text(static_cast<std::uint32_t>(argument.value.bits));
  text = std::string_view(t, std::strlen(t));
  return true;
}

int string_argument(const expr_item& argument, std::string_view& text) {
  // Returns 0 on success so callers can test r < 0, and reports code 146 at the argument when it
  // is not a string.
  if (!argument_text(argument, text)) return argument_error(argument, 146);
  return 0;
}

int double_argument(expr_item& argument, double& value) {
  if (argument.type != ITEM_DOUBLE) {
    // A non-double item is first converted. A negative result is an error already reported, and a
    // conversion that leaves any other type reports 144 at the argument.
    int t = item_to_double(argument);
    if (t < 0) return t;
    if (argument.type != ITEM_DOUBLE) return argument_error(argument, 144);
  }
  value = argument.value.number;
  return 0;
}

// ---------------------------------------------------------------- string functions

namespace {

// A count argument that must lie in 0 .. 255 (error 68 at the argument).
int byte_argument(expr_item& argument, int& value) {
  double v = 0;
  if (int r = double_argument(argument, v); r < 0) return r;
  // The negated test also refuses NaN, since every comparison with NaN is false. For example 255.9
  // passes and becomes 255, while 256 fails.
  if (!(v >= 0.0 && v < 256.0)) return argument_error(argument, 68);
  value = static_cast<int>(v);  // 0 .. 255 after the check
  return 0;
}

// The texts CHR$, LEFT$, RIGHT$ and MID$ give for arguments their checks
// passed (code in 0 .. 255, n and length at least 0, start at least 1).
std::string_view chr_text(int code, char& room) {
  room = static_cast<char>(code);
  // The character is written into the caller's room so the returned view outlives this call. Code
  // 0 gives the empty view, because a NUL would end the string anyway.
  return code == 0 ? std::string_view() : std::string_view(&room, 1);
}

std::string_view left_right_text(int token, std::string_view s, double n) {
  // n is clamped as a double before the cast, so a huge n never overflows size_t, and take is then
  // capped at the text length. For example, with s = "HELLO" and n = 2, LEFT$ gives "HE" and
  // RIGHT$ takes substr(3), giving "LO".
  std::size_t take = n >= static_cast<double>(max_string_length) ? max_string_length
                                                                 : static_cast<std::size_t>(n);
  if (take > s.size()) take = s.size();
  return token == FUNC_LEFT_STR ? s.substr(0, take) : s.substr(s.size() - take);
}

std::string_view mid_text(std::string_view s, double start, double length) {
  // A start past the end gives the empty text. Otherwise start lies in 1 .. size, so from is in
  // range for substr. For example, "ABCDEF" with start 2.7 and length 3 gives from 1 and take 3,
  // so the result is "BCD".
  if (start > static_cast<double>(s.size())) return {};
  std::size_t from = static_cast<std::size_t>(start) - 1;  // 0 .. size-1 after the checks
  std::size_t take = length >= static_cast<double>(max_string_length)
                         ? max_string_length
                         : static_cast<std::size_t>(length);
  // substr itself shortens take to what is left, so a length past the end just runs to the end of
  // the text.
  return s.substr(from, take);
}

int func_chr(expr_item* a, int count) {
  if (count != 1) return argument_count_error(a, count);
  int code = 0;
  if (int r = byte_argument(a[0], code); r < 0) return r;
  char room = 0;
  // room lives in this frame, and result_text copies from it before the function returns.
  return result_text(chr_text(code, room), ITEM_STRING);
}

int func_left_right(int token, expr_item* a, int count) {
  if (count != 2) return argument_count_error(a, count);
  std::string_view s;
  if (int r = string_argument(a[0], s); r < 0) return r;
  double n = 0;
  if (int r = double_argument(a[1], n); r < 0) return r;
  // The range check sits here, not in left_right_text, so pure_string_value can share that helper
  // and make its own check.
  if (!(n >= 0.0)) return argument_error(a[1], 181);  // also refuses NaN
  return result_text(left_right_text(token, s, n), ITEM_STRING);
}

int func_mid(expr_item* a, int count) {
  if (count != 2 && count != 3) return argument_count_error(a, count);
  std::string_view s;
  if (int r = string_argument(a[0], s); r < 0) return r;
  double start = 0;
  if (int r = double_argument(a[1], start); r < 0) return r;
  if (!(start >= 1.0)) return argument_error(a[1], 65);
  // Without a third argument the length is max_string_length, which takes the rest of the text
  // from start.
  double length = static_cast<double>(max_string_length);
  if (count == 3) {
    if (int r = double_argument(a[2], length); r < 0) return r;
    if (!(length >= 0.0)) return argument_error(a[2], 66);
  }
  return result_text(mid_text(s, start, length), ITEM_STRING);
}

int func_hex(expr_item* a, int count) {
  if (count != 1 && count != 2) return argument_count_error(a, count);
  // -1 is the fill used when only one argument is given. The fill is read and range-checked before
  // the number itself.
  double fill = -1.0;
  if (count == 2) {
    if (int r = double_argument(a[1], fill); r < 0) return r;
    if (!(fill >= -1.0 && fill <= 2.0)) return argument_error(a[1], 207);
  }
  double n = 0;
  if (int r = double_argument(a[0], n); r < 0) return r;
  char text[32];
  int code = hex_text(n, fill, text, sizeof text);
  // hex_text returns 0 or a positive code. Code 207 is shown under the fill argument and any other
  // code under the number.
  if (code != 0) return argument_error(code == 207 ? a[1] : a[0], code);
  return result_text(text, ITEM_STRING);
}

int func_len(expr_item* a, int count) {
  if (count != 1) return argument_count_error(a, count);
  std::string_view s;
  if (argument_text(a[0], s)) return result_double(static_cast<double>(s.size()));
  // A string array gives the sum of the lengths of all its elements, each read from string space
  // up to its NUL. Anything else, including an array item with no array_entry, reports 146.
  if (a[0].type == ITEM_STRING_ARRAY && a[0].array) {
    const array_entry& entry = *a[0].array;
    std::size_t elements = array_element_count(entry);
    double total = 0;
    for (std::size_t i = 0; i < elements; ++i)
      total += static_cast<double>(std::strlen(string_space_text(entry.data[i].string_offset)));
    return result_double(total);
  }
  return argument_error(a[0], 146);
}

int func_asc(expr_item* a, int count) {
  if (count != 1) return argument_count_error(a, count);
  std::string_view s;
  if (int r = string_argument(a[0], s); r < 0) return r;
  // The first byte is read as unsigned, so characters above 127 give 128 .. 255 rather than
  // negatives; the empty string gives 0.
  return result_double(s.empty() ? 0.0 : static_cast<unsigned char>(s[0]));
}

int func_string(expr_item* a, int count) {
  if (count != 2) return argument_count_error(a, count);
  int n = 0;
  if (int r = byte_argument(a[0], n); r < 0) return r;
  int code = 0;
  std::string_view s;
  // The second argument is either a string, whose first character is repeated, or a code checked
  // like the count. For example, STRING$(3, "xy") gives "xxx" and STRING$(3, 65) gives "AAA".
  if (argument_text(a[1], s)) {
    code = s.empty() ? 0 : static_cast<unsigned char>(s[0]);
  } else if (int r = byte_argument(a[1], code); r < 0) {
    return r;
  }
  // A NUL ends a string, so a NUL character repeated is the empty string.
  if (code == 0) n = 0;
  return result_text(std::string(static_cast<std::size_t>(n), static_cast<char>(code)), ITEM_STRING);
}

int func_space(expr_item* a, int count) {
  if (count != 1) return argument_count_error(a, count);
  int n = 0;
  if (int r = byte_argument(a[0], n); r < 0) return r;
  // After byte_argument, n is at most 255, so the result never exceeds 255 blanks.
  return result_text(std::string(static_cast<std::size_t>(n), ' '), ITEM_STRING);
}

int func_instr(expr_item* a, int count) {
  if (count != 2 && count != 3) return argument_count_error(a, count);
  double start = 1.0;
  int first = 0;
  // With three arguments the first is the start and the two strings move up one place; with two
  // arguments the search starts at 1.
  if (count == 3) {
    if (int r = double_argument(a[0], start); r < 0) return r;
    first = 1;
  }
  std::string_view s, t;
  if (int r = string_argument(a[first], s); r < 0) return r;
  if (int r = string_argument(a[first + 1], t); r < 0) return r;
  // start is passed on unchecked; instr_position alone decides what any start value gives.
  return result_double(instr_position(start, s.data(), s.size(), t.data(), t.size()));
}

int func_val(expr_item* a, int count) {
  if (count != 1) return argument_count_error(a, count);
  std::string_view s;
  if (int r = string_argument(a[0], s); r < 0) return r;
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
  s.remove_prefix(i);
  if (s.empty() || s == ".") return result_text("0", ITEM_NUMERIC_TEXT);

  // Scan the rest as a number literal over a copy of its own: the scanner
  // reads at scan_pointer, so the statement's scan state is kept aside.
  char text[max_string_length + 1];
  std::memcpy(text, s.data(), s.size());
  text[s.size()] = '\0';
  int r = 0;
  {
    // The guard's scope closes before r is examined, so the statement's scan state is back in
    // place on every path out of this function.
    scan_text_guard scan(text, text + s.size());
    expr_item number{};
    r = scan_number_literal(number, 0);
  }
  if (r < 0) return r;
  if (r == 0) return result_text("0", ITEM_NUMERIC_TEXT);
  return ITEM_NUMERIC_TEXT;  // the literal's text is in string_accumulator
}

int func_case(int token, expr_item* a, int count) {
  if (count != 1) return argument_count_error(a, count);
  std::string_view s;
  if (int r = string_argument(a[0], s); r < 0) return r;
  // Only ASCII letters change, one byte at a time, and the token picks the direction; bytes above
  // 127 and everything else are copied as they are.
  std::string out(s);
  for (char& c : out) {
    if (token == FUNC_TOLOWER_STR && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (token == FUNC_TOUPPER_STR && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result_text(out, ITEM_STRING);
}

// STR$ formats with a format of its own and leaves the print state of an
// enclosing PRINT (its format and USING flag) as it found it.
int func_str(expr_item* a, int count) {
  if (count != 1 && count != 2) return argument_count_error(a, count);
  // The whole format state is saved first and restored before returning on every path, errors
  // included.
  const print_format_state saved_format = stmt_io.format;

  std::string format;
  int result = 0;
  // is_default is cleared so that only load_printformat can set it. With an explicit format it
  // stays 0.
  stmt_io.format.is_default = 0;
  stmt_io.format.using_active = 0;
  if (count == 1) {
    load_printformat();
    format = stmt_io.format.text;
  } else {
    std::string_view f;
    result = string_argument(a[1], f);
    format = f;
    stmt_io.format.using_active = 1;
  }
  bool is_default = stmt_io.format.is_default != 0;
  if (result >= 0) {
    // A format of "max", in any letter case, is replaced by "%23.18g". A default print format
    // becomes "%23.16g", and its result is later stripped of leading blanks.
    if (format.size() == 3 && std::tolower(static_cast<unsigned char>(format[0])) == 'm' &&
        std::tolower(static_cast<unsigned char>(format[1])) == 'a' &&
        std::tolower(static_cast<unsigned char>(format[2])) == 'x')
      format = "%23.18g";
    if (is_default) format = "%23.16g";

    // A long keeps its own formatter only when a format is given. With one argument,
    // double_argument converts it to a double.
    if (count == 2 && a[0].type == ITEM_LONG) {
      result = format_long_number(a[0].value.long_value, format);
    } else {
      double value = 0;
      result = double_argument(a[0], value);
      if (result >= 0) result = format_number(format, value);
    }
  }
  if (result >= 0 && is_default) {
    // The trimmed text is first copied into a std::string because result_text writes into
    // string_accumulator, where trimmed points. For example, "   12.5" becomes "12.5".
    std::size_t blanks = 0;
    while (string_accumulator[blanks] == ' ') ++blanks;
    std::string_view trimmed(string_accumulator + blanks);
    std::string copy(trimmed);
    result_text(copy, ITEM_STRING);
  }
  stmt_io.format = saved_format;
  if (result < 0) return result;
  // The length is recomputed from the NUL because the formatters leave their text in
  // string_accumulator.
  string_accumulator_length = static_cast<std::int32_t>(std::strlen(string_accumulator));
  return ITEM_STRING;
}

int func_tab(expr_item* a, int count) {
  // The print-context check comes before the argument count, so a TAB out of place reports this
  // error whatever its arguments.
  if (!stmt_io.tab_allowed) return report_error(err_tab_function_only_valid_in);
  if (count != 1) return argument_count_error(a, count);
  double n = 0;
  if (int r = double_argument(a[0], n); r < 0) return r;
  // The result is clamped to 0 .. the current channel's width, and a channel out of range gives
  // width 0. For example, with width 80, TAB(100) gives 80 and TAB(-3) gives 0.
  double width = channel_in_range(stmt_io.current_channel) ? file_table[stmt_io.current_channel].width : 0;
  if (!(n >= 0.0)) n = 0.0;  // also NaN
  if (n > width) n = width;
  return result_double(n);
}

int func_setcolor(expr_item* a, int count) {
  if (count != 3) return argument_count_error(a, count);
  double parts[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    if (int r = double_argument(a[i], parts[i]); r < 0) return r;
    if (!(parts[i] >= 0.0 && parts[i] <= 255.0)) return argument_error(a[i], 252);
  }
  // Each part is truncated and packed with the first part lowest. For example, SETCOLOR(255, 128,
  // 1) gives 255 + 256*128 + 65536*1 = 98559.
  return result_double(std::trunc(parts[0]) + 256.0 * std::trunc(parts[1]) +
                       65536.0 * std::trunc(parts[2]));
}

int func_read_probe(expr_item* arguments, int count) {
  if (count != 0) return argument_count_error(arguments, count);
  // The read itself is done by stmt_read(1); the value returned is data_probe_kind as that call
  // leaves it.
  int r = stmt_read(1);
  if (r < 0) return r;
  return result_double(data_probe_kind);
}

}  // namespace

// ---------------------------------------------------------------- dispatch

int do_function(int token, expr_item* arguments, int count) {
  // A call with no arguments is refused before anything else, even while
  // skipping; user functions, the two date functions and the read() probe
  // are the ones written with an empty list. EXPANDDATETIME() has its list
  // and is refused as a call in an expression (295) when it runs.
  if (count == FUNCTION_NO_ARGUMENT_LIST || count == 0) {
    if (token != FUNC_USER_FUNCTION && token != FUNC_FORMATDATETIME_STR && token != FUNC_MAKEDATETIME &&
        token != FUNC_READ && !(token == FUNC_EXPANDDATETIME && count == 0))
      return report_error(err_missing_parameter_list_for_function);
    // From here on, a missing list and a written "()" are the same count 0.
    count = 0;
  }
  if (no_execute) {  // skipped statement: no function is evaluated
    // The accumulators are zeroed so a skipped call reads as 0 or the empty string, whichever the
    // caller looks at.
    double_accumulator = 0.0;
    string_accumulator[0] = '\0';
    string_accumulator_length = 0;
    return ITEM_DOUBLE;
  }
  // An unknown token returns -1 without any report.
  if (token < 0 || token >= function_token_count) return -1;
  // More than seven arguments is refused for every function here, before any function checks its
  // own count.
  if (count < 0 || count > 7) return report_error(err_incorrect_number_parameters);
  // function_column keeps the column at entry, while argument_count_error may later move
  // error_column.
  function_column = error_column;

  switch (token) {
    case FUNC_CHR_STR: return func_chr(arguments, count);
    case FUNC_LEFT_STR:
    case FUNC_RIGHT_STR: return func_left_right(token, arguments, count);
    case FUNC_MID_STR: return func_mid(arguments, count);
    case FUNC_HEX_STR: return func_hex(arguments, count);
    case FUNC_LEN: return func_len(arguments, count);
    case FUNC_STR_STR: return func_str(arguments, count);
    case FUNC_ASC: return func_asc(arguments, count);
    case FUNC_STRING_STR: return func_string(arguments, count);
    case FUNC_SPACE_STR: return func_space(arguments, count);
    case FUNC_INSTR: return func_instr(arguments, count);
    case FUNC_VAL: return func_val(arguments, count);
    case FUNC_TAB: return func_tab(arguments, count);
    case FUNC_READ: return func_read_probe(arguments, count);
    case FUNC_EOF: return func_eof(arguments, count);
    case FUNC_INPUT: return func_input(arguments, count);
    case FUNC_OPEN: return func_open(arguments, count);
    case FUNC_FILESIZE: return func_filesize(arguments, count);
    case FUNC_USER_FUNCTION: return call_user_function(arguments, count);
    case FUNC_BROWSEINPUTFILE_STR: return func_browseinputfile(arguments, count);
    case FUNC_BROWSEOUTPUTFILE_STR: return func_browseoutputfile(arguments, count);
    case FUNC_BROWSECOMMPORTS_STR: return func_browsecommports(arguments, count);
    case FUNC_FORMATDATETIME_STR: return func_formatdatetime(arguments, count);
    case FUNC_EXPANDDATETIME:
      return report_error_at(function_column, err_invalid_function_call);
    case FUNC_MAKEDATETIME: return func_makedatetime(arguments, count);
    case FUNC_SETCOLOR: return func_setcolor(arguments, count);
    case FUNC_MESSAGEBOX: return func_messagebox(arguments, count);
    case FUNC_INPUTDIALOG: return func_inputdialog(arguments, count);
    case FUNC_UPDATEDIALOG: return func_updatedialog(arguments, count);
    case FUNC_SELECT: return func_select(arguments, count);
    case FUNC_TOLOWER_STR:
    case FUNC_TOUPPER_STR: return func_case(token, arguments, count);
    // Every token not listed above goes to numeric_function.
    default: return numeric_function(token, arguments, count);
  }
}

bool pure_string_value(int token, const pure_argument* a, int count, std::string_view& text, char& room) {
  // is_number also checks k < count, so a position past the given arguments counts as not a
  // number.
  auto is_number = [&](int k) { return k < count && !a[k].is_string; };
  switch (token) {
    case FUNC_CHR_STR:
      // Each case repeats the checks of its func_ counterpart and returns false wherever that
      // counterpart would report, instead of reporting.
      if (count != 1 || !is_number(0) || !(a[0].value >= 0.0 && a[0].value < 256.0)) return false;
      text = chr_text(static_cast<int>(a[0].value), room);
      return true;
    case FUNC_LEFT_STR:
    case FUNC_RIGHT_STR:
      if (count != 2 || !a[0].is_string || !is_number(1) || !(a[1].value >= 0.0)) return false;
      text = left_right_text(token, a[0].text, a[1].value);
      return true;
    case FUNC_MID_STR: {
      if ((count != 2 && count != 3) || !a[0].is_string || !is_number(1) || !(a[1].value >= 1.0)) return false;
      double length = static_cast<double>(max_string_length);
      if (count == 3) {
        if (!is_number(2) || !(a[2].value >= 0.0)) return false;
        length = a[2].value;
      }
      text = mid_text(a[0].text, a[1].value, length);
      return true;
    }
    default:
      return false;
  }
}

bool pure_text_number(int token, const pure_argument* a, int count, double& out) {
  switch (token) {
    case FUNC_LEN:
      if (count != 1 || !a[0].is_string) return false;
      out = static_cast<double>(a[0].text.size());
      return true;
    case FUNC_ASC:
      if (count != 1 || !a[0].is_string) return false;
      out = a[0].text.empty() ? 0.0 : static_cast<unsigned char>(a[0].text[0]);
      return true;
    case FUNC_INSTR: {
      if (count != 2 && count != 3) return false;
      // first is 1 when a start is given and 0 otherwise, matching func_instr. The start must be a
      // number, and both texts must be strings.
      const int first = count - 2;
      if ((count == 3 && a[0].is_string) || !a[first].is_string || !a[first + 1].is_string) return false;
      const std::string_view s = a[first].text, t = a[first + 1].text;
      // As in func_instr, the start goes to instr_position unchecked.
      out = instr_position(count == 3 ? a[0].value : 1.0, s.data(), s.size(), t.data(), t.size());
      return true;
    }
    default:
      return false;
  }
}
