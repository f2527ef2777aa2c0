// Ellipses far larger than the z box, drawn from the view (see
// shape_ellipse_huge.h).
//
// Work is in local coordinates l (offsets from the box's centre m) and in
// the unit frame of the ellipse, where it is the unit circle: the point m + l
// maps to W + L(l), W the image of m and L linear. A point is inside when
// |W + L|^2 < 1, that is f(l) = |L|^2 + 2 W.L - g < 0 with g = 1 - |W|^2.
// g is the one quantity that cancels (W is near the circle when the curve
// passes the view): it is summed exactly from the doubles given. The rest
// is of the size of the box and loses nothing a pixel shows.
#include "graph/shape_ellipse_huge.h"

#include <algorithm>
#include <cmath>

#include "graph/clip.h"
#include "graph/curves.h"
#include "graph/exact_sum.h"

namespace {

using real = long double;

struct vec {
  real x = 0, y = 0;
};

constexpr real pi_l = 3.141592653589793238462643383279502884L;

// The ellipse seen from the box's centre.
struct local_ellipse {
  real a, b, s, c;  // radii and the turn's sine and cosine
  vec w;            // W: the box's centre in the unit frame
  real g;           // 1 - |W|^2, exactly summed then rounded

  // L(l): a local offset in the unit frame.
  vec unit(vec l) const { return {(c * l.x + s * l.y) / a, (-s * l.x + c * l.y) / b}; }
  // M(p): a unit-frame offset back to a local one.
  vec local(vec p) const { return {c * a * p.x - s * b * p.y, s * a * p.x + c * b * p.y}; }
  // f(l): below 0 inside the ellipse.
  real inside_value(vec l) const {
    const vec u = unit(l);
    return u.x * u.x + u.y * u.y + 2 * (w.x * u.x + w.y * u.y) - g;
  }
};

local_ellipse make_local(double cx, double cy, double a, double b, double s, double c, double mx, double my) {
  local_ellipse e{a, b, s, c, {}, 0};
  // u0 and v0: the centre's offset from the ellipse's centre, unturned.
  const exact_sum dx = exact_difference(mx, cx), dy = exact_difference(my, cy);
  exact_sum u0, v0;
  u0.add_scaled(dx, c);
  u0.add_scaled(dy, s);
  v0.add_scaled(dx, -static_cast<real>(s));
  v0.add_scaled(dy, c);
  u0.compress();
  v0.compress();
  // The turn is taken as the rotation it stands for: (s, c) divided by n, the
  // root of s^2 + c^2, which is 1 only to rounding (a circle 1e17 wide
  // turned by 0.2 would otherwise grow by tens of units).
  // a^2 b^2 n^2 - (b u0)^2 - (a v0)^2 = a^2 b^2 n^2 g.
  exact_sum bu, minus_bu, av, minus_av, ab, ab2, n2, scaled_g;
  bu.add_scaled(u0, b);
  minus_bu.add_scaled(u0, -static_cast<real>(b));
  av.add_scaled(v0, a);
  minus_av.add_scaled(v0, -static_cast<real>(a));
  ab.add_product(static_cast<real>(a), static_cast<real>(b));
  ab2.add_product(ab, ab);
  n2.add_product(static_cast<real>(s), static_cast<real>(s));
  n2.add_product(static_cast<real>(c), static_cast<real>(c));
  scaled_g.add_product(ab2, n2);
  scaled_g.add_product(bu, minus_bu);
  scaled_g.add_product(av, minus_av);
  const real n = std::sqrt(n2.estimate());
  e.g = scaled_g.estimate() / (static_cast<real>(a) * a * b * b * n2.estimate());
  e.w = {u0.estimate() / (a * n), v0.estimate() / (b * n)};
  e.s = s / n;
  e.c = c / n;
  return e;
}

// A crossing of the box's edge: the side (0 bottom, 1 right, 2 top, 3 left,
// walked counter-clockwise), how far along it (0 to 1), the point, and
// whether the walk enters the ellipse there.
struct crossing {
  int side;
  real along;
  graph_point at;
  bool entry;
};

struct figure {
  double cx, cy, a, b, s, c;
  local_ellipse at(graph_point p) const { return make_local(cx, cy, a, b, s, c, p.x, p.y); }
};

vec offset(graph_point from, graph_point to) {
  return {static_cast<real>(to.x) - from.x, static_cast<real>(to.y) - from.y};
}

// The counter-clockwise Bezier pieces of the ellipse from x to y (both on
// it, and the arc between them in the box), appended to steps. Returns the
// count.
int arc_pieces(const figure& fig, graph_point x, graph_point y, ellipse_outline_step* steps, int room) {
  if (room < 1) return 0;
  const local_ellipse e = fig.at(x);  // seen from x, where x's own W is the point on the circle
  const vec ld = e.unit(offset(x, y));
  const real cross = e.w.x * ld.y - e.w.y * ld.x;
  const real dot = (1 - e.g) + e.w.x * ld.x + e.w.y * ld.y;
  // The arc lies in the box, so it is far less than half a turn; a turn of
  // 0 or less is rounding of two crossings at one point: a line joins them.
  const real sweep = std::atan2(cross, dot);
  if (!(sweep > 0)) {
    steps[0] = {0, {y, {}, {}}};
    return 1;
  }
  // The unit direction of x and its quarter turn counter-clockwise.
  vec d = e.w;
  const real length = std::sqrt(d.x * d.x + d.y * d.y);
  if (length > 0) d = {d.x / length, d.y / length};
  const vec q{-d.y, d.x};
  // The point of the unit-frame offset (cos - 1, sin) in the basis d, q.
  auto at = [&](real cos_less_one, real sin) {
    const vec l = e.local({cos_less_one * d.x + sin * q.x, cos_less_one * d.y + sin * q.y});
    return graph_point{static_cast<double>(x.x + l.x), static_cast<double>(x.y + l.y)};
  };
  const int pieces = std::clamp(static_cast<int>(std::ceil(sweep / (pi_l / 4))), 1, 8);
  const int count = std::min(pieces, room);
  for (int i = 0; i < count; ++i) {
    const real t0 = sweep * i / pieces, t1 = sweep * (i + 1) / pieces;
    const real k = 4 * std::tan((t1 - t0) / 4) / 3;
    const real s0 = std::sin(t0), s1 = std::sin(t1);
    const real c0 = -2 * std::sin(t0 / 2) * std::sin(t0 / 2), c1 = -2 * std::sin(t1 / 2) * std::sin(t1 / 2);
    ellipse_outline_step& st = steps[i];
    st.bezier = 1;
    st.cut = -1;
    st.p[0] = at(c0 - k * s0, s0 + k * (c0 + 1));
    st.p[1] = at(c1 + k * s1, s1 - k * (c1 + 1));
    st.p[2] = i + 1 == pieces ? y : at(c1, s1);
  }
  return count;
}

// The point of side k at t along it (0 to 1), rounded once; a coordinate
// the side keeps is kept exactly.
graph_point side_point(const graph_point* corner, int m, int k, real t) {
  const graph_point p0 = corner[k], p1 = corner[(k + 1) % m];
  return {static_cast<double>(p0.x + t * (static_cast<real>(p1.x) - p0.x)),
          static_cast<double>(p0.y + t * (static_cast<real>(p1.y) - p0.y))};
}

// The sign of the side of v from the line p to q (above 0: left), exactly.
int side_of(graph_point p, graph_point q, graph_point v) {
  exact_sum value;  // (q - p) x (v - p)
  value.add_product(exact_difference(q.x, p.x), exact_difference(v.y, p.y));
  value.add_product(exact_difference(q.y, p.y), exact_difference(p.x, v.x));
  const long double e = value.estimate();
  return e > 0 ? 1 : e < 0 ? -1 : 0;
}

// A convex polygon, counter-clockwise: the box, cut. cut[k]: the cut whose
// line side k (from v[k] to v[k + 1]) runs along, -1 for the box's edge.
struct region {
  graph_point v[8];
  int cut[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  int n = 0;
};

// Keeps the part of r on the left of the cut (Sutherland and Hodgman, with
// exact sides). A box side meets the cut's line where the exact line says;
// a side made by the other cut meets it at the point the two cuts share.
void cut_region(region& r, const ellipse_cut& cut, int index, graph_point shared) {
  region out;
  for (int i = 0; i < r.n; ++i) {
    const graph_point p = r.v[i], q = r.v[(i + 1) % r.n];
    const bool in_p = side_of(cut.from, cut.to, p) >= 0, in_q = side_of(cut.from, cut.to, q) >= 0;
    if (in_p && out.n < 8) {
      out.cut[out.n] = r.cut[i];
      out.v[out.n++] = p;
    }
    if (in_p == in_q || out.n >= 8) continue;
    // Leaving, the region goes on along the cut; entering, along the side.
    out.cut[out.n] = in_p ? index : r.cut[i];
    graph_point x = shared;
    if (p.x == q.x && cut.from.x != cut.to.x) {
      x = {p.x, line_x_at(cut.from.y, cut.from.x, cut.to.y, cut.to.x, p.x)};
      x.y = std::clamp(x.y, std::min(p.y, q.y), std::max(p.y, q.y));
    } else if (p.y == q.y && cut.from.y != cut.to.y) {
      x = {line_x_at(cut.from.x, cut.from.y, cut.to.x, cut.to.y, p.y), p.y};
      x.x = std::clamp(x.x, std::min(p.x, q.x), std::max(p.x, q.x));
    }
    out.v[out.n++] = x;
  }
  // Repeated points (a cut through a corner) make sides of no length.
  region kept;
  for (int i = 0; i < out.n; ++i) {
    if (kept.n > 0 && out.v[i] == kept.v[kept.n - 1]) {
      kept.cut[kept.n - 1] = out.cut[i];
      continue;
    }
    kept.cut[kept.n] = out.cut[i];
    kept.v[kept.n++] = out.v[i];
  }
  while (kept.n > 1 && kept.v[kept.n - 1] == kept.v[0]) --kept.n;
  r = kept;
}

// The box as a region, cut (two cuts share a point, named in both).
region cut_box(const view_box& zbox, const ellipse_cut* cuts, int cut_count) {
  region box;
  box.n = 4;
  box.v[0] = {zbox.x_min, zbox.y_min};
  box.v[1] = {zbox.x_max, zbox.y_min};
  box.v[2] = {zbox.x_max, zbox.y_max};
  box.v[3] = {zbox.x_min, zbox.y_max};
  graph_point shared = cut_count > 0 ? cuts[0].from : graph_point{};  // met only by sides of the other cut
  if (cut_count >= 2) shared = cuts[0].from == cuts[1].from || cuts[0].from == cuts[1].to ? cuts[0].from : cuts[0].to;
  for (int i = 0; i < cut_count && i < 2; ++i) cut_region(box, cuts[i], i, shared);
  return box;
}

}  // namespace

int shape_box_against_cuts(const view_box& zbox, const ellipse_cut* cuts, int cut_count) {
  if (cut_box(zbox, cuts, cut_count).n < 3) return 0;
  const graph_point corner[4] = {
      {zbox.x_min, zbox.y_min}, {zbox.x_max, zbox.y_min}, {zbox.x_max, zbox.y_max}, {zbox.x_min, zbox.y_max}};
  for (const graph_point& p : corner)
    for (int i = 0; i < cut_count; ++i)
      if (side_of(cuts[i].from, cuts[i].to, p) < 0) return 1;
  return 2;
}

bool shape_ellipse_is_huge(double a, double b, double s, double c, const view_box& zbox) {
  const double width = zbox.x_max - zbox.x_min, height = zbox.y_max - zbox.y_min;
  if (!(width > 0 && height > 0)) return false;  // no view to draw from
  const double half_width = std::hypot(a * c, b * s), half_height = std::hypot(a * s, b * c);
  return half_width > huge_ellipse_box_sizes * width || half_height > huge_ellipse_box_sizes * height;
}

ellipse_cut shape_huge_chord_line(double cx, double cy, double a, double b, double s, double c, double from, double to,
                                  const view_box& zbox, graph_point start, graph_point end) {
  // In the ellipse's own frame (U, V about its centre, unturned) the chord
  // from the angle t0 to t1 is the line U b cos m + V a sin m = a b cos h,
  // with m the middle angle and h half the sweep; the arc lies on the side
  // where the left side is the larger. n = (b cos m, a sin m) is its normal.
  real sweep = static_cast<real>(to) - from;
  if (sweep < 0) sweep += 2 * pi_l;
  const real m = from + sweep / 2, h = sweep / 2;
  const real cos_m = std::cos(m), sin_m = std::sin(m), cos_h = std::cos(h);
  const vec n{b * cos_m, a * sin_m};
  const real n2 = n.x * n.x + n.y * n.y;
  // The turn taken as the rotation it stands for, as the outline takes it.
  const real turn = std::sqrt(static_cast<real>(s) * s + static_cast<real>(c) * c);
  const real ts = s / turn, tc = c / turn;
  // The box's centre in that frame: (u0, v0), each summed exactly.
  const double mx = zbox.x_mid, my = zbox.y_mid;
  const exact_sum dx = exact_difference(mx, cx), dy = exact_difference(my, cy);
  exact_sum u0, v0;
  u0.add_scaled(dx, tc);
  u0.add_scaled(dy, ts);
  v0.add_scaled(dx, -ts);
  v0.add_scaled(dy, tc);
  u0.compress();
  v0.compress();
  // How far the line lies beyond the box's centre along n, times |n|:
  // a b cos h - n . (u0, v0), summed exactly.
  exact_sum ab, cos_h_sum, bc, as, gap;
  ab.add_product(static_cast<real>(a), static_cast<real>(b));
  cos_h_sum.add(cos_h);
  bc.add_product(static_cast<real>(b), -cos_m);
  as.add_product(static_cast<real>(a), -sin_m);
  gap.add_product(ab, cos_h_sum);
  gap.add_product(bc, u0);
  gap.add_product(as, v0);
  const real along = n2 > 0 ? gap.estimate() / n2 : 0;
  // The line's point nearest the box's centre, and the direction from the
  // end's side towards the start's, (n.y, -n.x) in the frame, turned.
  const vec foot{along * n.x, along * n.y};
  const real fx = mx + (tc * foot.x - ts * foot.y), fy = my + (ts * foot.x + tc * foot.y);
  vec d{tc * n.y + ts * n.x, ts * n.y - tc * n.x};
  const real length = std::sqrt(d.x * d.x + d.y * d.y);
  const real reach = static_cast<real>(zbox.x_max - zbox.x_min) + (zbox.y_max - zbox.y_min);
  if (!(length > 0) || !std::isfinite(static_cast<double>(length))) return {end, start};
  d = {d.x / length * reach, d.y / length * reach};
  const ellipse_cut cut{{static_cast<double>(fx - d.x), static_cast<double>(fy - d.y)},
                        {static_cast<double>(fx + d.x), static_cast<double>(fy + d.y)}};
  for (const graph_point& q : {cut.from, cut.to})
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) return {end, start};
  if (cut.from == cut.to) return {end, start};
  return cut;
}

bool shape_huge_chord_via(graph_point x, graph_point y, const ellipse_cut& chord, graph_point via[2]) {
  // Where each end lies along the line, from its first point to its second
  // (0 to 1 between them).
  const real ex = static_cast<real>(chord.to.x) - chord.from.x, ey = static_cast<real>(chord.to.y) - chord.from.y;
  const real e2 = ex * ex + ey * ey;
  if (!(e2 > 0)) return false;
  auto along = [&](graph_point p) {
    return ((static_cast<real>(p.x) - chord.from.x) * ex + (static_cast<real>(p.y) - chord.from.y) * ey) / e2;
  };
  const real tx = along(x), ty = along(y);
  if (tx < 0 && ty > 1) {
    via[0] = chord.from, via[1] = chord.to;
    return true;
  }
  if (tx > 1 && ty < 0) {
    via[0] = chord.to, via[1] = chord.from;
    return true;
  }
  return false;
}

int shape_huge_clip_chord(const view_box& zbox, graph_point x, graph_point y, const ellipse_cut& chord,
                          graph_point out[12]) {
  graph_point route[4] = {x, y};
  int stops = 2;
  graph_point via[2];
  if (shape_huge_chord_via(x, y, chord, via)) route[1] = via[0], route[2] = via[1], route[3] = y, stops = 4;
  int n = 0;
  for (int i = 0; i + 1 < stops; ++i, n += 4)
    clip_segment(zbox, route[i].x, route[i].y, route[i + 1].x, route[i + 1].y, out + n);
  return view_remove_redundant_points(out, n);
}

int shape_huge_ellipse_outline(double cx, double cy, double a, double b, double s, double c, const view_box& zbox,
                               const ellipse_cut* cuts, int cut_count, graph_point& start,
                               ellipse_outline_step steps[ellipse_outline_capacity]) {
  const figure fig{cx, cy, a, b, s, c};
  const graph_point centre{zbox.x_mid, zbox.y_mid};
  const local_ellipse e = fig.at(centre);
  // The box counter-clockwise from the bottom left, cut; side k runs from
  // corner k to corner k + 1. Each corner is inside when its own g is above 0.
  const region box = cut_box(zbox, cuts, cut_count);
  const int m = box.n;
  if (m < 3) return 0;  // the cuts leave no part of the box
  const graph_point* corner = box.v;
  const int* side_cut = box.cut;
  bool in[8];
  for (int k = 0; k < m; ++k) in[k] = fig.at(corner[k]).g > 0;

  // Crossings, side by side. The corners decide how many each side has, so
  // entries and exits alternate even where rounding puts a root a hair
  // beyond its side's end (it is then taken at the corner).
  crossing found[16];
  int n = 0;
  for (int k = 0; k < m; ++k) {
    const bool in0 = in[k], in1 = in[(k + 1) % m];
    if (in0 && in1) continue;  // the ellipse is convex: the whole side is inside
    const vec edge = offset(corner[k], corner[(k + 1) % m]);
    const vec l1 = e.unit(edge);
    const real qa = l1.x * l1.x + l1.y * l1.y;
    if (!(qa > 0)) continue;
    // Where along the side the ellipse is nearest (seen from the centre),
    // then the roots about that point, seen from it: its own g carries the
    // side's depth into the ellipse, however thin the ellipse is there.
    const vec l0 = e.unit(offset(centre, corner[k]));
    const real nearest = std::clamp(-((l0.x + e.w.x) * l1.x + (l0.y + e.w.y) * l1.y) / qa, static_cast<real>(0),
                                    static_cast<real>(1));
    const graph_point pivot = side_point(corner, m, k, nearest);
    const vec from_corner = offset(corner[k], pivot);
    const real pivot_along = (from_corner.x * edge.x + from_corner.y * edge.y) / (edge.x * edge.x + edge.y * edge.y);
    const local_ellipse ep = fig.at(pivot);
    const real qb = 2 * (ep.w.x * l1.x + ep.w.y * l1.y);
    const real qc = -ep.g;
    real d = qb * qb - 4 * qa * qc;
    const bool two = d > 0;
    if (!(d > 0)) d = 0;
    const real half = -(qb + std::copysign(std::sqrt(d), qb)) / 2;
    real lo = half / qa, hi = half != 0 ? qc / half : lo;
    if (lo > hi) std::swap(lo, hi);
    lo += pivot_along;
    hi += pivot_along;
    auto add = [&](real t, bool entry) {
      t = std::clamp(t, static_cast<real>(0), static_cast<real>(1));
      found[n++] = {k, t, side_point(corner, m, k, t), entry};
    };
    if (in0 && !in1) {
      add(hi, false);
    } else if (!in0 && in1) {
      add(lo, true);
    } else if (two && lo > 0 && hi < 1 && lo < hi) {
      add(lo, true);
      add(hi, false);
    }
  }

  int count = 0;
  if (n == 0) {
    if (!in[0]) return 0;  // the region lies wholly outside (the ellipse cannot lie within the box)
    start = corner[0];
    for (int k = 1; k <= m; ++k) steps[count++] = {0, {corner[k % m], {}, {}}, side_cut[k - 1]};
    return count;
  }
  int first = 0;
  while (first < n && !found[first].entry) ++first;
  if (first == n) return 0;  // cannot happen: the corners make them alternate
  start = found[first].at;
  for (int i = 0; i < n; i += 2) {
    const crossing& entry = found[(first + i) % n];
    const crossing& exit = found[(first + i + 1) % n];
    const crossing& next = found[(first + i + 2) % n];
    // Along the region's sides from the entry to the exit, through the
    // corners between.
    int side = entry.side;
    if (exit.side != side || exit.along < entry.along) {
      do {
        side = (side + 1) % m;
        if (count < ellipse_outline_capacity) steps[count++] = {0, {corner[side], {}, {}}, side_cut[(side + m - 1) % m]};
      } while (side != exit.side);
    }
    if (count < ellipse_outline_capacity) steps[count++] = {0, {exit.at, {}, {}}, side_cut[exit.side]};
    // Along the ellipse from the exit to the next entry.
    count += arc_pieces(fig, exit.at, next.at, steps + count, ellipse_outline_capacity - count);
  }
  return count;
}

namespace {

// Where p lies along the box's edges, counter-clockwise from the bottom left
// corner (side index plus the fraction along it, 0 to 4), or -1 off them.
double border_position(const view_box& b, graph_point p) {
  const double w = b.x_max - b.x_min, h = b.y_max - b.y_min;
  if (!(p.x >= b.x_min && p.x <= b.x_max && p.y >= b.y_min && p.y <= b.y_max)) return -1;
  if (p.y == b.y_min && p.x < b.x_max) return (p.x - b.x_min) / w;
  if (p.x == b.x_max && p.y < b.y_max) return 1 + (p.y - b.y_min) / h;
  if (p.y == b.y_max && p.x > b.x_min) return 2 + (b.x_max - p.x) / w;
  if (p.x == b.x_min && p.y > b.y_min) return 3 + (b.y_max - p.y) / h;
  return -1;
}

// Builds a path of steps (lines and Beziers) from a first point.
struct path_builder {
  ellipse_outline_step* out;
  int n = 0;
  graph_point last{};
  bool started = false;
  graph_point first{};

  void line(graph_point x) {
    if (!started) {
      first = last = x;
      started = true;
      return;
    }
    if (x == last || n >= huge_arc_path_capacity) return;
    out[n++] = {0, {x, {}, {}}, -1};
    last = x;
  }
  void step(const ellipse_outline_step& st) {
    if (!st.bezier) {
      line(st.p[0]);
      return;
    }
    if (n >= huge_arc_path_capacity) return;
    out[n++] = st;
    last = st.p[2];
  }
  // The segment from a to b as clipping draws it: its part in the box, its
  // ends outside joined to the box's corners nearest them.
  void clipped(const view_box& b, graph_point from, graph_point to) {
    graph_point q[4];
    clip_segment(b, from.x, from.y, to.x, to.y, q);
    const int kept = view_remove_redundant_points(q, 4);
    for (int i = 0; i < kept; ++i) line(q[i]);
  }
  // The chord's segment from one end of the arc to the other, on its line.
  void chord_clipped(const view_box& b, graph_point from, graph_point to, const ellipse_cut& chord) {
    graph_point q[12];
    const int kept = shape_huge_clip_chord(b, from, to, chord, q);
    for (int i = 0; i < kept; ++i) line(q[i]);
  }
  // From the last point to `to` along the box's edges (both on them),
  // counter-clockwise; the corners passed are written to corners.
  int along_edges(const view_box& b, graph_point to, graph_point corners[4]) {
    const double from_at = border_position(b, last), to_at = border_position(b, to);
    int count = 0;
    if (from_at >= 0 && to_at >= 0) {
      const graph_point corner[4] = {{b.x_min, b.y_min}, {b.x_max, b.y_min}, {b.x_max, b.y_max}, {b.x_min, b.y_max}};
      int k = static_cast<int>(std::floor(from_at)) + 1;
      const double end = to_at >= from_at ? to_at : to_at + 4;
      for (; k < end && count < 4; ++k) corners[count++] = corner[k % 4];
      for (int i = 0; i < count; ++i) line(corners[i]);
    }
    line(to);  // off the edges (rounding only): straight
    return count;
  }
};

// The point of the outline (start, n steps) nearest to x: its step, how far
// along it (the Bezier's parameter, or the line's fraction) and the point.
struct nearest_point {
  int step = 0;
  double t = 0;
  graph_point point{};
};

nearest_point nearest_on_outline(graph_point start, const ellipse_outline_step* steps, int n, graph_point x) {
  nearest_point best;
  double best_d2 = -1;
  graph_point from = start;
  auto consider = [&](int i, double t, graph_point at) {
    const double dx = at.x - x.x, dy = at.y - x.y, d2 = dx * dx + dy * dy;
    if (best_d2 < 0 || d2 < best_d2) {
      best_d2 = d2;
      best = {i, t, at};
    }
  };
  for (int i = 0; i < n; ++i) {
    const ellipse_outline_step& st = steps[i];
    if (st.bezier) {
      const graph_point p[4] = {from, st.p[0], st.p[1], st.p[2]};
      auto at = [&](double t) {
        const double u = 1 - t, w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
        return graph_point{w0 * p[0].x + w1 * p[1].x + w2 * p[2].x + w3 * p[3].x,
                           w0 * p[0].y + w1 * p[1].y + w2 * p[2].y + w3 * p[3].y};
      };
      auto d2_at = [&](double t) {
        const graph_point q = at(t);
        return (q.x - x.x) * (q.x - x.x) + (q.y - x.y) * (q.y - x.y);
      };
      // Samples, then the nearest one narrowed down between its neighbours.
      constexpr int samples = 64;
      int k_best = 0;
      double d2_best = d2_at(0);
      for (int k = 1; k <= samples; ++k) {
        const double d2 = d2_at(static_cast<double>(k) / samples);
        if (d2 < d2_best) k_best = k, d2_best = d2;
      }
      double lo = std::max(0.0, (k_best - 1.0) / samples), hi = std::min(1.0, (k_best + 1.0) / samples);
      for (int step = 0; step < 60; ++step) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (d2_at(m1) < d2_at(m2)) hi = m2;
        else lo = m1;
      }
      const double t = (lo + hi) / 2;
      consider(i, t, at(t));
      from = st.p[2];
    } else {
      const double ex = st.p[0].x - from.x, ey = st.p[0].y - from.y, len2 = ex * ex + ey * ey;
      const double t = len2 > 0 ? std::clamp(((x.x - from.x) * ex + (x.y - from.y) * ey) / len2, 0.0, 1.0) : 0.0;
      consider(i, t, {from.x + t * ex, from.y + t * ey});
      from = st.p[0];
    }
  }
  return best;
}

}  // namespace

int shape_huge_arc_path(const view_box& zbox, graph_point p, graph_point q, const ellipse_cut& chord,
                        graph_point outline_start, const ellipse_outline_step* steps, int n, graph_point& path_start,
                        ellipse_outline_step path[huge_arc_path_capacity]) {
  path_builder b{path};
  auto end_of = [&](int i) { return i < 0 ? outline_start : steps[i].bezier ? steps[i].p[2] : steps[i].p[0]; };
  int side = -1;  // the step along the chord's line
  for (int i = 0; i < n; ++i)
    if (!steps[i].bezier && steps[i].cut == 0) side = i;
  if (n > 0 && side >= 0) {
    // The chord's side runs from c1 (towards q) to c2 (towards p): the arc
    // is the chord's line from p to c2, the outline on round to c1, and the
    // chord's line from c1 to q.
    const graph_point c1 = end_of(side - 1), c2 = steps[side].p[0];
    b.clipped(zbox, p, c2);
    for (int k = 1; k < n; ++k) b.step(steps[(side + k) % n]);
    b.line(c1);
    b.clipped(zbox, c1, q);
  } else {
    // The chord misses the part of the box inside the ellipse: the arc is
    // the chord's line from p to q with the outline (a closed loop) hung on
    // where that line ends, reached along the box's edges and left the same
    // way.
    b.chord_clipped(zbox, p, q, chord);
    const graph_point join = b.last;
    if (n > 0 && border_position(zbox, join) < 0) {
      // The chord's line ends inside the box: at q, on the curve (a whole
      // turn, or rounding): the outline is hung on at its point nearest q.
      const nearest_point at = nearest_on_outline(outline_start, steps, n, join);
      const ellipse_outline_step& cut = steps[at.step];
      ellipse_outline_step before = cut, after = cut;
      graph_point middle = cut.p[0];
      if (cut.bezier) {
        const graph_point piece[4] = {end_of(at.step - 1), cut.p[0], cut.p[1], cut.p[2]};
        graph_point left[4], right[4];
        bezier_split(piece, at.t, left, right);
        middle = left[3];
        before.p[0] = left[1];
        before.p[1] = left[2];
        before.p[2] = middle;
        after.p[0] = right[1];
        after.p[1] = right[2];
      } else {
        middle = at.point;
        before.p[0] = middle;
      }
      b.line(middle);
      b.step(after);
      for (int k = 1; k < n; ++k) b.step(steps[(at.step + k) % n]);
      b.step(before);
      b.line(join);
    } else if (n > 0) {
      graph_point corners[4];
      const int count = b.along_edges(zbox, outline_start, corners);
      for (int i = 0; i < n; ++i) b.step(steps[i]);
      for (int i = count - 1; i >= 0; --i) b.line(corners[i]);
      b.line(join);
    }
  }
  path_start = b.first;
  return b.n;
}
