// e^x and 10^x: the characteristic in base 10 goes into the exponent, up to
// two halvings, then digit ranges of the fraction whose exponentials are
// Taylor series of falling cost. Also ROOT and the power operator on longs.
#include <algorithm>
#include <cstdint>

#include "rizozira/long_functions.h"

namespace {

constexpr int series_poll_terms = 20;  // terms between two interrupt polls
// These are the default digit positions where the fraction is cut into series pieces. The tuning
// values expcrossover1..4 replace them.
constexpr std::int32_t exp_default_boundaries[4] = {8, 48, 304, 2000};

// Blocks of the fixed-point work form for the precision P: P + 18 digits.
std::int32_t work_blocks(std::int32_t P) { return (P + 18 + long_block_digits - 1) / long_block_digits; }

// 1 as a normalised record.
int set_one(long_number* r) {
  // One block of room is reserved before long_from_int writes the value.
  int rc = long_reserve(r, long_block_digits);
  if (rc < 0) return rc;
  return long_from_int(r, 1);
}

}  // namespace

void long_force_boundaries(std::int32_t* b, int count) {
  // The last whole block an int32 can name. A boundary forced past it stays
  // there: no precision reaches it, and the pieces stop at the first
  // boundary beyond the digits, so the ones after it are never used.
  constexpr std::int32_t highest = INT32_MAX - INT32_MAX % long_block_digits;
  for (int i = 1; i < count; ++i) {
    // Each boundary is rounded down to whole blocks, kept at least one block, and kept above its
    // predecessor. With P = 100 the last entry, 118, becomes 112, then 2008 because it must pass
    // 2000.
    std::int32_t v = b[i] - b[i] % long_block_digits;  // whole blocks
    if (v < long_block_digits) v = long_block_digits;
    if (v <= b[i - 1]) v = b[i - 1] < highest ? b[i - 1] + long_block_digits : highest;
    b[i] = v;
  }
}

void long_exp_boundaries(std::int32_t P, std::int32_t b[6]) {
  static const char* const names[4] = {"expcrossover1", "expcrossover2", "expcrossover3",
                                        "expcrossover4"};
  b[0] = 0;
  for (int i = 0; i < 4; ++i) b[i + 1] = long_tuning_int(names[i], exp_default_boundaries[i]);
  // The last boundary is the end of the work digits, P + 18.
  b[5] = P + 18;
  long_force_boundaries(b, 6);
}

int long_exp_series(const long_fixed& f, long_fixed& sum, std::int32_t first, std::int32_t count,
                    std::int32_t negative) {
  // In the fixed layout, block 0 is the integer part and block k + 1 holds fraction block k. So
  // piece holds only fraction blocks first .. first+count-1 of f.
  const std::int32_t n_blocks = static_cast<std::int32_t>(sum.size());
  long_fixed piece(static_cast<std::size_t>(n_blocks), 0);
  for (std::int32_t k = first; k < first + count; ++k) {
    if (k + 1 < n_blocks) piece[static_cast<std::size_t>(k + 1)] = f[static_cast<std::size_t>(k)];
  }
  long_fixed term = piece;
  long_fixed product(static_cast<std::size_t>(n_blocks), 0);
  std::fill(sum.begin(), sum.end(), 0);
  // The first two terms, 1 and ±piece, are set directly, so the loop starts at n = 2.
  sum[0] = 1;
  if (negative) {
    long_blocks_sub_from(sum.data(), term.data(), 0, n_blocks);
  } else {
    long_blocks_add_from(sum.data(), term.data(), 0, n_blocks);
  }
  long_debug_dump_fixed("trm", term, negative ? -1 : 0);
  long_debug_dump_fixed("sum", sum);
  for (std::uint32_t n = 2;; ++n) {
    long_debug_line("n = %d\n", static_cast<int>(n));
    // Multiplying by piece and then dividing by n turns term from piece^(n-1)/(n-1)! into
    // piece^n/n!.
    if (int mrc = long_fixed_multiply(term, piece, first + 1, product); mrc < 0) return mrc;
    term.swap(product);
    long_debug_dump_fixed("prd", term);
    std::int32_t start = 0;
    long_fixed_div_small_tracked(term.data(), n, n_blocks, start);
    // start is the first nonzero block of the divided term. When it reaches n_blocks, every block
    // is zero and the series has converged. A piece that begins at fraction block first is below
    // 10^(-8·first), so later pieces get there in fewer terms.
    if (start >= n_blocks) break;  // the term has become zero
    long_debug_dump_fixed("pr2", term);
    // For a negative x the odd powers are subtracted, which gives e^-piece.
    if (negative && (n & 1)) {
      long_blocks_sub_from(sum.data(), term.data(), start, n_blocks);
    } else {
      long_blocks_add_from(sum.data(), term.data(), start, n_blocks);
    }
    long_debug_dump_fixed("sum", sum);
    if (n % series_poll_terms == 0) {
      int rc = long_host_poll_interrupt();
      if (rc < 0) return rc;
    }
  }
  return 0;
}

int long_exp_staged(const long_number* x, long_number* result) {
  const std::int32_t P = long_precision;
  // Below 10^-(P+10), e^x equals 1 to the working precision.
  if (long_is_zero(x) || x->exp < -(P + 10)) return set_one(result);
  // This rejects |x| above 3.5. An exponent of 2 or more means at least two integer digits, and
  // exponent 1 with leading block 35000000 is 3.5.
  if (x->exp >= 2 || (x->exp == 1 && x->blocks[0] > 35000000))
    return long_host_report_error(long_errors::err_rizozira_e_x_x_3);
  const std::int32_t n_blocks = work_blocks(P);
  long_fixed y;
  long_fixed_from_record(x, y, n_blocks);
  int halvings = 0;
  // Two halvings always suffice: 3.5 / 2 / 2 = 0.875. Each halving is undone by a squaring at the
  // end.
  while (y[0] >= 1 && halvings < 2) {  // bring |y| below 1
    long_blocks_div_small(y.data(), 2, n_blocks);
    ++halvings;
  }
  // The fraction: f[k] is fixed block k + 1; trailing zero blocks dropped.
  long_fixed f(y.begin() + 1, y.end());
  std::int32_t f_blocks = static_cast<std::int32_t>(f.size());
  while (f_blocks > 0 && f[static_cast<std::size_t>(f_blocks - 1)] == 0) --f_blocks;
  const std::int32_t f_len = f_blocks * long_block_digits;
  std::int32_t b[6];
  long_exp_boundaries(P, b);
  long_fixed acc(static_cast<std::size_t>(n_blocks), 0);
  acc[0] = 1;  // e^0 when the fraction is empty
  long_fixed sum(static_cast<std::size_t>(n_blocks), 0);
  long_fixed product(static_cast<std::size_t>(n_blocks), 0);
  // e^f is the product of e^piece over consecutive pieces between boundaries. The first series
  // result becomes acc directly, and later ones multiply into it.
  for (int i = 0; i < 5; ++i) {
    const std::int32_t first = b[i] / long_block_digits;
    if (first >= f_blocks) break;
    // A piece runs to the next boundary. Once that boundary reaches the fraction's length, the
    // piece takes all the remaining blocks, so nothing is left out.
    const std::int32_t count = b[i + 1] >= f_len ? f_blocks - first : (b[i + 1] - b[i]) / long_block_digits;
    int rc = long_exp_series(f, sum, first, count, x->sign != 0);
    if (rc < 0) return rc;
    if (i == 0) {
      acc.swap(sum);
    } else {
      if (int mrc = long_fixed_multiply(acc, sum, 0, product); mrc < 0) return mrc;
      acc.swap(product);
    }
    if (first + count >= f_blocks) break;
  }
  for (int i = 0; i < halvings; ++i) {  // undo the halvings
    if (int mrc = long_fixed_multiply(acc, acc, 0, product); mrc < 0) return mrc;
    acc.swap(product);
  }
  return long_fixed_to_record(acc, 0, result);
}

int long_exp_core(std::int32_t p, long_number* x, long_number* result, int base10) {
  // Sixteen more digits are used here, and the long_precision_saver in long_exp restores the
  // precision afterwards.
  long_precision = p + 16;
  const std::int32_t P = long_precision;
  // e^x with |x| below 2.3025850, just under ln 10, goes straight to the staged series, which
  // accepts values up to 3.5.
  if (!base10 && (x->exp < 1 || (x->exp == 1 && x->blocks[0] < 23025850))) {
    int rc = long_exp_staged(x, result);
    if (rc < 0) return rc;
    result->norm = 0;
    return 0;
  }
  // An integer k that fits in a single block, with |k| ≤ 1000000, gives an exact power of ten.
  if (base10 && x->blks == 1 && (x->exp >= x->len || long_is_zero(x)) &&
      (x->exp < 7 || (x->exp == 7 && x->blocks[0] <= 10000000))) {
    // 10^k for an integer k: exact, no series.
    std::int32_t k = 0;
    if (!long_is_zero(x)) {
      // k is the leading exp digits of the block. For example, x = 25 is block 25000000 with exp
      // 2, so k = 25000000 / 10^6 = 25.
      k = static_cast<std::int32_t>(x->blocks[0] / long_pow10[long_block_digits - x->exp]);
      if (x->sign) k = -k;
    }
    int rc = long_reserve(result, long_block_digits);
    if (rc < 0) return rc;
    // A mantissa of 0.1 with exponent k + 1 is exactly 10^k, for example 0.1 × 10^26 = 10^25.
    result->blocks[0] = 10000000;
    result->exp = k + 1;
    result->len = 1;
    result->blks = 1;
    result->sign = 0;
    result->norm = 1;
    return 0;
  }
  // 10^x is refused beyond |x| = 1000000 and e^x beyond |x| = 2302585. Both limits have about the
  // same magnitude, since 2302585 ≈ 10^6 · ln 10.
  if (base10 && (x->exp > 7 || (x->exp == 7 && x->blocks[0] > 10000000)))
    return long_host_report_error(long_errors::err_rizozira_10_x_x_too);
  if (!base10 && (x->exp > 7 || (x->exp == 7 && x->blocks[0] > 23025850)))
    return long_host_report_error(long_errors::err_rizozira_e_x_x_too);
  long_work_record ln10, y;
  // 10^x = e^(x·ln10) and e^x = 10^(x/ln10), so both paths reduce the input to y, a power of ten.
  int rc = long_ln10(&ln10.n, P);
  if (rc < 0) return rc;
  if (base10) {
    rc = long_copy(x, &y.n);
    if (rc < 0) return rc;
    long_debug_dump("clg", &y.n, 0);
  } else {
    // The division works on copies because long_divide clears its dividend and normalises its
    // divisor. ln10 is used again below.
    long_work_record dividend, divisor;
    rc = long_copy(x, &dividend.n);
    if (rc < 0) return rc;
    rc = long_copy(&ln10.n, &divisor.n);
    if (rc < 0) return rc;
    rc = long_divide(&dividend.n, &divisor.n, &y.n);
    if (rc < 0) return rc;
    long_debug_dump("cln", &y.n, 0);
  }
  long_normalize(&y.n, 1);
  // Characteristic: the integer digits of y (at most 7, all in block 0).
  std::int32_t c = 0;
  // This splits y into an integer part c and a fraction. y = 123.45 has block 12345000, exp 3 and
  // unit 10^5, so c = 123 and the block keeps 45000, which normalises to 0.45. The fraction keeps
  // y's sign, so -123.45 gives c = -123 and -0.45.
  if (!long_is_zero(&y.n) && y.n.exp > 0) {
    const std::uint32_t unit = long_pow10[long_block_digits - y.n.exp];
    c = static_cast<std::int32_t>(y.n.blocks[0] / unit);
    y.n.blocks[0] %= unit;
    y.n.norm = 0;
    const std::int32_t sign = y.n.sign;
    long_normalize(&y.n, 0);
    if (!long_is_zero(&y.n)) y.n.sign = sign;
    if (sign) c = -c;
  }
  long_debug_line("Characteristic = %d\n", c);
  long_debug_dump("man", &y.n, 0);
  long_work_record z;
  // z is the fraction times ln10. Since |fraction| < 1, |z| < 2.303, which is inside the staged
  // range.
  rc = long_multiply(&y.n, &ln10.n, &z.n);
  if (rc < 0) return rc;
  long_debug_dump("nlg", &z.n, 0);
  long_normalize(&z.n, 1);
  long_debug_dump("nln", &z.n, 0);
  rc = long_exp_staged(&z.n, result);
  if (rc < 0) return rc;
  // Adding c to the decimal exponent multiplies the result by 10^c.
  result->exp += c;
  result->norm = 0;
  return 0;
}

int long_exp(const long_number* x, long_number* result, int base10) {
  std::int64_t stamp = 0;
  long_timer_begin(LONG_TIMER_EXP, stamp);
  long_precision_saver saver;
  const std::int32_t p = long_precision;
  long_work_record rounded;
  // The work is done on a copy rounded to p + 8 digits, so x is left unchanged.
  int rc = long_round_copy(x, &rounded.n, p + 8);
  if (rc < 0) return rc;
  rc = long_exp_core(p, &rounded.n, result, base10);
  if (rc < 0) return rc;
  long_timer_end(LONG_TIMER_EXP, stamp);
  return 0;
}

// ---------------------------------------------------------------- entry points

int long_func_exp(long_number* x, int base10) {
  if (number_modes().integer_mode) return long_host_report_error(long_errors::err_rizozira_operation_only_valid_in_162);
  long_normalize(x, 1);
  int rc = long_exp(x, long_accumulator, base10);
  if (rc < 0) return rc;
  long_round_result(long_accumulator);
  return long_result;
}

int long_power(long_number* base, long_number* exponent, long_number* result) {
  if (number_modes().integer_mode) return long_host_report_error(long_errors::err_rizozira_operation_only_valid_in_162);
  long_normalize(base, 1);
  long_normalize(exponent, 1);
  if (long_is_zero(base)) {  // 0^0 = 1, 0 to any other power 0
    int rc = long_is_zero(exponent) ? set_one(result) : (long_set_zero(result), 0);
    return rc < 0 ? rc : 0;
  }
  std::int32_t negative = 0;
  // A negative base needs an integral exponent. The result is negative only for an odd exponent.
  // base's sign is cleared so the logarithm sees |base|, and the caller's base is left positive.
  if (base->sign) {
    // An exponent is integral when it is zero, or when it has at least one integer digit and no
    // digits past the units position.
    const bool integral = long_is_zero(exponent) || (exponent->exp >= 1 && exponent->len <= exponent->exp);
    if (!integral) return long_host_report_error(long_errors::err_power_or_root_error_result);
    negative = long_is_zero(exponent) ? 0 : long_is_odd(exponent);
    base->sign = 0;
  }
  int rc;
  {
    // base^exponent is computed as e^(exponent·ln base) with 16 more digits. The saver restores
    // the precision when the block ends.
    long_precision_saver saver;
    long_precision += 16;
    long_work_record ln, product;
    rc = long_log(base, &ln.n, 0);
    if (rc < 0) return rc;
    long_normalize(&ln.n, 1);
    rc = long_multiply(&ln.n, exponent, &product.n);
    if (rc < 0) return rc;
    long_normalize(&product.n, 1);
    rc = long_exp(&product.n, result, 0);
    if (rc < 0) return rc;
  }
  // The sign from the negative-base case is applied to |base|^exponent.
  result->sign = negative ? -1 : 0;
  result->norm = 0;
  long_normalize(result, 1);
  return 0;
}

int long_func_root(long_number* x, long_number* n) {
  if (number_modes().integer_mode) return long_host_report_error(long_errors::err_rizozira_operation_only_valid_in_162);
  std::int64_t stamp = 0;
  long_timer_begin(LONG_TIMER_ROOT, stamp);
  long_normalize(x, 1);
  long_normalize(n, 1);
  if (long_is_zero(x)) {
    // As in long_power, x = 0 gives 1 when n is 0 and 0 otherwise.
    int rc = long_is_zero(n) ? set_one(long_accumulator) : (long_set_zero(long_accumulator), 0);
    return rc < 0 ? rc : long_result;
  }
  if (long_is_zero(n)) return long_host_report_error(long_errors::err_power_or_root_error_result);
  std::int32_t negative = 0;
  if (x->sign) {
    // A negative x needs an odd integral n. The root of |x| is taken and made negative at the end.
    const bool integral = n->exp >= 1 && n->len <= n->exp;
    if (!integral || !long_is_odd(n)) return long_host_report_error(long_errors::err_power_or_root_error_result);
    negative = 1;
    x->sign = 0;
  }
  {
    long_precision_saver saver;
    long_precision += 16;
    // x^(1/n) is computed as e^(ln x / n). The quotient is written into x, so the caller's x is
    // overwritten.
    int rc = long_log(x, long_accumulator, 0);
    if (rc < 0) return rc;
    long_normalize(long_accumulator, 1);
    long_work_record divisor;
    rc = long_copy(n, &divisor.n);
    if (rc < 0) return rc;
    // The accumulator is the dividend that long_divide clears. It is then reused to receive the
    // exponential.
    rc = long_divide(long_accumulator, &divisor.n, x);
    if (rc < 0) return rc;
    long_normalize(x, 1);
    rc = long_exp(x, long_accumulator, 0);
    if (rc < 0) return rc;
  }
  long_accumulator->norm = 0;
  long_normalize(long_accumulator, 1);
  // A zero result stays unsigned.
  if (negative && !long_is_zero(long_accumulator)) long_accumulator->sign = -1;
  long_timer_end(LONG_TIMER_ROOT, stamp);
  return long_result;
}
