// Exact sums of products of doubles, for geometry that must combine points
// far apart without losing the near one's digits (a line's crossing of the
// z box from ends 2^200 away, the edge of an ellipse 1e17 wide at a view 20
// wide).
//
// A value is held as an expansion: long doubles (x86-64's 80-bit format)
// whose bits do not overlap, smallest first, whose sum is the value exactly.
// The 80-bit exponent reaches 2^16383, so a product of up to four doubles
// neither overflows nor becomes subnormal; each long double holds 64 bits, so
// the product of a double and a long double is exactly two long doubles.
// The algorithms are Knuth's two-sum, Dekker's product with a split at 32
// bits, and Shewchuk's growing and compressing of expansions.
#pragma once
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::max_exponent >= 16384,
              "exact_sum needs the 80-bit extended format");

// An exact sum. Adding to a full sum compresses it first; a sum of products
// of a few doubles never comes near the capacity once compressed (each
// component after compressing holds at least one bit of a span of at most
// about 4,400 bits).
class exact_sum {
 public:
  static constexpr int capacity = 512;

  // Adds v exactly.
  void add(long double v);
  // Adds the product a * b exactly (a and b of at most 64 bits each).
  void add_product(long double a, long double b);
  // Adds factor * (every component of e), exactly.
  void add_scaled(const exact_sum& e, long double factor);
  // Adds the product of two exact sums exactly.
  void add_product(const exact_sum& e, const exact_sum& f);
  // Shortens the list without changing the value.
  void compress();
  // The value rounded near: within a few units of the last of 64 bits.
  long double estimate() const;
  int size() const { return n_; }

 private:
  long double c_[capacity];
  int n_ = 0;
};

// The exact difference a - b of two doubles as an exact sum.
exact_sum exact_difference(double a, double b);
