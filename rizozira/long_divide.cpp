// Long division in base 10^8 (floating and integer mode), MOD, and the
// block-array primitives that the conversions and series routines share.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "rizozira/long_number.h"

// These count, for each division, the guesses that overshot and had to be added back, and the
// extra subtractions that followed a guess that was too low. long_divide sets both to zero before
// each call to long_divide_core. In floating mode it also prints them as a debug line.
std::int32_t long_div_high_guesses = 0;
std::int32_t long_div_low_guesses = 0;

namespace {

constexpr std::int32_t poll_threshold = 1500000;  // block operations between interrupt polls

// Only the leading block is tested, so the answer is right for normalised records. long_divide
// passes its operands on only after long_normalize.
bool is_zero(const long_number* n) { return n->blocks[0] == 0; }

// One DEBUG LONG line.
__attribute__((format(printf, 1, 2))) void debug_line(const char* format, ...) {
  if (!long_debug_dump_on) return;
  char line[96];
  va_list args;
  va_start(args, format);
  // Text longer than 95 characters is cut short so that it fits the 96-byte line.
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  long_host_print(line);
}

// A record with its own 256-byte inline buffer, cleared when it goes out of
// scope so that no heap array leaks on any return path.
struct work_number {
  std::uint32_t buffer[long_slot_inline_blocks];
  long_number n;
  work_number() { long_init(&n, buffer, sizeof buffer); }
  ~work_number() { long_clear(&n); }
  // Copying is deleted because n is set up over this object's own buffer.
  work_number(const work_number&) = delete;
  work_number& operator=(const work_number&) = delete;
};

// -1, 0, 1 comparing count blocks of x and y from the top.
int compare_blocks(const std::uint32_t* x, const std::uint32_t* y, std::int32_t count) {
  // Blocks are stored most significant first, so the first block that differs decides the order.
  // Windows of equal length therefore compare as numbers.
  for (std::int32_t k = 0; k < count; ++k) {
    if (x[k] != y[k]) return x[k] < y[k] ? -1 : 1;
  }
  return 0;
}

bool exponent_in_range(std::int64_t e) { return e <= long_exp_limit && e >= -long_exp_limit; }

// w[0 .. nb-1] += B x guess, dropping the carry out of w[0] (it cancels the
// borrow of the subtraction being taken back).
void add_product(std::uint32_t* w, const std::uint32_t* b, std::int32_t nb, std::uint64_t guess) {
  // There are two separate carries. carry holds the high part of b[k]·guess, and add_carry holds
  // the overflow of adding into w; the loop walks up from block nb-1. Example: w = {0, 99999999},
  // b = {0, 1}, guess = 1 gives w = {1, 0}.
  std::uint64_t carry = 0;
  std::uint32_t add_carry = 0;
  for (std::int32_t k = nb - 1; k >= 0; --k) {
    std::uint64_t v = b[k] * guess + carry;
    carry = v / long_base;
    std::uint64_t s = w[k] + (v - carry * long_base) + add_carry;
    add_carry = s >= long_base;
    w[k] = static_cast<std::uint32_t>(s - (add_carry ? long_base : 0));
  }
}

}  // namespace

int long_divide_prepare(long_number* a, const long_number* b, long_number* scratch) {
  (void)scratch;  // a's array is grown in place by long_extend_blocks
  // A zero divisor is reported before anything is extended.
  if (is_zero(b)) return long_host_report_error(long_errors::err_attempt_to_divide_by_zero_166);
  // k is the number of quotient blocks: the working precision plus 17 digits. For example,
  // precision 100 gives (100 + 17) / 8 = 14 blocks.
  std::int32_t k = (long_working_precision() + 17) / long_block_digits;
  // long_divide_core reads the window a[i .. i+nb-1] for each quotient block i < k, so a must have
  // nb + k - 1 blocks.
  std::int32_t need = b->blks + k - 1;
  if (a->blks < need) {
    int r = long_extend_blocks(a, need);
    if (r < 0) return r;
  }
  return k;
}

int long_divide_prepare_integer(const long_number* a, const long_number* b, long_number* dst,
                                std::int32_t* shift_out) {
  if (is_zero(b)) return long_host_report_error(long_errors::err_attempt_to_divide_by_zero_166);
  // |b| > |a|: the quotient is 0.
  if (is_zero(a)) return 0;
  // The exponents decide first. When they are equal, the shared leading blocks decide, and a tie
  // goes to the record with more blocks as the larger one.
  if (b->exp != a->exp) {
    if (b->exp > a->exp) return 0;
  } else {
    std::int32_t common = a->blks < b->blks ? a->blks : b->blks;
    int c = compare_blocks(a->blocks, b->blocks, common);
    if (c < 0 || (c == 0 && b->blks > a->blks)) return 0;
  }
  // sb and sa are the digits each exponent lacks of a multiple of the block size. For example,
  // exponent 3 gives 5 and exponent 10 gives 6.
  const std::int32_t sb = (long_block_digits - (b->exp % long_block_digits)) % long_block_digits;
  const std::int32_t sa = (long_block_digits - (a->exp % long_block_digits)) % long_block_digits;
  // t is the digit shift that makes dst->exp leave the same remainder mod 8 as b->exp, so the
  // digits of dividend and divisor line up on block boundaries. With b->exp = 3 and a->exp = 10: t
  // = (5 + 8 - 6) % 8 = 7, and dst->exp = 10 + 8 - 7 = 11, which is 3 mod 8.
  const std::int32_t t = (sb + long_block_digits - sa) % long_block_digits;
  // za and zb count the zero blocks implied between the last stored block and the units digit. For
  // example, exponent 20 with one stored block gives ceil(20/8) - 1 = 2.
  std::int32_t za = (a->exp + long_block_digits - 1) / long_block_digits - a->blks;
  std::int32_t zb = (b->exp + long_block_digits - 1) / long_block_digits - b->blks;
  if (za < 0) za = 0;
  if (zb < 0) zb = 0;
  // Only the dividend's surplus of implied zero blocks is written out as real blocks. One further
  // block makes room for the shift by t.
  const std::int32_t e = za > zb ? za - zb : 0;
  const std::int64_t dblocks = static_cast<std::int64_t>(a->blks) + e + 1;

  const std::uint32_t* ab = a->blocks;
  const std::int32_t a_blks = a->blks;
  int r = long_reserve(dst, dblocks * long_block_digits);
  if (r < 0) return r;
  std::uint32_t* d = dst->blocks;
  std::memset(d, 0, static_cast<std::size_t>(dblocks) * long_block_bytes);
  long_blocks_scale_into(ab, a_blks, t, d, static_cast<std::int32_t>(dblocks));
  dst->blks = static_cast<std::int32_t>(dblocks);
  dst->exp = a->exp + long_block_digits - t;
  std::int64_t len = static_cast<std::int64_t>(a->len) + long_block_digits - t + std::int64_t{long_block_digits} * e;
  // len is kept at least as large as the exponent and no larger than the number of digits the
  // blocks can hold.
  if (len < dst->exp) len = dst->exp;
  if (len > long_block_digits * dblocks) len = long_block_digits * dblocks;
  dst->len = static_cast<std::int32_t>(len);
  dst->sign = a->sign;
  dst->norm = 0;

  // n counts the positions at which the divisor's blocks fit in the dividend. It is reduced by zb
  // - za when b has more implied zero blocks, and by one when sa > sb.
  std::int32_t n = dst->blks - b->blks + 1;
  if (zb > za) n -= zb - za;
  if (sa > sb) n -= 1;
  if (shift_out != nullptr) *shift_out = sb;
  return n;
}

int long_divide_core(long_number* A, const long_number* B, long_number* q, std::int32_t qblocks) {
  const std::int32_t nb = B->blks;
  // At least one quotient block is produced. A is extended so that every window A[i .. i+nb-1]
  // exists.
  if (qblocks < 1) qblocks = 1;
  if (A->blks < qblocks + nb - 1) {
    int r = long_extend_blocks(A, qblocks + nb - 1);
    if (r < 0) return r;
  }
  // In integer mode the exponent puts every quotient block before the decimal point. Otherwise it
  // is the difference of the exponents plus one block, because the first quotient block is formed
  // against an implied zero block above A[0].
  const std::int64_t q_exp = number_modes().integer_mode
                                 ? std::int64_t{long_block_digits} * qblocks
                                 : static_cast<std::int64_t>(A->exp) - B->exp + long_block_digits;
  if (!exponent_in_range(q_exp)) return long_host_report_error(long_errors::err_exponent_out_range);
  // Sign 0 marks a non-negative value and -1 a negative one.
  const std::int32_t sign = A->sign == B->sign ? 0 : -1;
  int r = long_reserve(q, static_cast<std::int64_t>(qblocks) * long_block_digits);
  if (r < 0) return r;
  std::uint32_t* qb = q->blocks;
  std::memset(qb, 0, static_cast<std::size_t>(qblocks) * long_block_bytes);
  q->blks = qblocks;
  q->len = long_block_digits * qblocks;
  q->sign = sign;
  q->exp = static_cast<std::int32_t>(q_exp);
  q->norm = 0;

  std::uint32_t* a = A->blocks;
  const std::uint32_t* b = B->blocks;
  const std::uint64_t b0 = b[0];
  // f makes the guess divide by about the first two blocks of B: f / base = 1 - (b[1]/b[0]) /
  // base, which is roughly 1 / (1 + b[1]/(b[0]·base)). With a single block f = base, so the guess
  // is (prev·base + a[i]) / b[0].
  const std::uint64_t f = nb >= 2 ? long_base - b[1] / b[0] : long_base;
  // prev is the block just above the current window. Each guess must clear it as well.
  std::uint64_t prev = 0;
  std::int32_t work = 0;
  for (std::int32_t i = 0; i < qblocks; ++i) {
    bool pending = false;
    bool first_subtraction = true;
    std::uint64_t last_guess = 0;
    for (;;) {
      // The window is at least B whenever prev is nonzero, so the comparison is needed only when
      // the top block is empty.
      if (prev == 0 && compare_blocks(a + i, b, nb) < 0) break;  // window below B: block done
      std::uint64_t guess;
      // After an overshoot, the previous guess is taken out of qb[i] and the next guess is one
      // smaller, so the correction steps down by one each time.
      if (pending) {
        qb[i] -= static_cast<std::uint32_t>(last_guess);
        guess = last_guess - 1;
      } else {
        guess = (prev * f + (a[i] * f) / long_base) / b0;
      }
      // A guess of 0 would subtract nothing and the loop would never end, so it is raised to 1.
      // The check above has already left the loop if the window is below B.
      if (guess == 0) guess = 1;
      qb[i] += static_cast<std::uint32_t>(guess);
      last_guess = guess;
      // Window := window - B x guess in one pass (the window is A[i-1 .. i+nb-1],
      // with an implied 0 above A[0] at i = 0); a negative result means the
      // guess was too high, and B x guess is added back.
      std::uint32_t* w = a + i;
      std::uint64_t carry = 0;
      std::int64_t borrow = 0;
      for (std::int32_t k = nb - 1; k >= 0; --k) {
        std::uint64_t v = b[k] * guess + carry;
        carry = v / long_base;
        std::int64_t d = static_cast<std::int64_t>(w[k]) - static_cast<std::int64_t>(v - carry * long_base) - borrow;
        borrow = d < 0;
        w[k] = static_cast<std::uint32_t>(d + (borrow ? long_base : 0));
      }
      // top is the block above the window after the product's final carry and borrow. At i = 0
      // that block is an implied 0, so any carry out means the guess was too high.
      std::int64_t top = (i > 0 ? static_cast<std::int64_t>(a[i - 1]) : 0) - static_cast<std::int64_t>(carry) - borrow;
      if (top < 0) {
        add_product(w, b, nb, guess);  // take the subtraction back
        ++long_div_high_guesses;
        pending = true;
      } else {
        if (i > 0) a[i - 1] = static_cast<std::uint32_t>(top);
        // A second successful subtraction for the same block means the first guess was too low.
        if (!first_subtraction) ++long_div_low_guesses;
        first_subtraction = false;
        pending = false;
      }
      // The top block that remains feeds the next guess for this same quotient block.
      prev = i > 0 ? a[i - 1] : 0;
    }
    // For block i + 1, the upper block of the next window is a[i].
    prev = a[i];
    // Each quotient block costs about nb block operations. The host is polled every poll_threshold
    // of them, and a negative answer returns with q only partly built.
    work += nb;
    if (work >= poll_threshold) {
      work = 0;
      int interrupted = long_host_poll_interrupt();
      if (interrupted < 0) return interrupted;
    }
  }
  return 0;
}

int long_divide(long_number* a, long_number* b, long_number* q) {
  std::int64_t stamp = 0;
  long_timer_begin(LONG_TIMER_DIV, stamp);
  // Both operands are normalised before either mode's preparation, because that preparation reads
  // their leading blocks.
  long_normalize(a, -1);
  long_normalize(b, -1);
  long_clear(q);
  // scratch's destructor releases D on every return path, including the error returns.
  work_number scratch;
  long_number* D = &scratch.n;
  if (number_modes().integer_mode) {
    long_fix(a);
    long_fix(b);
    long_debug_dump("ddi", a, 0);
    long_debug_dump("dsi", b, 0);
    std::int32_t shift = 0;
    // n is the number of quotient blocks: 0 when |a| < |b|, negative on error.
    int n = long_divide_prepare_integer(a, b, D, &shift);
    if (n < 0) return n;
    if (n > 0) {
      long_clear(a);
      long_debug_dump("ndd", D, 0);
      debug_line("quotient blocks = %d, shift digits = %d\n", n, shift);
      long_div_high_guesses = 0;
      long_div_low_guesses = 0;
      // long_divide_core divides D in place, so afterwards D holds the remainder, which is moved
      // into long_remainder.
      int r = long_divide_core(D, b, q, n);
      long_clear(b);
      if (r < 0) {
        long_clear(q);
        return r;
      }
      long_debug_dump("qu", q, 0);
      long_normalize(q, -1);
      long_debug_dump("remdr", D, 0);
      long_normalize(D, -1);
      long_debug_dump("qun", q, 0);
      long_move(D, long_remainder);
    } else {
      // With a zero quotient, the whole dividend is the remainder.
      long_set_zero(q);
      int r = long_copy(a, long_remainder);
      long_clear(a);
      long_clear(b);
      if (r < 0) return r;
    }
    long_debug_dump("rem", long_remainder, 0);
  } else {
    int n = long_divide_prepare(a, b, D);
    if (n < 0) return n;
    // The quotient's exponent is checked before dividing, so a result out of range is refused
    // without doing the work.
    if (!exponent_in_range(static_cast<std::int64_t>(a->exp) - b->exp)) {
      long_clear(a);
      return long_host_report_error(long_errors::err_exponent_out_range);
    }
    long_div_high_guesses = 0;
    long_div_low_guesses = 0;
    long_debug_dump("op1", a, 0);
    long_debug_dump("op2", b, 0);
    debug_line("quotient length = %d\n", n);
    int r = long_divide_core(a, b, q, n);
    // In floating mode a is consumed but b is not cleared. long_mod relies on this when it
    // multiplies by b afterwards.
    long_clear(a);
    long_clear(D);
    if (r < 0) {
      long_clear(q);
      return r;
    }
    debug_line("High guesses = %d, low guesses = %d\n", long_div_high_guesses, long_div_low_guesses);
    long_normalize(q, 1);
  }
  long_timer_end(LONG_TIMER_DIV, stamp);
  return 0;
}

int long_mod(const long_number* a, long_number* b) {
  long_number* t = long_temp_alloc();
  if (t == nullptr) return -1;
  int r = long_copy(a, t);
  if (r < 0) return r;
  // Rounding is switched off only around the division, and it is restored before the error check.
  std::int32_t saved_round = long_round_mode;
  long_round_mode = 0;
  std::int64_t stamp = 0;
  long_timer_begin(LONG_TIMER_MOD, stamp);
  r = long_divide(t, b, long_accumulator);
  long_round_mode = saved_round;
  if (r < 0) return r;
  // In integer mode long_divide has already produced the remainder. In floating mode the remainder
  // is rebuilt from the untouched a as a minus the adjusted quotient times b.
  if (number_modes().integer_mode) {
    long_move(long_remainder, long_accumulator);
  } else {
    long_fix(long_accumulator);
    r = long_multiply(long_accumulator, b, long_remainder);
    if (r < 0) return r;
    long_normalize(long_remainder, -1);
    r = long_subtract(a, long_remainder, long_accumulator);
    if (r < 0) return r;
    long_normalize(long_accumulator, -1);
  }
  long_timer_end(LONG_TIMER_MOD, stamp);
  return 0;
}

std::uint32_t long_blocks_div_small_tracked(std::uint32_t* blocks, std::uint32_t d, std::int32_t n,
                                            std::int32_t& start) {
  // start marks the first nonzero block found by an earlier call. Leading zero blocks are skipped
  // before dividing, so start can end up one block early when the division zeroes that block.
  // Example: {1, 0} / 2 gives {0, 50000000} with remainder 0 and start still 0.
  std::int32_t first = start < 0 ? 0 : start;
  while (first < n && blocks[first] == 0) ++first;
  start = first;
  if (d == 0) return 0;  // no division by zero: leave the blocks as they are
  std::uint64_t rem = 0;
  for (std::int32_t i = first; i < n; ++i) {
    std::uint64_t v = rem * long_base + blocks[i];
    blocks[i] = static_cast<std::uint32_t>(v / d);
    rem = v % d;
  }
  return static_cast<std::uint32_t>(rem);
}

namespace {

// Multiplies blocks n-1 down to start by m; returns the carry out of `start`.
std::uint64_t mul_small_from(std::uint32_t* blocks, std::uint32_t m, std::int32_t n, std::int32_t& start) {
  // start moves up one block so that a carry can land above the old leading block. It moves back
  // if that block stays zero. Example: {0, 60000000} × 2 from start 1 gives {1, 20000000} with
  // start 0.
  if (start > 0) --start;
  if (start < 0) start = 0;
  std::uint64_t carry = 0;
  for (std::int32_t i = n - 1; i >= start; --i) {
    std::uint64_t v = static_cast<std::uint64_t>(blocks[i]) * m + carry;
    carry = v / long_base;
    blocks[i] = static_cast<std::uint32_t>(v - carry * long_base);
  }
  if (start < n && blocks[start] == 0) ++start;
  return carry;
}

}  // namespace

void long_blocks_mul_small_tracked(std::uint32_t* blocks, std::uint32_t m, std::int32_t n,
                                   std::int32_t& start) {
  mul_small_from(blocks, m, n, start);
}

int long_blocks_mul_small_checked(std::uint32_t* blocks, std::uint32_t m, std::int32_t n,
                                  std::int32_t& start) {
  // The result is -1 when a carry comes out of the highest block processed, meaning the product
  // did not fit.
  return mul_small_from(blocks, m, n, start) != 0 ? -1 : 0;
}

// The final borrow is dropped. The result is a - b only when a ≥ b; otherwise it is that
// difference plus base^n.
void long_blocks_sub(std::uint32_t* a, const std::uint32_t* b, std::int32_t n) {
  std::uint32_t borrow = 0;
  for (std::int32_t i = n - 1; i >= 0; --i) {
    std::int64_t v = static_cast<std::int64_t>(a[i]) - b[i] - borrow;
    if (v < 0) {
      a[i] = static_cast<std::uint32_t>(v + long_base);
      borrow = 1;
    } else {
      a[i] = static_cast<std::uint32_t>(v);
      borrow = 0;
    }
  }
}
