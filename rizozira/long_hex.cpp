// HEXCONVERT: hexadecimal text with a fraction to long numbers and back.
// Integer parts go exactly through block arrays multiplied or divided by
// powers of 16; fractions through a binary fraction of 32-bit words.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "rizozira/long_functions.h"

namespace {

constexpr std::uint8_t hex_invalid = 17;
// Work units between two polls for Kill; a unit is one block or word that a loop touches.
constexpr std::int64_t hex_poll_units = 50000;
constexpr std::uint64_t log16_minus_one = 0x3441350A;  // (log10 16 - 1) x 2^32
// An integer of more than this many decimal digits has 256 or more
// hexadecimal digits: 10^309 > 16^256.
constexpr std::int32_t hex_integer_digits_max = 309;

// Every byte starts as hex_invalid and only '0'-'9', 'A'-'F' and 'a'-'f' get the values 0..15, so
// lookups accept either letter case and reject everything else, including the point and sign.
constexpr std::array<std::uint8_t, 256> make_hex_values() {
  std::array<std::uint8_t, 256> t{};
  for (auto& v : t) v = hex_invalid;
  for (int c = '0'; c <= '9'; ++c) t[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) t[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'A' + 10);
  for (int c = 'a'; c <= 'f'; ++c) t[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'a' + 10);
  return t;
}

// Decimal digits for h hexadecimal digits, rounded up to whole blocks.
std::int64_t decimal_digits_for(std::int64_t h) {
  // The fixed-point product gives floor(h x (log10 16 - 1)), so d is at least h x log10 16 plus
  // one for the dropped fraction; e.g. h = 10 gives 2 + 10 + 1 = 13, rounded up to 16 (two
  // blocks). h = 0 still yields one block.
  std::int64_t d = static_cast<std::int64_t>((static_cast<std::uint64_t>(h) * log16_minus_one) >> 32) + h + 1;
  return (d + long_block_digits - 1) / long_block_digits * long_block_digits;
}

// Counts work and polls for Kill every hex_poll_units.
struct poll_counter {
  std::int64_t work = 0;
  // Returns 0 until the units added since the last poll exceed hex_poll_units; it then restarts
  // the count and returns the host's poll result, which callers pass on when negative.
  int add(std::int64_t units) {
    work += units;
    if (work <= hex_poll_units) return 0;
    work = 0;
    return long_host_poll_interrupt();
  }
};

// The decimal digits of |n|'s fraction (after the point), most significant first.
std::string fraction_digits(const long_number* n) {
  std::string all;
  // Each block is written as exactly eight digits with leading zeros, so the string holds the
  // digits in their true positions.
  for (std::int32_t i = 0; i < n->blks; ++i) {
    char text[12];
    std::snprintf(text, sizeof text, "%08u", n->blocks[i]);
    all += text;
  }
  // Digits past len are not part of the value, so the string is cut to len; a negative len gives
  // an empty string.
  if (static_cast<std::int64_t>(all.size()) > n->len) all.resize(static_cast<std::size_t>(std::max(n->len, 0)));
  // With exp >= 0 the first exp digits are the integer part and are dropped; e.g. exp 3 and digits
  // 12345 leave "45". An all-integer value gives an empty string.
  if (n->exp >= 0) return n->exp >= static_cast<std::int32_t>(all.size()) ? std::string() : all.substr(static_cast<std::size_t>(n->exp));
  // A negative exp puts the point -exp zeros before the first digit: exp -2 with digit 5 gives
  // "005".
  return std::string(static_cast<std::size_t>(-static_cast<std::int64_t>(n->exp)), '0') + all;
}

}  // namespace

const std::array<std::uint8_t, 256> hex_digit_values = make_hex_values();
const char hex_digit_chars[17] = "0123456789ABCDEF";

void long_blocks_mul_add(std::uint32_t* blocks, std::uint32_t m, std::int32_t n, std::uint32_t c,
                         std::int32_t& start) {
  // A value running from block start on, times m (at most 16^6, below 10^8), plus c grows by at
  // most one block, so the loop goes down to start - 1 only and never touches the zero blocks
  // above it.
  std::uint64_t carry = c;
  std::int32_t stop = start > 0 ? start - 1 : 0;
  for (std::int32_t i = n - 1; i >= stop; --i) {
    std::uint64_t t = static_cast<std::uint64_t>(blocks[i]) * m + carry;
    blocks[i] = static_cast<std::uint32_t>(t % long_base);
    carry = t / long_base;
  }
  // start moves up one block, then back down when that block stayed zero; it never goes below n -
  // 1.
  if (start > 0) --start;
  if (start < n - 1 && blocks[start] == 0) ++start;
}

int long_from_hex_text(const char* text, std::int64_t length, long_number* dst) {
  return long_catch_alloc([&]() -> int {
    std::int64_t pos = 0;
    std::int32_t sign = 0;
    // An optional single sign comes first; sign stays 0 for '+' or none.
    if (pos < length && text[pos] == '+') {
      ++pos;
    } else if (pos < length && text[pos] == '-') {
      sign = -1;
      ++pos;
    }
    std::int64_t point = pos;
    while (point < length && text[point] != '.') ++point;
    const std::int64_t int_digits = point - pos;
    std::int64_t frac_from = point < length ? point + 1 : length;
    // In integer mode the fraction is ignored and reading stops at the point, so ".8" there has
    // nothing to read.
    std::int64_t frac_digits = number_modes().integer_mode ? 0 : length - frac_from;
    const std::int64_t read_end = number_modes().integer_mode ? point : length;
    if (read_end == pos)
      return long_host_report_error(long_errors::err_invalid_character_in_hex_string);  // nothing to read
    // The position of the first point is skipped; a second point is not a hex digit and fails the
    // check.
    for (std::int64_t i = pos; i < read_end; ++i) {
      if (i == point) continue;
      if (hex_digit_values[static_cast<unsigned char>(text[i])] == hex_invalid)
        return long_host_report_error(long_errors::err_invalid_character_in_hex_string);
    }
    int rc = long_host_poll_interrupt();
    if (rc < 0) return rc;
    std::int64_t int_dec = decimal_digits_for(int_digits);
    std::int64_t frac_dec = frac_digits > 0 ? decimal_digits_for(frac_digits) : 0;
    // A short number still gets p digits: the fraction is widened so that both parts come to p
    // rounded up to blocks plus one block; e.g. p = 20 and int_dec = 8 give frac_dec = 24 + 8 - 8
    // = 24.
    if (!number_modes().integer_mode && int_dec + frac_dec < long_precision) {
      frac_dec = (static_cast<std::int64_t>(long_precision) + long_block_digits - 1) / long_block_digits *
                     long_block_digits +
                 long_block_digits - int_dec;
    }
    if (!number_modes().integer_mode && frac_digits > 0) {
      // Leading zero digits of a fraction carry no significant digits: room
      // for them comes on top, so that a small fraction keeps p digits too.
      bool integer_zero = true;
      // Only an all-zero (or empty) integer part lets leading fraction zeros count, since
      // otherwise the integer digits already supply significance.
      for (std::int64_t i = pos; i < point; ++i) integer_zero = integer_zero && text[i] == '0';
      std::int64_t zeros = 0;
      while (integer_zero && zeros < frac_digits && text[frac_from + zeros] == '0') ++zeros;
      if (zeros > 0) frac_dec += decimal_digits_for(zeros);
    }
    const std::int32_t int_blocks = static_cast<std::int32_t>(int_dec / long_block_digits);
    const std::int32_t frac_blocks = static_cast<std::int32_t>(frac_dec / long_block_digits);
    // The integer part fills blocks [0, int_blocks) right-aligned; the fraction follows from block
    // int_blocks.
    std::vector<std::uint32_t> blocks(static_cast<std::size_t>(int_blocks + frac_blocks), 0);
    poll_counter poll;
    // Integer part, Horner's scheme in groups of up to six hexadecimal digits.
    std::int32_t mul_start = int_blocks;  // first block the integer part reaches
    for (std::int64_t i = pos; i < point;) {
      std::uint32_t v = 0, m = 1;
      // Up to six digits are gathered in v, m being 16 to the number read, so a short last group
      // multiplies only by its own power; e.g. "1A2B3C4D" is two steps, m = 16^6 then m = 256.
      for (int k = 0; k < 6 && i < point; ++k, ++i) {
        v = v * 16 + hex_digit_values[static_cast<unsigned char>(text[i])];
        m *= 16;
      }
      long_blocks_mul_add(blocks.data(), m, int_blocks, v, mul_start);
      rc = poll.add(mul_start);
      if (rc < 0) return rc;
    }
    // Fraction: packed eight digits to a 32-bit word, then multiplied by
    // 10^8 repeatedly, each carry out of word 0 the next decimal block.
    if (frac_digits > 0) {
      std::vector<std::uint32_t> words(static_cast<std::size_t>((frac_digits + 7) / 8), 0);
      for (std::int64_t k = 0; k < frac_digits; ++k) {
        std::uint32_t v = hex_digit_values[static_cast<unsigned char>(text[frac_from + k])];
        // Digit k goes into nibble k % 8 of word k / 8 counted from the top, so word 0 holds the
        // first eight digits as a binary fraction.
        words[static_cast<std::size_t>(k / 8)] |= v << (28 - 4 * (k % 8));
      }
      std::int64_t last = static_cast<std::int64_t>(words.size()) - 1;
      for (std::int32_t b = 0; b < frac_blocks; ++b) {
        while (last >= 0 && words[static_cast<std::size_t>(last)] == 0) --last;
        if (last < 0) break;  // the fraction is used up
        std::uint64_t carry = 0;
        // Multiplying the whole binary fraction by 10^8 from the last word up leaves the next
        // eight decimal digits as the carry out of word 0; e.g. ".8" gives 0x80000000, one step
        // yields carry 50000000 and leaves word 0 zero.
        for (std::int64_t w = last; w >= 0; --w) {
          std::uint64_t t = static_cast<std::uint64_t>(words[static_cast<std::size_t>(w)]) * long_base + carry;
          words[static_cast<std::size_t>(w)] = static_cast<std::uint32_t>(t & 0xFFFFFFFFu);
          carry = t >> 32;
        }
        blocks[static_cast<std::size_t>(int_blocks + b)] = static_cast<std::uint32_t>(carry);
        rc = poll.add(last + 1);
        if (rc < 0) return rc;
      }
    }
    rc = long_reserve(dst, (static_cast<std::int64_t>(int_blocks) + frac_blocks) * long_block_digits);
    if (rc < 0) return rc;
    std::memcpy(dst->blocks, blocks.data(), blocks.size() * long_block_bytes);
    dst->blks = int_blocks + frac_blocks;
    dst->len = dst->blks * long_block_digits;
    // exp = int_dec puts the point right after the integer blocks, whose leading zeros
    // normalisation removes.
    dst->exp = static_cast<std::int32_t>(int_dec);
    dst->sign = sign;
    dst->norm = 0;
    long_normalize(dst, 1);
    // A value that normalises to zero loses its minus sign, so "-0" reads as plain zero.
    if (long_is_zero(dst)) dst->sign = 0;
    return long_result;
  });
}

int long_integer_to_hex(const long_number* n, char* buffer, std::int32_t* size_inout) {
  return long_catch_alloc([&]() -> int {
    const std::int32_t size = *size_inout;
    std::string digits;
    // A record with exp below 1 or a zero value has no integer digits and yields "0".
    if (n->exp >= 1 && !long_is_zero(n)) {
      // The integer right-aligned in whole blocks.
      const std::int32_t nb = (n->exp + long_block_digits - 1) / long_block_digits;
      const std::int32_t pad = nb * long_block_digits - n->exp;
      std::vector<std::uint32_t> blocks(static_cast<std::size_t>(nb), 0);
      // Only the first exp digits are integer digits; those past len are zero and already zero in
      // the array, and pad zeros in front right-align the integer.
      for (std::int32_t j = 0; j < n->exp && j < n->len; ++j) {  // digit j of n
        const std::uint32_t d =
            (n->blocks[j / long_block_digits] / long_pow10[long_block_digits - 1 - j % long_block_digits]) %
            10;
        const std::int32_t at = j + pad;
        blocks[static_cast<std::size_t>(at / long_block_digits)] +=
            d * long_pow10[long_block_digits - 1 - at % long_block_digits];
      }
      poll_counter poll;
      std::int32_t start = 0;
      std::vector<std::uint32_t> groups;  // 16-bit groups, least significant first
      while (true) {
        while (start < nb && blocks[static_cast<std::size_t>(start)] == 0) ++start;
        if (start >= nb) break;
        // Each division by 65536 yields four hexadecimal digits as its remainder; start skips
        // leading zero blocks, so the loop ends when the quotient becomes zero.
        groups.push_back(long_fixed_div_small_tracked(blocks.data(), 65536, nb, start));
        int rc = poll.add(nb - start);
        if (rc < 0) return rc;
      }
      for (std::size_t g = groups.size(); g-- > 0;) {
        // Each group gives four digits, most significant first, leading zeros of the whole text
        // dropped: 255 gives the group 00FF and the text "FF".
        for (int shift = 12; shift >= 0; shift -= 4) {
          char c = hex_digit_chars[(groups[g] >> shift) & 15];
          if (digits.empty() && c == '0') continue;  // no leading zeros
          digits += c;
        }
      }
    }
    if (digits.empty()) digits = "0";
    // The text needs one more byte for its terminator; on success *size_inout becomes the text
    // length.
    if (static_cast<std::int64_t>(digits.size()) + 1 > size)
      return long_host_report_error(long_errors::err_output_array_too_small_for);
    std::memcpy(buffer, digits.data(), digits.size());
    buffer[digits.size()] = '\0';
    *size_inout = static_cast<std::int32_t>(digits.size());
    return long_text_result;
  });
}

int long_fraction_to_hex(const long_number* n, char* buffer, std::int32_t* size_inout) {
  return long_catch_alloc([&]() -> int {
    const std::int32_t size = *size_inout;
    // At least one digit and the terminator must fit.
    if (size < 2) return long_host_report_error(long_errors::err_output_array_too_small_for);
    std::string frac = fraction_digits(n);
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    std::string out;
    if (frac.empty()) {
      out = "0";
    } else {
      // One word per eight hexadecimal digits the buffer can hold.
      const std::size_t word_count = (static_cast<std::size_t>(size) + 7) / 8;
      std::vector<std::uint32_t> words(word_count, 0);
      const std::size_t nb = (frac.size() + long_block_digits - 1) / long_block_digits;
      frac.resize(nb * long_block_digits, '0');
      poll_counter poll;
      // Horner's scheme from the last decimal block: each step sets the binary fraction to (block
      // + fraction) / 10^8, dividing the block-and-words number by 10^8 word by word with the
      // remainder carried down.
      for (std::size_t b = nb; b-- > 0;) {  // from the least significant block up
        std::uint64_t r =
            std::strtoul(frac.substr(b * long_block_digits, long_block_digits).c_str(), nullptr, 10);
        for (std::size_t w = 0; w < word_count; ++w) {
          std::uint64_t t = (r << 32) + words[w];
          words[w] = static_cast<std::uint32_t>(t / long_base);
          r = t % long_base;
        }
        int rc = poll.add(static_cast<std::int64_t>(word_count));
        if (rc < 0) return rc;
      }
      // The buffer's last byte is kept for the terminator.
      const std::size_t digits = static_cast<std::size_t>(size) - 1;  // up to the buffer's last byte
      for (std::size_t k = 0; k < digits && k / 8 < word_count; ++k) {
        out += hex_digit_chars[(words[k / 8] >> (28 - 4 * (k % 8))) & 15];
      }
      // The division truncates, so the last digit may be low and is dropped; trailing zeros then
      // go, keeping one digit. ".5" becomes 0x80000000, written "80...0", then "8".
      if (out.size() > 1) out.pop_back();  // the last digit is not exact
      while (out.size() > 1 && out.back() == '0') out.pop_back();
    }
    std::memcpy(buffer, out.data(), out.size());
    buffer[out.size()] = '\0';
    *size_inout = static_cast<std::int32_t>(out.size());
    // The caller checks only for a negative code, so 0 serves as success here.
    return 0;
  });
}

int long_to_hex(const long_number* n, char* buffer, std::int32_t* size_inout,
                std::int32_t* int_len_out) {
  const std::int32_t size = *size_inout;
  std::int32_t used = 0;
  // Only a nonzero negative value gets the minus sign, which counts toward int_len_out.
  if (n->sign != 0 && !long_is_zero(n)) {
    if (size < 2) return long_host_report_error(long_errors::err_output_array_too_small_for);
    buffer[used++] = '-';
  }
  // The integer part comes from a copy passed through long_fix, so n itself is unchanged.
  long_work_record whole;
  int rc = long_copy(n, &whole.n);
  if (rc < 0) return rc;
  long_fix(&whole.n);
  std::int32_t part = size - used;
  rc = long_integer_to_hex(&whole.n, buffer + used, &part);
  if (rc < 0) return rc;
  used += part;
  *int_len_out = used;
  // The fraction needs room for the point, a digit and the terminator; with less, only the integer
  // part is returned. It is read from n itself, as fraction_digits skips the integer digits.
  if (!number_modes().integer_mode && size - used >= 3) {
    buffer[used++] = '.';
    part = size - used;
    rc = long_fraction_to_hex(n, buffer + used, &part);
    if (rc < 0) return rc;
    used += part;
  }
  buffer[used] = '\0';
  *size_inout = used;
  return long_text_result;
}

int long_hexconvert_number(long_number* x, char* out, std::int32_t* length_out) {
  long_normalize(x, 1);
  // Refused before any buffer is sized, so a huge exponent allocates nothing.
  if (!long_is_zero(x) && x->exp > hex_integer_digits_max)
    return long_host_report_error(long_errors::err_integer_part_hex_number_too);
  // Hexadecimal has fewer digits than decimal, so exp + 3 bytes hold sign, integer part and
  // terminator; outside integer mode p + 4 leaves room for the fraction too. E.g. 255.5 with p =
  // 20 gets 24 bytes and gives "FF.8".
  std::int32_t size = std::max<std::int32_t>(x->exp + 3, 8);
  if (!number_modes().integer_mode) size = std::max<std::int32_t>(size, long_precision + 4);
  std::vector<char> buffer;
  try {
    buffer.assign(static_cast<std::size_t>(size) + 1, '\0');
  } catch (const std::bad_alloc&) {
    return long_host_report_error(long_errors::err_rizozira_memory_allocation_failed);
  }
  std::int32_t int_len = 0;
  int rc = long_to_hex(x, buffer.data(), &size, &int_len);
  if (rc < 0) return rc;
  // int_len includes the sign; the limit is 256 in integer mode and 255 otherwise.
  if (int_len >= (number_modes().integer_mode ? 256 : 255))
    return long_host_report_error(long_errors::err_integer_part_hex_number_too);
  // The text is cut to 255 characters, so out needs 256 bytes.
  const std::size_t copy = std::min<std::size_t>(static_cast<std::size_t>(size), long_hex_result_max);
  std::memcpy(out, buffer.data(), copy);
  out[copy] = '\0';
  *length_out = static_cast<std::int32_t>(copy);
  return long_text_result;
}
