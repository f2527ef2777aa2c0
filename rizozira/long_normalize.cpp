// Normalisation (the one place where precision and rounding take effect),
// comparison, fixed-point alignment and truncation to an integer.
#include <cstring>

#include "rizozira/long_number.h"

// Brings long numbers into their one normalised form and works on them in that form.
// long_normalize strips leading zero blocks and digits, lowering exp so the value is kept. Then,
// by mode, it rounds half away from zero at digit p + 1 and cuts to p digits, and finally drops
// trailing zeros and sets norm. long_compare and long_is_zero depend on that form, where block 0
// starts with a non-zero digit. long_align_fraction and long_blocks_scale_into shift digit arrays
// by whole blocks and by 10^shift, long_fix truncates through the cut-only mode, and the tables
// hold 5 x 10^j, 10^(j+1) and 10^j for index j.
const std::uint32_t long_half_units[long_block_digits] = {5, 50, 500, 5000, 50000, 500000, 5000000, 50000000};
const std::uint32_t long_pow10_up[long_block_digits] = {10,     100,     1000,     10000,
                                                        100000, 1000000, 10000000, 100000000};
const std::uint32_t long_pow10[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

namespace {

// Normalised zero: one zero block with len 1, exp 1, sign 0 and norm 1, the same fields
// long_set_zero gives.
void become_zero(long_number* n) {
  n->blocks[0] = 0;
  n->len = 1;
  n->blks = 1;
  n->sign = 0;
  n->exp = 1;
  n->norm = 1;
}

// Number of leading zero digits of a block below 10^7 (1..7).
int leading_zero_digits(std::uint32_t block) {
  // k grows while block < 10^(7-k), so it counts the zeros in front of the block's first digit;
  // 12345 stops at k = 3, and a zero block gives 8.
  int k = 0;
  while (k < long_block_digits && block < long_pow10[long_block_digits - 1 - k]) ++k;
  return k;
}

// 1-based position (1..8) of the last non-zero digit of a non-zero block.
int last_nonzero_digit(std::uint32_t block) {
  // Strips trailing zeros one at a time; 12300000 loses five and gives 3.
  int pos = long_block_digits;
  while (pos > 1 && block % 10 == 0) {
    block /= 10;
    --pos;
  }
  return pos;
}

}  // namespace

void long_normalize(long_number* n, int mode) {
  // A caller that changes digits must set norm to 0 first, or this returns at once.
  if (n->norm == 1) return;
  std::uint32_t* b = n->blocks;
  // Keeps at least one block and never lets len claim more digits than the blocks in use hold.
  if (n->blks < 1) n->blks = 1;
  if (n->len > long_block_digits * n->blks) n->len = long_block_digits * n->blks;
  // Leading zero blocks.
  if (b[0] == 0) {
    std::int32_t z = 0;
    while (z < n->blks && b[z] == 0) ++z;
    // All blocks zero, or the first non-zero block lying wholly beyond len, means the value is
    // zero.
    if (z == n->blks || long_block_digits * z >= n->len) {
      become_zero(n);
      return;
    }
    // Moves the remaining blocks to the front; exp falls by 8 per block so the value is unchanged.
    std::memmove(b, b + z, static_cast<std::size_t>(n->blks - z) * long_block_bytes);
    n->blks -= z;
    n->len -= long_block_digits * z;
    n->exp -= long_block_digits * z;
  }
  // Leading zero digits inside block 0: shift the whole array left by k digits.
  if (b[0] < 10000000) {
    // b[0] is non-zero here, so k is 1..7; 00000123 gives k = 5. If len ends within those zeros,
    // no significant digit remains.
    int k = leading_zero_digits(b[0]);
    if (k >= n->len) {
      become_zero(n);
      return;
    }
    // Multiplies each block by 10^k from the last one up, carrying into the block before; v <
    // 10^15 fits in 64 bits, and block 0 leaves no carry because it had k leading zeros.
    std::uint64_t factor = long_pow10[k];
    std::uint64_t carry = 0;
    for (std::int32_t i = n->blks - 1; i >= 0; --i) {
      std::uint64_t v = b[i] * factor + carry;
      b[i] = static_cast<std::uint32_t>(v % long_base);
      carry = v / long_base;
    }
    n->len -= k;
    n->exp -= k;
  }
  const std::int32_t p = long_working_precision();
  // Round half away from zero at digit p + 1.
  if (mode == 1 && !number_modes().integer_mode && long_round_mode == 1 && n->len > p &&
      p / long_block_digits < n->blks) {
    // Digit p + 1 sits in block p / 8 at place p % 8; for p = 50 that is block 6, place 2, so
    // carry = 500000 adds 5 to digit 51.
    std::int32_t i = p / long_block_digits;
    std::uint32_t carry = long_half_units[long_block_digits - 1 - (p % long_block_digits)];
    // The added half ripples towards block 0 and stops once a block absorbs it.
    while (carry != 0 && i >= 0) {
      std::uint32_t v = b[i] + carry;
      if (v >= long_base) {
        b[i] = v - long_base;
        carry = 1;
      } else {
        b[i] = v;
        carry = 0;
      }
      --i;
    }
    if (carry != 0) {  // 0.999...9|5 becomes 0.1 x 10^(exp+1)
      // Rounding every kept digit up leaves a single digit, so the cut below is not needed.
      b[0] = 10000000;
      n->len = 1;
      n->blks = 1;
      n->exp += 1;
      n->norm = 1;
      return;
    }
  }
  // Cut to the precision, clearing the digits beyond len.
  if (mode != 0) {
    // Mode -1 cuts here too; integer mode keeps every digit of len.
    if (!number_modes().integer_mode && n->len > p) n->len = p;
    std::int32_t nb = long_blocks_for_digits(n->len);
    if (nb < n->blks) n->blks = nb;
    // r digits of the last block are kept and the rest cleared: len 50 gives nb 7, r 2 and unit
    // 10^6. When blks was already below nb, that block lies outside the value and is left alone.
    int r = n->len % long_block_digits;
    if (r != 0 && nb <= n->blks) {
      std::uint32_t unit = long_pow10_up[long_block_digits - 1 - r];
      b[nb - 1] = b[nb - 1] / unit * unit;
    }
  }
  // Trailing zeros.
  while (n->blks > 1 && b[n->blks - 1] == 0) --n->blks;
  // Dropping trailing zero blocks can leave len past the blocks still in use.
  if (n->len > long_block_digits * n->blks) n->len = long_block_digits * n->blks;
  // Lowers len to the last non-zero digit: two blocks with a last block of 12300000 give len 8 + 3
  // = 11.
  if (b[n->blks - 1] != 0) {
    std::int32_t last = long_block_digits * (n->blks - 1) + last_nonzero_digit(b[n->blks - 1]);
    if (n->len > last) n->len = last;
  }
  n->norm = 1;
}

// With both normalised, a zero shows as block 0 = 0, and for non-zero values a larger exp means a
// larger magnitude. Equal exps compare blocks in order, and after equal common blocks the one with
// more blocks is larger, as trailing zero blocks were dropped. A negative sign flips the
// magnitude's result.
int long_compare(const long_number* a, const long_number* b) {
  if (a->sign < b->sign) return -1;
  if (a->sign > b->sign) return 1;
  bool a_zero = a->blocks[0] == 0;
  bool b_zero = b->blocks[0] == 0;
  if (a_zero && b_zero) return 0;
  // Signs are equal here: zero is above a negative b and below a positive one.
  if (a_zero) return b->sign < 0 ? 1 : -1;
  if (b_zero) return a->sign < 0 ? -1 : 1;
  int magnitude = 0;
  if (a->exp != b->exp) {
    magnitude = a->exp > b->exp ? 1 : -1;
  } else {
    std::int32_t common = a->blks < b->blks ? a->blks : b->blks;
    for (std::int32_t i = 0; i < common && magnitude == 0; ++i) {
      if (a->blocks[i] != b->blocks[i]) magnitude = a->blocks[i] > b->blocks[i] ? 1 : -1;
    }
    if (magnitude == 0 && a->blks != b->blks) magnitude = a->blks > b->blks ? 1 : -1;
  }
  return a->sign < 0 ? -magnitude : magnitude;
}

int long_align_fraction(const long_number* src, long_number* dst) {
  // A zero source leaves dst in the reset state long_reserve gives, unnormalised.
  if (src->blocks[0] == 0 && src->blks <= 1) {
    int r = long_reserve(dst, long_block_digits);
    if (r < 0) return r;
    dst->blocks[0] = 0;  // zero, left unnormalised
    return 0;
  }
  // s counts the zeros between the point and the first digit: 0.00123 is 0.123 x 10^-2, so s = 2
  // and n = 3 + 2 = 5 positions, capped at p + 10.
  std::int64_t s = -static_cast<std::int64_t>(src->exp);
  if (s < 0) s = 0;
  std::int64_t n = src->len + s;
  std::int64_t cap = static_cast<std::int64_t>(long_working_precision()) + 10;
  if (n > cap) n = cap;
  std::int32_t sign = src->sign;
  const std::uint32_t* sb = src->blocks;
  std::int32_t sblks = src->blks;
  int r = long_reserve(dst, n);
  if (r < 0) return r;
  std::int32_t nb = long_blocks_for_digits(n);
  std::memset(dst->blocks, 0, static_cast<std::size_t>(nb) * long_block_bytes);
  // Whole blocks of leading zeros stay as the memset's zero blocks; the remaining shift digits
  // move within blocks.
  std::int64_t first = s / long_block_digits;
  int shift = static_cast<int>(s % long_block_digits);
  if (first < nb) {
    std::uint32_t* d = dst->blocks;
    if (shift == 0) {
      for (std::int64_t i = 0; i < sblks && first + i < nb; ++i) d[first + i] = sb[i];
    } else {
      // Each target block takes the previous source block's low shift digits raised by
      // 10^(8-shift), plus the current block's top 8-shift digits; with shift 2, 12345678 gives
      // 00123456 and carries 78 on as 78000000.
      std::uint32_t div = long_pow10[shift];
      std::uint32_t up = long_pow10[long_block_digits - shift];
      std::uint32_t rem = 0;
      std::int64_t i = 0;
      for (; i < sblks && first + i < nb; ++i) {
        d[first + i] = rem * up + sb[i] / div;
        rem = sb[i] % div;
      }
      // The last remainder fills one further block when n leaves room.
      if (first + i < nb) d[first + i] = rem * up;
    }
    int keep = static_cast<int>(n % long_block_digits);  // digits beyond n are dropped
    if (keep != 0)
      d[nb - 1] = d[nb - 1] / long_pow10_up[long_block_digits - 1 - keep] *
                  long_pow10_up[long_block_digits - 1 - keep];
  }
  dst->len = static_cast<std::int32_t>(n);
  dst->blks = nb;
  // exp 0 puts the first digit position right after the point.
  dst->exp = 0;
  dst->sign = sign;
  dst->norm = 0;
  long_debug_dump("x1", dst, 0);
  return 0;
}

void long_blocks_scale_into(const std::uint32_t* src, std::int32_t count, int shift, std::uint32_t* dst,
                            std::int32_t dst_blocks) {
  // With no digit shift the source is copied one block down and dst[0] takes no carry.
  if (shift == 0) {
    std::int32_t fit = count < dst_blocks - 1 ? count : dst_blocks - 1;
    if (fit > 0) std::memcpy(dst + 1, src, static_cast<std::size_t>(fit) * long_block_bytes);
    dst[0] = 0;
    return;
  }
  const std::uint64_t factor = long_pow10[shift];
  std::uint64_t carry = 0;
  // Runs from the least significant block up: with shift 1, the single block 12345678 gives v =
  // 123456780, so dst[1] = 23456780 and dst[0] = 1.
  for (std::int32_t i = count - 1; i >= 0; --i) {
    std::uint64_t v = src[i] * factor + carry;
    if (i + 1 < dst_blocks) dst[i + 1] = static_cast<std::uint32_t>(v % long_base);
    carry = v / long_base;
  }
  dst[0] = static_cast<std::uint32_t>(carry);
}

void long_fix(long_number* n) {
  // exp < 1 means |n| < 1, so the integer part is zero.
  if (n->exp < 1) {
    long_set_zero(n);
    return;
  }
  // Digits past position exp are fractional: 0.12345 x 10^3 (123.45) has len 5 > 3 and becomes
  // 123. The cut-only mode clears the dropped digits without rounding, and outside integer mode it
  // also cuts to p.
  if (n->len > n->exp) {
    n->len = n->exp;
    n->norm = 0;
    long_normalize(n, -1);
  }
}
