// Conversion between long numbers and decimal text: scanning with a rounding
// digit, positional and scientific output, and storing long text results.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "rizozira/long_number.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// With report set the host reports the error and its return value is passed on; otherwise the
// negated code comes back silently. Callers treat any negative result as failure.
int scan_error(int code, int report) { return report ? long_host_report_error(code) : -code; }

// The position of the k-th digit (k >= 1) counted from `first`, points skipped.
const char* nth_digit(const char* first, std::int64_t k) {
  // There is no end check, so the caller must know that at least k digits follow. For "1.25" and k
  // = 2 the result points at '2'.
  const char* s = first;
  for (;;) {
    if (*s != '.' && --k == 0) return s;
    ++s;
  }
}

// The digit after `pos` (a point skipped), or '0' when the digits end there.
char digit_after(const char* pos, const char* end) {
  // For "12.5" with pos at '2', the point is skipped and '5' is returned. Past the last digit, or
  // before an 'e', the answer is '0', so a rounding digit of 5 or more always comes from the text
  // itself.
  const char* s = pos + 1;
  if (s < end && *s == '.') ++s;
  return (s < end && is_digit(*s)) ? *s : '0';
}

// Digit number k (0-based) of n; positions beyond the stored blocks are 0.
char digit_at(const long_number* n, std::int64_t k) {
  // Blocks hold long_block_digits digits each, most significant first. With eight-digit blocks, k
  // = 10 reads block 1 and divides by 10^5, which gives that block's third digit.
  std::int64_t b = k / long_block_digits;
  if (b >= n->blks) return '0';
  return static_cast<char>('0' +
                           n->blocks[b] / long_pow10[long_block_digits - 1 - k % long_block_digits] % 10);
}

// Writes digits [from, from + count) of n.
char* put_digits(const long_number* n, std::int64_t from, std::int64_t count, char* out) {
  for (std::int64_t k = from; k < from + count; ++k) *out++ = digit_at(n, k);
  return out;
}

// A count of zero or less writes nothing, so callers may pass a difference such as exp - whole
// without checking it.
char* put_zeros(std::int64_t count, char* out) {
  if (count > 0) {
    std::memset(out, '0', static_cast<std::size_t>(count));
    out += count;
  }
  return out;
}

// Only the first block and the block count are tested, so the sign plays no part. Callers use this
// to keep a minus sign off a zero.
bool is_zero_value(const long_number* n) { return n->blocks[0] == 0 && n->blks <= 1; }

// Which form a floating-mode number takes.
enum text_form { FORM_ZERO, FORM_FRACTION, FORM_SMALL, FORM_SCIENTIFIC, FORM_PADDED, FORM_SPLIT };

// exp counts the digits before the point, the value being 0.d1d2... times 10^exp. For the digits
// 123: exp 0 gives .123; exp -2 gives .00123 while the two zeros plus three digits fit in the
// working precision; exp 5 gives 12300. (padded); exp 2 gives 12.3 (split); an exp beyond the
// precision gives scientific form.
text_form float_form(const long_number* n) {
  const std::int64_t p = long_working_precision();
  if (n->exp == 0) return is_zero_value(n) ? FORM_ZERO : FORM_FRACTION;
  if (n->exp < 0) return -static_cast<std::int64_t>(n->exp) <= p - n->len ? FORM_SMALL : FORM_SCIENTIFIC;
  if (n->exp > p) return FORM_SCIENTIFIC;
  return n->exp > n->len ? FORM_PADDED : FORM_SPLIT;
}

// Scientific form puts one digit before the point, so the printed exponent is exp - 1 and its sign
// is always shown: exp 25 prints e+24. The returned character count serves both the size estimate
// and the copy.
int exponent_text(const long_number* n, char* out, std::size_t size) {
  return std::snprintf(out, size, "e%+d", n->exp - 1);
}

}  // namespace

// Returns the count of significant digits to store, or a negative value on failure. On success
// first and last bound those digits in the text, with points possibly between them. exp places the
// point so that the value is 0.d1d2... times 10^exp, and next holds the digit just past the kept
// ones. Every character up to end must belong to the number.
int long_scan_number_text(const char** text_inout, const char* end, std::int32_t* exp_out,
                          const char** last_out, const char** first_out, const char** point_out,
                          std::int32_t* sign_out, std::int32_t* zeros_out, char* next_digit_out,
                          int report) {
  const char* s = *text_inout;
  while (s < end && *s == ' ') ++s;
  std::int32_t sign = 0;
  if (s < end && *s == '-') {
    sign = -1;
    ++s;
  } else if (s < end && *s == '+') {
    ++s;
  }
  const char* first = nullptr;
  const char* last = nullptr;
  const char* point = nullptr;
  std::int64_t digits = 0;
  for (; s < end; ++s) {
    if (is_digit(*s)) {
      if (first == nullptr) first = s;
      last = s;
      ++digits;
    } else if (*s == '.') {
      if (point != nullptr) return scan_error(long_errors::err_more_than_one_decimal_point, report);
      point = s;
    } else {
      break;
    }
  }
  std::int64_t exponent = 0;
  if (s < end) {
    // The digit loop stopped on some other character. Only an exponent marker may follow, and it
    // needs digits before it.
    if (*s != 'e' && *s != 'E') return scan_error(long_errors::err_invalid_character_in_number_string, report);
    if (digits == 0) return scan_error(long_errors::err_number_string_contained_no_digits, report);
    ++s;
    bool negative = false;
    if (s < end && (*s == '+' || *s == '-')) negative = *s++ == '-';
    for (; s < end; ++s) {
      if (!is_digit(*s)) return scan_error(long_errors::err_invalid_character_in_number_string, report);
      exponent = exponent * 10 + (*s - '0');
      // The limit is checked on each digit, so the accumulator cannot grow without bound over a
      // long run of digits.
      if (exponent >= 1000001) return scan_error(long_errors::err_exponent_out_range, report);
    }
    if (negative) exponent = -exponent;
  }
  // Catches texts such as "", "-" or "." that have no exponent part.
  if (digits == 0) return scan_error(long_errors::err_number_string_contained_no_digits, report);
  *text_inout = s;

  std::int64_t count = digits;
  // Digits after the point up to the last one: for "123.45" that is 2, so exp becomes -2 and then
  // 3 once the five digits are added. A point after the last digit, as in "12.", gives 0.
  std::int64_t fraction = (point != nullptr && point < last) ? last - point : 0;
  std::int64_t exp = exponent - fraction;
  // Each leading zero removed lowers count, and exp += count then lowers exp with it. So "0.05"
  // ends with first at '5', count 1 and exp -1.
  while (count > 1 && (*first == '0' || *first == '.')) {  // leading zeros
    if (*first == '0') --count;
    ++first;
  }
  while (*first == '.') ++first;
  exp += count;
  // Trailing zeros are dropped after exp is fixed, since they do not move the point.
  while (count > 1 && (*last == '0' || *last == '.')) {  // trailing zeros
    if (*last == '0') --count;
    --last;
  }
  while (*last == '.') --last;
  // An all-zero text keeps a single '0'. exp is forced to 0 so that every zero comes out alike.
  if (count == 1 && *first == '0') exp = 0;
  if (exp > long_exp_limit || exp < -long_exp_limit) return scan_error(long_errors::err_exponent_out_range, report);

  char next = '0';
  std::int32_t zeros = 0;
  const std::int64_t p = long_working_precision();
  if (!number_modes().integer_mode) {
    // Floating mode keeps at most p digits and saves digit p + 1 for rounding. A count of exactly
    // p + 1 is kept whole.
    if (count > p + 1) {
      last = nth_digit(first, p);
      next = digit_after(last, end);
      count = p;
    }
  } else if (exp < count) {
    // Integer mode drops the fraction. With exp digits before the point, those digits are kept and
    // the first fraction digit is saved. A value below one keeps none: "0.7" returns 0 with next
    // '7'.
    if (exp > 0) {
      last = nth_digit(first, exp);
      next = digit_after(last, end);
      count = exp;
    } else {
      next = *first;
      exp = 0;
      count = 0;
    }
  } else {
    // A whole number with more places than digits, such as "12e3", reports exp - count = 3 implied
    // trailing zeros.
    zeros = static_cast<std::int32_t>(exp - count);
  }
  *exp_out = static_cast<std::int32_t>(exp);
  *last_out = last;
  *first_out = first;
  *point_out = point;
  *sign_out = sign;
  *zeros_out = zeros;
  *next_digit_out = next;
  return static_cast<std::int32_t>(count);
}

// Scans the text, packs the kept digits into blocks most significant first with the last block
// padded by zero digits, and normalises the result. A negative scan result is returned as it is.
int long_convert_text(const char* text, std::size_t length, long_number* dst, int report) {
  std::int64_t stamp = 0;
  long_timer_begin(LONG_TIMER_CONVERT, stamp);
  const char* cursor = text;
  const char* end = text + length;
  std::int32_t exp = 0, sign = 0, zeros = 0;
  const char *last = nullptr, *first = nullptr, *point = nullptr;
  char next = '0';
  int count = long_scan_number_text(&cursor, end, &exp, &last, &first, &point, &sign, &zeros, &next, report);
  if (count < 0) return count;
  // Only floating mode with round mode 1 rounds. digit_after yields '0' past the end of the text,
  // so a rounding digit of 5 or more is really present. Reading that one extra digit below
  // therefore stays inside the text, and long_normalize is then called with 1.
  const bool round_up = !number_modes().integer_mode && long_round_mode == 1 && next >= '5';
  if (round_up) ++count;  // read the rounding digit itself
  if (!number_modes().integer_mode && count > long_working_precision() + 2) count = long_working_precision() + 2;
  // Reached in integer mode for values below one, such as "0.7", which become zero.
  if (count == 0) {
    int r = long_reserve(dst, long_block_digits);
    if (r < 0) return r;
    long_set_zero(dst);
    long_timer_end(LONG_TIMER_CONVERT, stamp);
    return 0;
  }
  int r = long_reserve(dst, count);
  if (r < 0) return r;
  std::uint32_t* b = dst->blocks;
  // With eight-digit blocks, 10 digits fill two blocks and the inner loop pads the second block
  // with six zero digits.
  const std::int32_t nb = long_blocks_for_digits(count);
  const char* s = first;
  for (std::int32_t i = 0, taken = 0; i < nb; ++i) {
    std::uint32_t v = 0;
    for (int k = 0; k < long_block_digits; ++k) {
      std::uint32_t d = 0;
      // A point may sit between first and last. It is skipped without counting as a taken digit.
      if (taken < count) {
        while (*s == '.') ++s;
        d = static_cast<std::uint32_t>(*s++ - '0');
        ++taken;
      }
      v = v * 10 + d;
    }
    b[i] = v;
  }
  dst->blks = nb;
  dst->len = count;
  dst->exp = exp;
  dst->sign = sign;
  dst->norm = 0;
  long_normalize(dst, round_up ? 1 : 0);
  long_timer_end(LONG_TIMER_CONVERT, stamp);
  return 0;
}

// Counts the bytes long_to_text writes, terminating NUL included, so the result can size a buffer.
// For the digits 123 with exp 2 and a minus sign: 4 for "12.3", 1 for the sign and 1 for the NUL,
// 6 in all.
std::int64_t long_text_size(const long_number* n) {
  const bool negative = n->sign < 0 && !is_zero_value(n);
  std::int64_t len = n->len;
  std::int64_t exp = n->exp;
  std::int64_t body;
  if (number_modes().integer_mode) {
    std::int64_t whole = exp >= 1 ? (len < exp ? len : exp) : 0;
    std::int64_t pad = exp > len ? exp - len : 0;
    if (whole == 0) return 2;  // "0" for an empty integer part, no sign
    body = whole + pad;
  } else {
    char e[16];
    switch (float_form(n)) {
      case FORM_ZERO: body = 1; break;
      case FORM_FRACTION: body = 1 + len; break;
      case FORM_SMALL: body = 1 - exp + len; break;
      // One leading digit, the point, the remaining len - 1 digits and the exponent text.
      case FORM_SCIENTIFIC: body = 2 + (len - 1) + exponent_text(n, e, sizeof e); break;
      case FORM_PADDED: body = exp + 1; break;
      case FORM_SPLIT: default: body = len + 1; break;
    }
  }
  return body + (negative ? 1 : 0) + 1;
}

// *size_inout gives the buffer size on entry and the written length, NUL excluded, on return. The
// size check uses long_text_size, which includes the NUL.
int long_to_text(const long_number* n, char* buffer, std::int32_t* size_inout) {
  std::int64_t need = long_text_size(n);
  if (buffer == nullptr || need > *size_inout)
    return long_host_report_error(long_errors::err_rizozira_output_buffer_too_small);
  char* out = buffer;
  const bool negative = n->sign < 0 && !is_zero_value(n);
  const std::int64_t len = n->len;
  const std::int64_t exp = n->exp;
  if (number_modes().integer_mode) {
    std::int64_t whole = exp >= 1 ? (len < exp ? len : exp) : 0;
    // An empty integer part prints as a bare 0 with no sign, matching the 2 bytes that
    // long_text_size allows for it.
    if (whole == 0) {
      *out++ = '0';
    } else {
      if (negative) *out++ = '-';
      out = put_digits(n, 0, whole, out);
      // Integer mode prints only the digits before the point, then any implied zeros: the digits
      // 12 with exp 5 give 12000.
      out = put_zeros(exp - whole, out);
    }
  } else {
    if (negative) *out++ = '-';
    switch (float_form(n)) {
      case FORM_ZERO: *out++ = '0'; break;
      case FORM_FRACTION:
        *out++ = '.';
        out = put_digits(n, 0, len, out);
        break;
      case FORM_SMALL:
        *out++ = '.';
        out = put_zeros(-exp, out);
        out = put_digits(n, 0, len, out);
        break;
      // For the digits 12345 with exp 25 this writes 1.2345e+24.
      case FORM_SCIENTIFIC: {
        out = put_digits(n, 0, 1, out);
        *out++ = '.';
        out = put_digits(n, 1, len - 1, out);
        char e[16];
        int w = exponent_text(n, e, sizeof e);
        std::memcpy(out, e, static_cast<std::size_t>(w));
        out += w;
        break;
      }
      case FORM_PADDED:
        out = put_digits(n, 0, len, out);
        out = put_zeros(exp - len, out);
        *out++ = '.';
        break;
      case FORM_SPLIT:
        out = put_digits(n, 0, exp, out);
        *out++ = '.';
        out = put_digits(n, exp, len - exp, out);
        break;
    }
  }
  *out = '\0';
  *size_inout = static_cast<std::int32_t>(out - buffer);
  return 0;
}

// Returns the text length without the NUL, or a negative error. n is passed to long_clear on every
// path. On success the caller owns a buffer from std::malloc and releases it with std::free.
std::int64_t long_to_text_alloc(long_number* n, char** text_out) {
  *text_out = nullptr;
  std::int64_t size = long_text_size(n);
  // The size is handed to long_to_text as a 32-bit count, so larger texts are refused.
  if (size > INT32_MAX) {
    long_clear(n);
    return long_host_report_error(long_errors::err_rizozira_memory_allocation_failed);
  }
  char* buffer = static_cast<char*>(std::malloc(static_cast<std::size_t>(size)));
  if (buffer == nullptr) {
    long_clear(n);
    return long_host_report_error(long_errors::err_rizozira_memory_allocation_failed);
  }
  std::int32_t length = static_cast<std::int32_t>(size);
  int r = long_to_text(n, buffer, &length);
  long_clear(n);
  if (r < 0) {
    std::free(buffer);
    return r;
  }
  *text_out = buffer;
  return length;
}
