// Exact expansions of long doubles (see exact_sum.h).
#include "graph/exact_sum.h"

namespace {

// s + err == a + b exactly, s the rounded sum (Knuth).
void two_sum(long double a, long double b, long double& s, long double& err) {
  s = a + b;
  const long double bv = s - a;
  const long double av = s - bv;
  err = (a - av) + (b - bv);
}

// s + err == a + b exactly when |a| >= |b| or a is 0.
void fast_two_sum(long double a, long double b, long double& s, long double& err) {
  s = a + b;
  err = b - (s - a);
}

// hi + lo == a, each half of at most 32 bits (Dekker's split).
void split(long double a, long double& hi, long double& lo) {
  constexpr long double splitter = 4294967297.0L;  // 2^32 + 1
  const long double c = splitter * a;
  hi = c - (c - a);
  lo = a - hi;
}

// p + err == a * b exactly (Dekker).
void two_product(long double a, long double b, long double& p, long double& err) {
  p = a * b;
  long double ah, al, bh, bl;
  split(a, ah, al);
  split(b, bh, bl);
  err = al * bl - (((p - ah * bh) - al * bh) - ah * bl);
}

}  // namespace

void exact_sum::add(long double v) {
  if (n_ >= capacity) compress();
  if (n_ >= capacity) {  // never for sums of products of doubles; the smallest part goes rather than the bounds
    for (int i = 1; i < n_; ++i) c_[i - 1] = c_[i];
    --n_;
  }
  // Shewchuk's growing with zeros dropped: the output stays nonoverlapping
  // and smallest first, and never longer than the input plus one.
  long double q = v;
  int kept = 0;
  for (int i = 0; i < n_; ++i) {
    long double h;
    two_sum(q, c_[i], q, h);
    if (h != 0) c_[kept++] = h;
  }
  if (q != 0) c_[kept++] = q;
  n_ = kept;
}

void exact_sum::add_product(long double a, long double b) {
  long double p, err;
  two_product(a, b, p, err);
  add(err);
  add(p);
}

void exact_sum::add_scaled(const exact_sum& e, long double factor) {
  for (int i = 0; i < e.n_; ++i) add_product(e.c_[i], factor);
}

void exact_sum::add_product(const exact_sum& e, const exact_sum& f) {
  for (int i = 0; i < f.n_; ++i) add_scaled(e, f.c_[i]);
}

void exact_sum::compress() {
  if (n_ < 2) return;
  // Shewchuk's compression: from the largest down, then back up.
  long double g[capacity];
  int bottom = n_ - 1;
  long double q = c_[n_ - 1];
  for (int i = n_ - 2; i >= 0; --i) {
    long double sum, small;
    fast_two_sum(q, c_[i], sum, small);
    if (small != 0) {
      g[bottom--] = sum;
      q = small;
    } else {
      q = sum;
    }
  }
  g[bottom] = q;
  int top = 0;
  for (int i = bottom + 1; i < n_; ++i) {
    long double sum, small;
    fast_two_sum(g[i], q, sum, small);
    q = sum;
    if (small != 0) c_[top++] = small;
  }
  c_[top++] = q;
  n_ = top;
}

long double exact_sum::estimate() const {
  long double s = 0;
  for (int i = 0; i < n_; ++i) s += c_[i];
  return s;
}

exact_sum exact_difference(double a, double b) {
  exact_sum d;
  long double s, err;
  two_sum(a, -static_cast<long double>(b), s, err);
  d.add(err);
  d.add(s);
  return d;
}
