// The shape geometry kernels and the ellipse pieces: angles, turned extents,
// the events of an ellipse against the z box, their order, and the Bezier
// pieces checked against the analytic curve.
#include <gmp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "graph/shape_ellipse.h"
#include "graph/shape_ellipse_huge.h"
#include "graph/shape_geometry.h"

namespace {

constexpr double pi = shape_pi;

view_box make_box(double x_min, double x_max, double y_min, double y_max) {
  view_box b;
  b.x_min = x_min;
  b.x_max = x_max;
  b.y_min = y_min;
  b.y_max = y_max;
  b.x_mid = (x_min + x_max) / 2;
  b.y_mid = (y_min + y_max) / 2;
  return b;
}

graph_point bezier_at(const graph_point p[4], double u) {
  const double v = 1 - u;
  const double w0 = v * v * v, w1 = 3 * v * v * u, w2 = 3 * v * u * u, w3 = u * u * u;
  return {w0 * p[0].x + w1 * p[1].x + w2 * p[2].x + w3 * p[3].x, w0 * p[0].y + w1 * p[1].y + w2 * p[2].y + w3 * p[3].y};
}

// Distance from (x, y) to the ellipse of radii a, b about (cx, cy): a coarse
// search over the parameter angle, then a ternary refinement.
double distance_to_ellipse(double x, double y, double a, double b, double cx, double cy) {
  auto at = [&](double t) { return std::hypot(cx + a * std::cos(t) - x, cy + b * std::sin(t) - y); };
  double best_t = 0;
  for (int i = 0; i < 720; ++i) {
    const double t = shape_two_pi * i / 720;
    if (at(t) < at(best_t)) best_t = t;
  }
  double lo = best_t - shape_two_pi / 720, hi = best_t + shape_two_pi / 720;
  for (int i = 0; i < 60; ++i) {
    const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    if (at(m1) < at(m2))
      hi = m2;
    else
      lo = m1;
  }
  return at((lo + hi) / 2);
}

arc_block make_arc(double cx, double cy, double a, double b, double start, double end) {
  arc_block ab;
  ab.centre_x = cx;
  ab.centre_y = cy;
  ab.hradius = a;
  ab.vradius = b;
  ab.start_angle = start;
  ab.end_angle = end;
  ab.start_x = cx + a * std::cos(start);
  ab.start_y = cy + b * std::sin(start);
  ab.end_x = cx + a * std::cos(end);
  ab.end_y = cy + b * std::sin(end);
  return ab;
}

}  // namespace

TEST(ShapeGeometry, VectorAngleAndOrder) {
  struct {
    double x, y, angle;
  } cases[] = {{1, 0, 0}, {0, 0, pi / 2}, {0, 1, pi / 2}, {0, -1, 3 * pi / 2}, {-1, 0, pi},
               {1, -1, 7 * pi / 4}, {-1, -1, 5 * pi / 4}, {-1, 1, 3 * pi / 4}, {NAN, 1, 0}};
  for (const auto& c : cases) EXPECT_NEAR(shape_vector_angle(c.x, c.y), c.angle, 1e-12) << c.x << "," << c.y;
  struct {
    double a, b;
    int result;
  } order[] = {{0.1, 6.2, 1}, {6.2, 0.1, 0}, {1, 1, 1}, {1, 0.5, 1}, {0.5, 1, 0}, {4.5, 1, 0}};
  for (const auto& c : order) EXPECT_EQ(shape_angle_not_behind(c.a, c.b), c.result) << c.a << "," << c.b;
}

TEST(ShapeGeometry, TurnAndHalfExtents) {
  shape_rotation_state r;
  r.centre_x = 1;
  r.centre_y = 1;
  shape_rotation_set_angle(r, pi / 2);
  double x = 3, y = 1;
  shape_turn_point(r, x, y);
  EXPECT_NEAR(x, 1, 1e-12);
  EXPECT_NEAR(y, 3, 1e-12);
  struct {
    double a, b, angle, w, h;
  } cases[] = {
      {2, 1, pi / 2, 1, 2},             // radii 2 and 1 turned a quarter: 1 wide, 2 high
      {2, 1, 0, 2, 1},
      {2, 0, pi / 2, 0, 2},             // a turned horizontal diameter: just its line
      {2, 0, pi / 6, std::sqrt(3.0), 1},
      {0, 3, pi / 6, 1.5, 3 * std::sqrt(3.0) / 2},
      {0, 0, 1, 0, 0},
  };
  for (const auto& c : cases) {
    double w = -1, h = -1;
    shape_ellipse_half_extents(c.a, c.b, std::sin(c.angle), std::cos(c.angle), w, h);
    EXPECT_NEAR(w, c.w, 1e-12) << c.a << " " << c.b << " " << c.angle;
    EXPECT_NEAR(h, c.h, 1e-12) << c.a << " " << c.b << " " << c.angle;
  }
}

// Every piece of an eighth of a turn (and some longer ones) stays within a
// small fraction of a pixel of the curve, forwards and backwards.
TEST(ShapeEllipse, BezierPiecesFollowTheCurve) {
  struct {
    double a, b;
  } radii[] = {{100, 100}, {300, 60}, {40, 250}, {300, 300}};
  for (const auto& r : radii) {
    for (int reverse = 0; reverse <= 1; ++reverse) {
      for (int k = 0; k < 16; ++k) {
        const double t0 = k * pi / 8 + 0.1;
        const double t1 = reverse ? t0 - pi / 4 : t0 + pi / 4;
        graph_point p[4];
        shape_arc_to_bezier(t0, t1 < 0 ? t1 + shape_two_pi : t1, r.a, r.b, 10, -5, reverse, p);
        EXPECT_NEAR(p[0].x, 10 + r.a * std::cos(t0), 1e-9);
        EXPECT_NEAR(p[3].y, -5 + r.b * std::sin(t1), 1e-9);
        double worst = 0;
        for (int i = 0; i <= 20; ++i) {
          const graph_point q = bezier_at(p, i / 20.0);
          worst = std::fmax(worst, distance_to_ellipse(q.x, q.y, r.a, r.b, 10, -5));
        }
        EXPECT_LT(worst, 0.5) << r.a << "x" << r.b << " t0=" << t0 << " reverse=" << reverse;
      }
    }
  }
}

TEST(ShapeEllipse, DegenerateAndTinyPiecesStayOnTheFigure) {
  graph_point p[4];
  // A vertical line (a = 0): the controls sit at the ends, all finite.
  for (double t0 : {0.0, pi / 4, pi / 2, pi, 3 * pi / 2}) {
    shape_arc_to_bezier(t0, t0 + pi / 4, 0, 5, 1, 2, 0, p);
    for (const graph_point& q : p) {
      EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
      EXPECT_DOUBLE_EQ(q.x, 1);
    }
    EXPECT_EQ(p[1], p[0]);
    EXPECT_EQ(p[2], p[3]);
  }
  // A horizontal line (b = 0).
  shape_arc_to_bezier(pi / 8, pi / 4, 5, 0, 0, 0, 0, p);
  for (const graph_point& q : p) EXPECT_DOUBLE_EQ(q.y, 0);
  // A sweep below 0.0001 is a degenerate curve P0 P0 P3 P3.
  shape_arc_to_bezier(1, 1.00005, 10, 10, 0, 0, 0, p);
  EXPECT_EQ(p[1], p[0]);
  EXPECT_EQ(p[2], p[3]);
}

TEST(ShapeEllipse, EventsOfAnEllipseInsideTheBox) {
  ellipse_view view;
  view.zbox = make_box(-100, 100, -100, 100);
  view.screen_box = make_box(-50, 50, -50, 50);
  arc_block ab = make_arc(0, 0, 20, 10, 0, shape_two_pi);
  arc_event ev[arc_event_capacity];
  int n = shape_ellipse_clip_events(ab, view, ev);
  ASSERT_EQ(n, 9);  // eight samples and the end
  for (int i = 0; i < 8; ++i) EXPECT_EQ(static_cast<int>(ev[i].kind), arc_sample_in);
  EXPECT_EQ(static_cast<int>(ev[8].kind), arc_end_in);
  n = shape_sort_arc_events(ab, ev, n, 0);
  ASSERT_EQ(n, 9);
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(ev[i].angle, i * pi / 4, 1e-12);
  EXPECT_NEAR(ev[8].angle, shape_two_pi, 1e-12);
  EXPECT_NEAR(ev[2].x, 0, 1e-12);  // t = pi / 2: the top
  EXPECT_NEAR(ev[2].y, 10, 1e-12);
}

TEST(ShapeEllipse, EqualAnglesEmptyForwardWholeTurnBackward) {
  ellipse_view view;
  view.zbox = make_box(-100, 100, -100, 100);
  view.screen_box = view.zbox;
  arc_block ab = make_arc(0, 0, 20, 20, pi / 3, pi / 3);
  arc_event ev[arc_event_capacity];
  int n = shape_ellipse_clip_events(ab, view, ev);
  int forward = shape_sort_arc_events(ab, ev, n, 0);
  // Only events at the start angle itself (none here) precede the end.
  EXPECT_EQ(forward, 1);
  n = shape_ellipse_clip_events(ab, view, ev);
  int backward = shape_sort_arc_events(ab, ev, n, 1);
  EXPECT_EQ(backward, 9);
  // Clockwise: the angles fall from the start, the end closes the turn.
  EXPECT_NEAR(ev[0].angle, pi / 4, 1e-12);
  EXPECT_NEAR(ev[1].angle, 0, 1e-12);
  EXPECT_NEAR(ev[8].angle, pi / 3, 1e-12);
}

// A circle of radius 6 about the centre of a z box reaching 5 on each side:
// eight crossings, entering and leaving in turn along the drawing direction.
TEST(ShapeEllipse, CrossingsAlternateAlongTheArc) {
  for (int reverse = 0; reverse <= 1; ++reverse) {
    for (double rotate : {0.0, 0.5}) {
      ellipse_view view;
      view.zbox = make_box(-5, 5, -5, 5);
      view.screen_box = make_box(-2.5, 2.5, -2.5, 2.5);
      view.sine = std::sin(rotate);
      view.cosine = std::cos(rotate);
      arc_block ab = make_arc(0, 0, 6, 6, 0, reverse ? 0 : shape_two_pi);
      arc_event ev[arc_event_capacity];
      int n = shape_ellipse_clip_events(ab, view, ev);
      ASSERT_EQ(n, 8 + 8 + 1);
      n = shape_sort_arc_events(ab, ev, n, reverse);
      ASSERT_EQ(n, 17);
      int crossings = 0;
      int expect = -1;
      for (int i = 0; i < n; ++i) {
        const int kind = static_cast<int>(ev[i].kind);
        if (kind == arc_enter || kind == arc_leave) {
          if (expect >= 0) {
            EXPECT_EQ(kind, expect) << "event " << i;
          }
          expect = kind == arc_enter ? arc_leave : arc_enter;
          ++crossings;
          // The crossing lies on the circle and on a side of the box.
          EXPECT_NEAR(std::hypot(ev[i].x, ev[i].y), 6, 1e-9);
          EXPECT_NEAR(std::fmax(std::fabs(ev[i].x), std::fabs(ev[i].y)), 5, 1e-9);
          // Its angle names the same point (the circle is not turned here
          // beyond the rotation, which the angle undoes).
          const double t = ev[i].angle;
          const double ux = 6 * std::cos(t), uy = 6 * std::sin(t);
          EXPECT_NEAR(ux * view.cosine - uy * view.sine, ev[i].x, 1e-9);
          EXPECT_NEAR(ux * view.sine + uy * view.cosine, ev[i].y, 1e-9);
        }
      }
      EXPECT_EQ(crossings, 8);
    }
  }
}

TEST(ShapeEllipse, OutsideSurroundingAndFarCentres) {
  ellipse_view view;
  view.zbox = make_box(-10, 10, -10, 10);
  view.screen_box = make_box(-5, 5, -5, 5);
  arc_event ev[arc_event_capacity];
  // Wholly right of the z box: nothing.
  arc_block right = make_arc(50, 0, 20, 30, 0, shape_two_pi);
  EXPECT_EQ(shape_ellipse_clip_events(right, view, ev), -1);
  // Surrounding the box: drawn, every sample outside.
  arc_block around = make_arc(0, 0, 100, 80, 0, shape_two_pi);
  int n = shape_ellipse_clip_events(around, view, ev);
  ASSERT_EQ(n, 9);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(static_cast<int>(ev[i].kind), arc_sample_out);
  // A huge radius whose squares overflow: no crossing, no NaN.
  arc_block huge = make_arc(0, 0, 1e200, 1e200, 0, shape_two_pi);
  n = shape_ellipse_clip_events(huge, view, ev);
  ASSERT_GT(n, 0);
  for (int i = 0; i < n; ++i) EXPECT_FALSE(std::isnan(ev[i].angle) || std::isnan(ev[i].x) || std::isnan(ev[i].y));
  // A centre outside the box with the arc crossing it: two extreme samples
  // join the crossings, samples and the end.
  arc_block beside = make_arc(20, 0, 15, 15, 0, shape_two_pi);
  n = shape_ellipse_clip_events(beside, view, ev);
  EXPECT_EQ(n, 2 + 8 + 2 + 1);
}

TEST(ShapeEllipse, ZeroRadiusTakesNoCrossings) {
  ellipse_view view;
  view.zbox = make_box(-10, 10, -10, 10);
  view.screen_box = make_box(-5, 5, -5, 5);
  view.sine = std::sin(0.3);
  view.cosine = std::cos(0.3);
  arc_event ev[arc_event_capacity];
  for (double a : {0.0, 40.0}) {
    const double b = a == 0 ? 40 : 0;
    arc_block line = make_arc(3, 2, a, b, 0, shape_two_pi);
    int n = shape_ellipse_clip_events(line, view, ev);
    ASSERT_EQ(n, 9);
    for (int i = 0; i < n; ++i) EXPECT_TRUE(std::isfinite(ev[i].angle) && std::isfinite(ev[i].x) && std::isfinite(ev[i].y));
  }
  arc_block point = make_arc(3, 2, 0, 0, 0, shape_two_pi);
  int n = shape_ellipse_clip_events(point, view, ev);
  ASSERT_EQ(n, 9);
  for (int i = 0; i < n; ++i) EXPECT_EQ(ev[i].x, 3);
}

namespace {

// The ellipse of the huge-figure tests, with an exact oracle: F(p) =
// (b u)^2 + (a v)^2 - a^2 b^2 n^2 for the offset (u, v) of p turned back by
// (s, c), n^2 = s^2 + c^2 (the turn is a rotation), below 0 inside, summed
// in rational numbers from the doubles as they are.
struct exact_ellipse {
  double cx, cy, a, b, s, c;

  // The sign of F and the distance F / |grad F| (to first order), squared.
  int side(graph_point p, double* distance = nullptr) const {
    mpq_t q[12];
    for (mpq_t& v : q) mpq_init(v);
    auto set = [&](int i, double d) { mpq_set_d(q[i], d); };
    set(0, p.x), set(1, cx), set(2, p.y), set(3, cy), set(4, s), set(5, c), set(6, a), set(7, b);
    mpq_sub(q[0], q[0], q[1]);  // dx
    mpq_sub(q[2], q[2], q[3]);  // dy
    mpq_mul(q[8], q[5], q[0]), mpq_mul(q[9], q[4], q[2]), mpq_add(q[8], q[8], q[9]);  // u = c dx + s dy
    mpq_mul(q[9], q[5], q[2]), mpq_mul(q[10], q[4], q[0]), mpq_sub(q[9], q[9], q[10]);  // v = c dy - s dx
    mpq_mul(q[6], q[6], q[6]), mpq_mul(q[7], q[7], q[7]);  // a^2, b^2
    mpq_mul(q[0], q[8], q[7]);  // b^2 u
    mpq_mul(q[2], q[9], q[6]);  // a^2 v
    mpq_mul(q[10], q[0], q[8]), mpq_mul(q[11], q[2], q[9]), mpq_add(q[10], q[10], q[11]);
    mpq_mul(q[11], q[6], q[7]);  // a^2 b^2
    mpq_mul(q[1], q[4], q[4]), mpq_mul(q[3], q[5], q[5]), mpq_add(q[1], q[1], q[3]);  // n^2
    mpq_mul(q[11], q[11], q[1]), mpq_sub(q[10], q[10], q[11]);  // F
    const int sign = mpq_sgn(q[10]);
    if (distance != nullptr) {
      // grad F / 2 = b^2 u (c, s) + a^2 v (-s, c); |grad F / 2|^2 = (b^2 u)^2 + (a^2 v)^2 (c^2 + s^2 taken as 1).
      mpq_mul(q[0], q[0], q[0]), mpq_mul(q[2], q[2], q[2]), mpq_add(q[0], q[0], q[2]);
      mpq_mul(q[10], q[10], q[10]);
      mpq_mul_2exp(q[0], q[0], 2);
      if (mpq_sgn(q[0]) > 0) mpq_div(q[10], q[10], q[0]);
      *distance = std::sqrt(mpq_get_d(q[10]));
    }
    for (mpq_t& v : q) mpq_clear(v);
    return sign;
  }
};

// Whether p lies inside the closed polygon (even-odd).
bool in_polygon(const std::vector<graph_point>& poly, graph_point p) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const graph_point& u = poly[i];
    const graph_point& v = poly[j];
    if ((u.y > p.y) != (v.y > p.y) && p.x < (v.x - u.x) * (p.y - u.y) / (v.y - u.y) + u.x) in = !in;
  }
  return in;
}

}  // namespace

TEST(ShapeEllipse, HugeOnlyBeyondTheWorkingRange) {
  struct huge_case {
    double a, b, angle;
    view_box box;
    bool huge;
  };
  const view_box view = make_box(-7.5, 7.5, -10, 10);  // a 7.5 by 10 inch graph at scale 1, doubled
  const huge_case cases[] = {
      {1e15, 1e15, 0, view, false},  // the working range keeps the angle events
      {1e15, 1e13, 1, view, false},
      {1, 1, 0, make_box(-1e-14, 1e-14, -1e-14, 1e-14), false},
      {1e17, 1e17, 0, view, true},
      {1e17, 1, 0, view, true},  // a needle
      {1, 1e17, 0.5, view, true},
      {1, 1, 0, make_box(-7.5e-16, 7.5e-16, -1, 1), true},  // a scale of 1e-16 across only
      {1, 1, 0, make_box(-1e-16, 1e-16, -1e-16, 1e-16), true},
      {1e17, 1e17, 0, make_box(0, 0, -10, 10), false},  // no view to draw from
  };
  for (const huge_case& c : cases)
    EXPECT_EQ(shape_ellipse_is_huge(c.a, c.b, std::sin(c.angle), std::cos(c.angle), c.box), c.huge) << c.a << " " << c.b;
}

// The outline of a huge ellipse's part in the box: its curve lies on the
// exact ellipse, everything lies in the box, and it holds exactly the points
// of the box inside the ellipse (away from the edge by a ten-thousandth).
TEST(ShapeEllipse, HugeOutlineIsTheEllipseInTheBox) {
  struct outline_case {
    double cx, cy, a, b, angle;
    view_box box;
    int steps;  // -1: any number above 0
    std::vector<ellipse_cut> cuts = {};
  };
  // Centres that put the point of parameter 2 near the origin.
  auto through_origin = [](double a, double b, double angle, double& cx, double& cy) {
    const double u = a * std::cos(2.0), v = b * std::sin(2.0);
    cx = -(u * std::cos(angle) - v * std::sin(angle));
    cy = -(u * std::sin(angle) + v * std::cos(angle));
  };
  double rx, ry, hx, hy;
  through_origin(1e17, 3e16, 0.3, rx, ry);
  through_origin(1e100, 2e99, 2.5, hx, hy);
  const view_box view = make_box(-7.5, 7.5, -10, 10);
  const outline_case cases[] = {
      {0, 1e17, 1e17, 1e17, 0, view, -1},               // bottom at the centre: the upper half
      {0, 1e17, 1e17, 1e17, 0.2, view, -1},             // the same circle turned about its centre
      {rx, ry, 1e17, 3e16, 0.3, make_box(-100, 100, -100, 100), -1},
      {hx, hy, 1e100, 2e99, 2.5, make_box(-1e85, 1e85, -1e85, 1e85), -1},
      {1e17, -2, 1e17, 0.3, 0, view, -1},               // a needle's tip
      {-1e20, 0, 1e20, 1e10, 0, view, -1},              // a tip as wide as the view
      {0, 0, 1, 1, 0, make_box(-7.5e-16, 7.5e-16, -2, 2), -1},  // a band across a narrow view
      {0.7071067811865476, 0.7071067811865476, 1, 1, 0, make_box(-5e-16, 5e-16, -5e-16, 5e-16), -1},
      {0, 0, 1e20, 1e20, 0.5, view, 4},                 // the view inside: the box itself
      {0, 1e20 + 1e5, 1e20, 1e20, 0, view, 0},          // the view outside: nothing
      // A chord's side across the upper half, and a pie's two sides from a
      // centre 1e17 away: a strip of the upper half from x = -3 to 4.
      {0, 1e17, 1e17, 1e17, 0, view, -1, {{{-10, -4}, {10, 6}}}},
      {0, 1e17, 1e17, 1e17, 0, view, -1, {{{0, 1e17}, {-3, 0}}, {{4, 0}, {0, 1e17}}}},
      {0, 1e17, 1e17, 1e17, 0, view, 0, {{{10, -4}, {-10, -6}}}},  // a chord below the view: nothing
  };
  // The side of p from a cut (above 0: left), exactly.
  auto side_of_cut = [](const ellipse_cut& cut, graph_point p) {
    mpq_t v[6];
    for (mpq_t& x : v) mpq_init(x);
    mpq_set_d(v[0], cut.to.x), mpq_set_d(v[1], cut.from.x), mpq_sub(v[0], v[0], v[1]);
    mpq_set_d(v[2], p.y), mpq_set_d(v[1], cut.from.y), mpq_sub(v[2], v[2], v[1]);
    mpq_mul(v[0], v[0], v[2]);
    mpq_set_d(v[3], cut.to.y), mpq_sub(v[3], v[3], v[1]);
    mpq_set_d(v[4], p.x), mpq_set_d(v[5], cut.from.x), mpq_sub(v[4], v[4], v[5]);
    mpq_mul(v[3], v[3], v[4]);
    const int sign = mpq_cmp(v[0], v[3]);
    for (mpq_t& x : v) mpq_clear(x);
    return sign;
  };
  for (const outline_case& k : cases) {
    SCOPED_TRACE(std::to_string(k.cx) + "," + std::to_string(k.cy) + " " + std::to_string(k.a));
    const exact_ellipse e{k.cx, k.cy, k.a, k.b, std::sin(k.angle), std::cos(k.angle)};
    const view_box& z = k.box;
    const double size = std::max(z.x_max - z.x_min, z.y_max - z.y_min);
    ASSERT_TRUE(shape_ellipse_is_huge(k.a, k.b, e.s, e.c, z));
    graph_point start;
    ellipse_outline_step steps[ellipse_outline_capacity];
    const int n = shape_huge_ellipse_outline(k.cx, k.cy, k.a, k.b, e.s, e.c, z, k.cuts.data(),
                                             static_cast<int>(k.cuts.size()), start, steps);
    if (k.steps >= 0) {
      EXPECT_EQ(n, k.steps);
    } else {
      ASSERT_GT(n, 0);
    }
    // The outline as a polygon, Bezier pieces in 16 lines each.
    std::vector<graph_point> poly{start};
    int curve_points = 0;
    auto in_box = [&](graph_point p) {
      const double slack = size * 1e-9;
      return p.x >= z.x_min - slack && p.x <= z.x_max + slack && p.y >= z.y_min - slack && p.y <= z.y_max + slack;
    };
    EXPECT_TRUE(in_box(start));
    for (int i = 0; i < n; ++i) {
      const ellipse_outline_step& st = steps[i];
      if (!st.bezier) {
        EXPECT_TRUE(in_box(st.p[0])) << i;
        poly.push_back(st.p[0]);
        continue;
      }
      const graph_point piece[4] = {poly.back(), st.p[0], st.p[1], st.p[2]};
      ++curve_points;
      for (int j = 1; j <= 16; ++j) {
        const graph_point p = bezier_at(piece, j / 16.0);
        double distance = 0;
        e.side(p, &distance);
        EXPECT_LT(distance, size * 1e-7) << i << " " << j;  // a pixel is about a thousandth
        EXPECT_TRUE(in_box(p)) << i << " " << j;
        poly.push_back(p);
      }
    }
    if (n == 0) continue;
    EXPECT_EQ(poly.back(), start);  // closed where it began
    int inside = 0, outside = 0;
    for (int i = 1; i < 16; ++i) {
      for (int j = 1; j < 16; ++j) {
        const graph_point p{z.x_min + (z.x_max - z.x_min) * i / 16, z.y_min + (z.y_max - z.y_min) * j / 16};
        double distance = 0;
        const int sign = e.side(p, &distance);
        if (distance < size * 1e-4) continue;
        bool in = sign < 0, near_cut = false;
        for (const ellipse_cut& cut : k.cuts) {
          in = in && side_of_cut(cut, p) >= 0;
          const double dx = cut.to.x - cut.from.x, dy = cut.to.y - cut.from.y;
          near_cut = near_cut || std::abs(dx * (p.y - cut.from.y) - dy * (p.x - cut.from.x)) < size * 1e-4 * std::hypot(dx, dy);
        }
        if (near_cut) continue;
        EXPECT_EQ(in_polygon(poly, p), in) << p.x << "," << p.y;
        ++(in ? inside : outside);
      }
    }
    EXPECT_GT(inside + outside, 140);
    if (k.steps < 0) {
      EXPECT_GT(curve_points, 0);  // the curve crosses the view
    }
  }
}

TEST(ShapeEllipse, BoxAgainstAWedge) {
  // The wedge between the rays from (0, 1e17) through (-3, 0) and (4, 0):
  // x from about -3 to 4 near the view.
  const graph_point centre{0, 1e17};
  const ellipse_cut wedge[2] = {{centre, {-3, 0}}, {{4, 0}, centre}};
  struct box_case {
    view_box box;
    int against;
  };
  const box_case cases[] = {
      {make_box(-1, 1, -1, 1), 2},
      {make_box(-7.5, 7.5, -10, 10), 1},
      {make_box(5, 7, -10, 10), 0},
      {make_box(-3, -2.9, 1e15, 1e15 + 8), 1},  // higher up the wedge narrows to x from -2.97 to 3.96
      {make_box(-3.5, -3.2, 1e15, 1e15 + 8), 0},
  };
  for (const box_case& c : cases) EXPECT_EQ(shape_box_against_cuts(c.box, wedge, 2), c.against) << c.box.x_min;
}
