// The graph's kernels on their own: scales and view boxes, segment clipping,
// redundant points, Bezier clipping, smoothing, tick steps and axis numbers.
#include <gmp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "graph/axes.h"
#include "graph/clip.h"
#include "graph/curves.h"
#include "graph/graph_state.h"
#include "graph/log_ticks.h"
#include "graph/scales.h"
#include "tests/support/recording_device.h"

namespace {

// A fresh graph state with a render at 96 pixels per inch on the default
// 7.5 x 10 inch graph, laid out and scaled.
void default_render() {
  graph_reset();
  render.device_width_px = 721;
  render.device_height_px = 961;
  render.px_per_inch_x = render.px_per_inch_y = 96;
  graph_layout_plot_area();
  RecordingDevice dev;
  axis_title_metrics(dev);
}

int compute_scales() {
  RecordingDevice dev;
  return graph_compute_scales(dev);
}

// Position of v in inches from the left (bottom) plot edge.
double inches_x(double v) { return (v + graph.graph_hoffset_calc) / graph.graph_hscale_calc; }
double inches_y(double v) { return (v + graph.graph_voffset_calc) / graph.graph_vscale_calc; }

TEST(GraphScales, EmptyRangesWidenSoundly) {
  struct range_case {
    double lo, size_in, requested, hi;
  };
  const range_case cases[] = {
      {3, 7, 0, 7},     // 3 .. 3 + 3 + 1
      {-2, 7, 0, 1},    // below -1 the range still grows upwards
      {-0.5, 7, 0, 1},  // -0.5 + 0.5 + 1
      {5, 7, 2, 19},    // a requested scale spans the axis
  };
  for (const range_case& c : cases) {
    double lo = c.lo, hi = c.lo;
    axis_widen_empty_range(lo, hi, c.size_in, c.requested);
    EXPECT_EQ(lo, c.lo);
    EXPECT_EQ(hi, c.hi) << c.lo;
    EXPECT_GT(hi, lo);
  }
}

TEST(GraphScales, NoDataRunsFromZeroToFiveBesideTheNumbers) {
  default_render();
  EXPECT_EQ(render.frame_pen_px, 2);
  EXPECT_EQ(render.plot_width_px, 717);
  EXPECT_DOUBLE_EQ(render.plot_width_in, 716 / 96.0);
  ASSERT_EQ(compute_scales(), 0);
  // 0 stands at the title room (0.2 in, more than the clearance); 5 one
  // clearance from the far edge.
  EXPECT_NEAR(inches_x(0), 0.2, 1e-12);
  EXPECT_NEAR(inches_x(5), render.plot_width_in - 0.1, 1e-12);
  EXPECT_NEAR(inches_y(0), 0.2, 1e-12);
  EXPECT_NEAR(inches_y(5), render.plot_height_in - 0.1, 1e-12);
}

TEST(GraphScales, IncludeSwitchesDecideTheRangeOfOnePoint) {
  default_render();
  graph_widen_extents(3, 3);
  ASSERT_EQ(compute_scales(), 0);
  EXPECT_NEAR(inches_x(0), 0.2, 1e-12);
  EXPECT_NEAR(inches_x(3), render.plot_width_in - 0.1, 1e-12);
  graph.graph_includexaxis = graph.graph_includeyaxis = 0;
  ASSERT_EQ(compute_scales(), 0);
  EXPECT_NEAR(inches_x(3), 0.1, 1e-12);  // 3 .. 7
  EXPECT_NEAR(inches_x(7), render.plot_width_in - 0.1, 1e-12);
}

TEST(GraphScales, EqualScalesTakeTheLarger) {
  graph_reset();
  render.device_width_px = 481;  // 5 x 10 inches, no border
  render.device_height_px = 961;
  render.px_per_inch_x = render.px_per_inch_y = 96;
  graph.graph_border = 0;
  graph.graph_width = 5;
  graph_layout_plot_area();
  RecordingDevice dev;
  axis_title_metrics(dev);
  graph.graph_equalscales = 1;
  graph_widen_extents(0, 0);
  graph_widen_extents(10, 10);
  ASSERT_EQ(compute_scales(), 0);
  EXPECT_EQ(graph.graph_hscale_calc, graph.graph_vscale_calc);
  EXPECT_NEAR(graph.graph_hscale_calc, 10 / (5 - 0.3), 1e-12);  // about 2 units per inch
  EXPECT_GT(inches_y(20), 9.4);  // the vertical axis shows about 0 .. 20
}

TEST(GraphScales, LogAxisWithZeroDataFails) {
  default_render();
  graph.graph_hscale_log = 1;
  graph_widen_extents(0, 1);
  EXPECT_EQ(compute_scales(), -265);
}

TEST(GraphScales, OffsetScaleCheckRetriesWithTheAxesIncluded) {
  default_render();
  graph.graph_includexaxis = graph.graph_includeyaxis = 0;
  graph.graph_hscale = 1;
  graph.graph_hoffset = 5e8;  // |offset / scale| above the limit
  ASSERT_EQ(compute_scales(), -262);
  EXPECT_EQ(graph.graph_includexaxis, 1);
  EXPECT_EQ(graph.graph_includeyaxis, 1);
}

TEST(GraphScales, LimitsClampTheViewAndTheLargestScale) {
  // A log axis cannot be moved beyond 10^308.25...: the offset is pulled in.
  double scale = 1, offset = -400;
  EXPECT_EQ(axis_clamp_to_limits(scale, offset, 7, log_limit_min, log_limit_max), 0);
  EXPECT_DOUBLE_EQ(offset, 7 - log_limit_max);
  // A scale that shows more than the whole range becomes the largest that fits.
  scale = 1000, offset = 0;
  EXPECT_EQ(axis_clamp_to_limits(scale, offset, 7, log_limit_min, log_limit_max), 1);
  EXPECT_DOUBLE_EQ(scale, (log_limit_max - log_limit_min) / 7);
  EXPECT_DOUBLE_EQ(offset, -log_limit_min);
  // Linear limits never move anything.
  scale = 1e300, offset = -1e300;
  EXPECT_EQ(axis_clamp_to_limits(scale, offset, 7, -DBL_MAX, DBL_MAX), 0);
  EXPECT_EQ(offset, -1e300);
}

TEST(GraphScales, ViewBoxesAndTheirRatios) {
  graph_reset();
  graph.graph_hscale_calc = 1, graph.graph_vscale_calc = 2;
  graph.graph_hoffset_calc = 1, graph.graph_voffset_calc = 0;
  struct ratio_case {
    double zratio, sratio, zwidth, swidth;
  };
  const ratio_case cases[] = {{0, 0, 15, 7.5}, {4, 0, 15, 7.5}, {3, 0, 22.5, 7.5}, {0, 2.5, 15, 7.5},
                              {0, 0.25, 15, 7.5}, {0.75, 0.5, 5.625, 3.75}};
  for (const ratio_case& c : cases) {
    graph.zbox_ratio = c.zratio;
    graph.screen_box_ratio = c.sratio;
    view_compute_boxes();
    EXPECT_DOUBLE_EQ(render.zbox.x_max - render.zbox.x_min, c.zwidth) << c.zratio << " " << c.sratio;
    EXPECT_DOUBLE_EQ(render.screen_box.x_max - render.screen_box.x_min, c.swidth) << c.zratio << " " << c.sratio;
    EXPECT_DOUBLE_EQ(render.zbox.x_mid, 2.75);  // centred on the view -1 .. 6.5
  }
  EXPECT_DOUBLE_EQ(render.zbox.y_min, 0.25 * 20 / 2);  // ratio 0.75 of the view 0 .. 20
  // On a log axis the data box is 10 to the power of the axis box.
  graph.zbox_ratio = graph.screen_box_ratio = 0;
  graph.graph_hscale_log = 1;
  view_compute_boxes();
  EXPECT_DOUBLE_EQ(render.zbox_axis.x_min, -4.75);
  EXPECT_DOUBLE_EQ(render.zbox.x_min, std::pow(10.0, -4.75));
  view_enter_log_units();
  EXPECT_DOUBLE_EQ(render.zbox.x_min, -4.75);
  view_leave_log_units();
  EXPECT_DOUBLE_EQ(render.zbox.x_min, std::pow(10.0, -4.75));
}

TEST(GraphScales, PixelMappingSaturates) {
  pixel_mapping m;
  m.px_per_unit_x = m.px_per_unit_y = 10;
  m.hoffset = 1;
  m.plot_left = 5;
  m.plot_top = 3;
  m.plot_height = 100;
  EXPECT_EQ(map_x(m, 1), 25);   // trunc(20.5) + 5
  EXPECT_EQ(map_y(m, 0), 102);  // 99 - trunc(0.5) + 3
  EXPECT_EQ(map_x(m, -1.06), 5);  // trunc(-0.1) is 0
  EXPECT_EQ(map_x(m, 1e300), 1000000005);
  EXPECT_EQ(map_x(m, -INFINITY), -999999995);
  EXPECT_EQ(map_x(m, NAN), 5);
}

// ---- clipping ----

view_box test_box() {
  view_box b;
  b.x_min = -10, b.x_max = 10, b.y_min = -10, b.y_max = 10;
  return b;
}

TEST(GraphClip, SegmentTable) {
  struct clip_case {
    double x1, y1, x2, y2;
    int result;
    graph_point q[4];
  };
  const clip_case cases[] = {
      {1, 1, 2, 2, 2, {{1, 1}, {1, 1}, {2, 2}, {2, 2}}},
      {-10, 10, 10, -10, 2, {{-10, 10}, {-10, 10}, {10, -10}, {10, -10}}},  // edges count as inside
      {-50, 0, -40, 5, 0, {{-10, 10}, {-10, 10}, {-10, 10}, {-10, 10}}},   // far left
      {3, -20, 3, 5, 1, {{10, -10}, {3, -10}, {3, 5}, {3, 5}}},            // enters at its own x
      {-20, 0, 20, 0, 1, {{-10, 10}, {-10, 0}, {10, 0}, {10, 10}}},        // horizontal, crossing
      {-20, -20, 20, 20, 1, {{-10, -10}, {-10, -10}, {10, 10}, {10, 10}}},  // through two corners
      {0, 0, 30, 15, 1, {{0, 0}, {0, 0}, {10, 5}, {10, 10}}},              // leaves through the right edge
      {5, -20, 20, 5, 0, {{10, -10}, {10, -10}, {10, -10}, {10, 10}}},      // passes beside a corner
      {NAN, 0, 1, 1, 0, {{-10, -10}, {-10, -10}, {-10, -10}, {-10, -10}}},
      {0, 0, 1, INFINITY, 0, {{-10, -10}, {-10, -10}, {-10, -10}, {-10, -10}}},  // no ray to infinity
      {-INFINITY, 0, 1, 1, 0, {{-10, -10}, {-10, -10}, {-10, -10}, {-10, -10}}},
  };
  for (const clip_case& c : cases) {
    graph_point q[4];
    EXPECT_EQ(clip_segment(test_box(), c.x1, c.y1, c.x2, c.y2, q), c.result) << c.x1 << "," << c.y1;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(q[i].x, c.q[i].x) << c.x1 << "," << c.y1 << " q" << i;
      EXPECT_EQ(q[i].y, c.q[i].y) << c.x1 << "," << c.y1 << " q" << i;
    }
  }
}

// A fixed sequence of numbers in [-1, 1) from a seed (xorshift), so random
// looking cases are the same on every run.
struct fixed_sequence {
  std::uint64_t seed;
  double operator()() {
    seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
    return static_cast<double>(seed >> 11) / 4503599627370496.0 - 1;
  }
};

// The entry point as every line within the range of the view has always
// been clipped: the formula straight from the outside end. Lines within that
// range must keep exactly these points (their pixels).
bool formula_entry(const view_box& b, double x1, double y1, double dx, double dy, graph_point& entry) {
  const graph_point corner{x1 >= b.x_mid ? b.x_max : b.x_min, y1 >= b.y_mid ? b.y_max : b.y_min};
  if (dx == 0) {
    entry = {(x1 > b.x_min && x1 < b.x_max) ? x1 : corner.x, corner.y};
    return true;
  }
  if (dy == 0) {
    entry = {corner.x, (y1 > b.y_min && y1 < b.y_max) ? y1 : corner.y};
    return true;
  }
  const double slope = dy / dx;
  double x = x1, y = y1;
  if (y1 > b.y_max || y1 < b.y_min) {
    y = y1 > b.y_max ? b.y_max : b.y_min;
    x = x1 - (y1 - y) / slope;
  }
  if (x > b.x_max || x < b.x_min) {
    x = x >= b.x_min ? b.x_max : b.x_min;
    y = y1 - (x1 - x) * slope;
    if (!(y >= b.y_min && y <= b.y_max)) {
      entry = {x >= b.x_mid ? b.x_max : b.x_min, y >= b.y_mid ? b.y_max : b.y_min};
      return false;
    }
  }
  entry = {x, y};
  return true;
}

TEST(GraphClip, LinesWithinRangeKeepTheirPoints) {
  view_box boxes[3];
  boxes[0] = test_box();
  boxes[1] = {-3.75, 11.25, -4.5, 15.5, 3.75, 5.5};  // an off-centre z box
  boxes[2] = {1e5, 1e5 + 0.002, -7e-3, -6e-3, 1e5 + 0.001, -6.5e-3};
  // Box sizes out to the far side of the range (ends within 2^20 box sizes).
  const double spans[] = {0.5, 3, 40, 1e3, 2e5, 4e5};
  fixed_sequence next{0x9e3779b97f4a7c15u};
  int clipped = 0;
  for (const view_box& b : boxes) {
    const double w = b.x_max - b.x_min, h = b.y_max - b.y_min;
    for (const double span : spans) {
      for (int i = 0; i < 2000; ++i) {
        // Most lines pass through a point of the box; every fifth goes anywhere.
        const double x1 = b.x_mid + next() * span * w, y1 = b.y_mid + next() * span * h;
        const double ix = b.x_mid + next() * w / 2, iy = b.y_mid + next() * h / 2, k = 1.05 + next();
        double x2 = i % 5 ? ix + (ix - x1) * k : b.x_mid + next() * span * w;
        double y2 = i % 5 ? iy + (iy - y1) * k : b.y_mid + next() * span * h;
        if (i % 7 == 0) x2 = x1;  // vertical and horizontal lines too
        if (i % 11 == 0) y2 = y1;
        graph_point q[4];
        const int result = clip_segment(b, x1, y1, x2, y2, q);
        if (result != 1) continue;  // inside, or rejected before any entry point
        ++clipped;
        const double dx = x2 / 2 - x1 / 2, dy = y2 / 2 - y1 / 2;
        const bool in1 = x1 >= b.x_min && x1 <= b.x_max && y1 >= b.y_min && y1 <= b.y_max;
        const bool in2 = x2 >= b.x_min && x2 <= b.x_max && y2 >= b.y_min && y2 <= b.y_max;
        graph_point e1{x1, y1}, e2{x2, y2};
        if (!in1) formula_entry(b, x1, y1, dx, dy, e1);
        if (!in2) formula_entry(b, x2, y2, dx, dy, e2);
        ASSERT_EQ(q[1], e1) << x1 << "," << y1 << " " << x2 << "," << y2;
        ASSERT_EQ(q[2], e2) << x1 << "," << y1 << " " << x2 << "," << y2;
      }
    }
  }
  EXPECT_GT(clipped, 20000);
}

TEST(GraphClip, FarEndsKeepTheVisiblePart) {
  // Ends far beyond the view: the visible part is where the line crosses the
  // box, not where cancelling the far ends' large terms leaves it.
  struct far_case {
    double x1, y1, x2, y2;
    int result;
    graph_point entry, exit;  // q1, q2 (near enough)
  };
  const far_case cases[] = {
      {-1e300, -1e300, 1e300, 1e300, 1, {-10, -10}, {10, 10}},      // the diagonal
      {-1e308, -1e308, 1e308, 1e308, 1, {-10, -10}, {10, 10}},      // the largest ends
      {1e308, -1e308, -1e308, 1e308, 1, {10, -10}, {-10, 10}},
      {-1e20, -1e20, 5, 7, 1, {-10, -8}, {5, 7}},                    // one end inside
      {0, -1e300, 1, 1e300, 1, {0.5, -10}, {0.5, 10}},              // nearly vertical
      {-1e15, -1e15 + 19, 1e15, 1e15 + 19, 1, {-10, 9}, {-9, 10}},  // cuts a corner
      {-4e15, 1e15 + 2, 4e15, -1e15 + 2, 1, {-10, 4.5}, {10, -0.5}},
      {-1e15, -1e15 + 21, 1e15, 1e15 + 21, 0, {-10, 10}, {-10, 10}},  // passes beside the corner
      {-1e300, 0, 1e300, 1e300, 0, {-10, 10}, {-10, 10}},  // passes far above
      // Ends of very different sizes: on the line y = 3x / 7, and 4 above it.
      {-7 * 0x1p100, -3 * 0x1p100, 7 * 0x1p200, 3 * 0x1p200, 1, {-10, -30.0 / 7}, {10, 30.0 / 7}},
      {7 * 0x1p52, 3 * 0x1p52 + 4, -7 * 0x1p100, -3 * 0x1p100, 1, {10, 30.0 / 7 + 4}, {-10, -30.0 / 7 + 4}},  // 4 above
  };
  for (const far_case& c : cases) {
    graph_point q[4];
    EXPECT_EQ(clip_segment(test_box(), c.x1, c.y1, c.x2, c.y2, q), c.result) << c.x1 << "," << c.y1;
    EXPECT_NEAR(q[1].x, c.entry.x, 1e-9) << c.x1 << "," << c.y1;
    EXPECT_NEAR(q[1].y, c.entry.y, 1e-9) << c.x1 << "," << c.y1;
    EXPECT_NEAR(q[2].x, c.exit.x, 1e-9) << c.x1 << "," << c.y1;
    EXPECT_NEAR(q[2].y, c.exit.y, 1e-9) << c.x1 << "," << c.y1;
  }
}

// The visible part of a line with far ends lies on the true line: each
// entry point is checked against the line through the two ends in exact
// rational arithmetic, and a line that crosses the box is never dropped.
TEST(GraphClip, FarEndsStayOnTheTrueLine) {
  struct rational {
    mpq_t v;
    rational() { mpq_init(v); }
    explicit rational(double d) : rational() { mpq_set_d(v, d); }
    ~rational() { mpq_clear(v); }
    rational(const rational&) = delete;
    rational& operator=(const rational&) = delete;
  };
  // The coordinate of the line through (u1, v1) and (u2, v2) at u = at.
  auto line_at = [](double u1, double v1, double u2, double v2, double at) {
    rational a1(u1), b1(v1), a2(u2), b2(v2), t(at), num, den, part;
    mpq_sub(part.v, a2.v, t.v);
    mpq_mul(num.v, b1.v, part.v);
    mpq_sub(part.v, t.v, a1.v);
    mpq_mul(part.v, b2.v, part.v);
    mpq_add(num.v, num.v, part.v);
    mpq_sub(den.v, a2.v, a1.v);
    mpq_div(num.v, num.v, den.v);
    return mpq_get_d(num.v);
  };
  // The sign of the side of (x, y) from the directed line.
  auto side = [](double x1, double y1, double x2, double y2, double x, double y) {
    rational a1(x1), b1(y1), a2(x2), b2(y2), px(x), py(y), dx, dy, l, r;
    mpq_sub(dx.v, a2.v, a1.v);
    mpq_sub(dy.v, b2.v, b1.v);
    mpq_sub(l.v, py.v, b1.v);
    mpq_mul(l.v, l.v, dx.v);
    mpq_sub(r.v, px.v, a1.v);
    mpq_mul(r.v, r.v, dy.v);
    return mpq_cmp(l.v, r.v);
  };
  view_box boxes[2];
  boxes[0] = test_box();
  boxes[1] = {1e5, 1e5 + 0.002, -7e-3, -6e-3, 1e5 + 0.001, -6.5e-3};
  fixed_sequence next{0x243f6a8885a308d3u};
  int drawn = 0;
  for (const view_box& b : boxes) {
    const double w = b.x_max - b.x_min, h = b.y_max - b.y_min;
    for (int i = 0; i < 3000; ++i) {
      // Through a point near the box, ends 2^21 to 2^1000 box sizes away on
      // either side (rounded as doubles are; the oracle takes them as they are).
      const double px = b.x_mid + next() * w, py = b.y_mid + next() * h;
      const double ux = next() * w, uy = next() * h;
      const double e1 = std::ldexp(1.0, 21 + static_cast<int>((next() + 1) * 490));
      const double e2 = i % 3 ? std::ldexp(1.0, 21 + static_cast<int>((next() + 1) * 490)) : 0.5;  // or near
      double x1 = px - ux * e1, y1 = py - uy * e1, x2 = px + ux * e2, y2 = py + uy * e2;
      if (i % 4 == 0) x1 = -x2 * std::ldexp(1.0, -(i % 97)), y1 = -y2 * std::ldexp(1.0, -(i % 97));
      if (!std::isfinite(x1 + y1 + x2 + y2) || x1 == x2 || y1 == y2) continue;
      graph_point q[4];
      const int result = clip_segment(b, x1, y1, x2, y2, q);
      const int s1 = side(x1, y1, x2, y2, b.x_min, b.y_min), s2 = side(x1, y1, x2, y2, b.x_max, b.y_min);
      const int s3 = side(x1, y1, x2, y2, b.x_max, b.y_max), s4 = side(x1, y1, x2, y2, b.x_min, b.y_max);
      const bool crosses = std::min({s1, s2, s3, s4}) < 0 && std::max({s1, s2, s3, s4}) > 0;
      const bool reaches = !(std::max(x1, x2) < b.x_min || std::min(x1, x2) > b.x_max ||
                             std::max(y1, y2) < b.y_min || std::min(y1, y2) > b.y_max);
      if (!crosses || !reaches) continue;
      ASSERT_GE(result, 1) << x1 << "," << y1 << " " << x2 << "," << y2;
      ++drawn;
      for (const graph_point& p : {q[1], q[2]}) {
        if ((p.x == x1 && p.y == y1) || (p.x == x2 && p.y == y2)) continue;  // an end inside
        // A millionth of the box (a pixel is about a thousandth), or the
        // rounding of a coordinate near 1e5.
        if (p.x == b.x_min || p.x == b.x_max)
          EXPECT_NEAR(p.y, line_at(x1, y1, x2, y2, p.x), h * 1e-6) << x1 << "," << y1 << " " << x2 << "," << y2;
        else
          EXPECT_NEAR(p.x, line_at(y1, x1, y2, x2, p.y), std::max(w * 1e-6, 3e-11))
              << x1 << "," << y1 << " " << x2 << "," << y2;
      }
    }
  }
  EXPECT_GT(drawn, 1000);
}

TEST(GraphClip, RedundantPointsTable) {
  struct redundant_case {
    std::vector<graph_point> in, out;
  };
  const redundant_case cases[] = {
      {{{0, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 1}}, {{0, 0}, {2, 0}, {2, 1}}},
      {{{5, 5}, {5, 5}}, {{5, 5}, {5, 5}}},                 // a segment keeps two points
      {{{5, 5}, {5, 5}, {5, 5}}, {{5, 5}, {5, 5}}},
      {{{0, 0}, {2, 0}, {1, 0}}, {{0, 0}, {2, 0}, {1, 0}}}, // a turning point stays
      {{{0, 0}, {0, 3}, {0, 1}, {0, 2}}, {{0, 0}, {0, 3}, {0, 1}, {0, 2}}},
      {{{0, 0}, {0, 1}, {0, 2}, {3, 2}}, {{0, 0}, {0, 2}, {3, 2}}},
      {{{1, 1}}, {{1, 1}}},
  };
  for (const redundant_case& c : cases) {
    std::vector<graph_point> p = c.in;
    int n = view_remove_redundant_points(p.data(), static_cast<int>(p.size()));
    p.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(p, c.out) << c.in.size();
  }
}

// A render state whose mapping is one pixel per unit around the origin and
// whose z box is -100..100 (screen box -50..50).
void unit_render() {
  graph_reset();
  graph.graph_hscale_calc = graph.graph_vscale_calc = 1;
  graph.graph_hoffset_calc = graph.graph_voffset_calc = 0;
  render.px_per_unit_x = render.px_per_unit_y = 1;
  render.plot_height_px = 1;  // device y = -trunc(y + 0.5)
  render.zbox = {-100, 100, -100, 100, 0, 0};
  render.screen_box = {-50, 50, -50, 50, 0, 0};
}

TEST(GraphClip, PathFiguresMoveOnceAndClose) {
  unit_render();
  RecordingDevice dev;
  render.path_active = 1;
  const graph_point square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  view_draw_polyline(dev, square, 4, 1);
  view_path_close_figure(dev);
  EXPECT_EQ(dev.calls, (std::vector<std::string>{"move_to 0 0", "polyline_to 10,0 10,-10 0,-10",
                                                 "polyline_to 0,0", "close_figure"}));
  EXPECT_EQ(render.figure_open, 0);
}

TEST(GraphClip, PolylineOutsideTheViewDrawsOnlyAlongTheZBox) {
  unit_render();
  RecordingDevice dev;
  const graph_point far[] = {{-500, 0}, {-400, 30}, {-300, 0}};
  view_draw_polyline(dev, far, 3, 0);
  ASSERT_EQ(dev.calls.size(), 1u);
  EXPECT_EQ(dev.calls[0], "polyline -99,-100 -99,-100");  // the corner (-100, 100)
}

// ---- Bezier and smooth curves ----

TEST(GraphCurves, BezierInsideIsOnePolyBezier) {
  unit_render();
  RecordingDevice dev;
  const graph_point p[4] = {{0, 0}, {10, 20}, {20, 20}, {30, 0}};
  graph_point buffer[bezier_buffer_points];
  int count = 0, depth = 0;
  view_draw_bezier(dev, p, &depth, buffer, &count, 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(dev.calls, (std::vector<std::string>{"poly_bezier 0,0 10,-20 20,-20 30,0"}));
}

TEST(GraphCurves, BezierFarOutsideAddsOnlyItsChord) {
  unit_render();
  RecordingDevice dev;
  const graph_point p[4] = {{500, 500}, {600, 700}, {700, 700}, {800, 500}};
  graph_point buffer[bezier_buffer_points];
  int count = 0, depth = 0;
  view_draw_bezier(dev, p, &depth, buffer, &count, 0);
  EXPECT_TRUE(dev.calls.empty());
  ASSERT_EQ(count, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(buffer[i], (graph_point{100, 100}));
}

TEST(GraphCurves, BezierCrossingTheZBoxJoinsWithoutGaps) {
  unit_render();
  RecordingDevice dev;
  const graph_point p[4] = {{0, 0}, {100, 150}, {200, 150}, {300, 0}};
  graph_point buffer[bezier_buffer_points];
  int count = 0, depth = 0;
  view_draw_bezier(dev, p, &depth, buffer, &count, 1);
  bezier_flush(dev, buffer, &count, 1);
  ASSERT_FALSE(dev.calls.empty());
  EXPECT_EQ(dev.calls[0], "move_to 0 0");  // one figure: move once, then runs from the current point
  EXPECT_EQ(dev.calls_starting("move_to").size(), 1u);
  EXPECT_FALSE(dev.calls_starting("poly_bezier_to").empty());
  EXPECT_FALSE(dev.calls_starting("polyline_to").empty());
  // Every device point stays within the z box.
  for (const std::string& call : dev.calls) {
    std::size_t pos = call.find(' ');
    while (pos != std::string::npos) {
      int x = 0, y = 0;
      if (std::sscanf(call.c_str() + pos + 1, "%d,%d", &x, &y) == 2) {
        EXPECT_LE(x, 100) << call;
        EXPECT_GE(-y, -100) << call;
      }
      pos = call.find(' ', pos + 1);
    }
  }
  EXPECT_EQ(dev.current, (draw_point{100, -100}));  // ends at the z box corner (100, 100) beside P3
}

TEST(GraphCurves, SplitParameterStaysInsideTheCurve) {
  const view_box z = {-100, 100, -100, 100, 0, 0}, s = {-50, 50, -50, 50, 0, 0};
  const graph_point far[4] = {{-300, 0}, {0, 0}, {0, 0}, {300, 0}};
  EXPECT_EQ(bezier_split_parameter(z, s, far, 3), 0.5);
  EXPECT_DOUBLE_EQ(bezier_split_parameter(z, s, far, 4), 0.5);  // opposite sides: at the centre
  const graph_point entering[4] = {{-300, 0}, {0, 0}, {0, 0}, {0, 10}};
  EXPECT_DOUBLE_EQ(bezier_split_parameter(z, s, entering, 5), (-75.0 + 300) / 300);
  const graph_point flat[4] = {{-300, 5}, {0, 0}, {0, 0}, {-300, 5}};  // x3 = x0
  EXPECT_EQ(bezier_split_parameter(z, s, flat, 5), 0.5);
}

TEST(GraphCurves, AverageRoundsInnerPointsAndClosedStarts) {
  const graph_point open[] = {{0, 0}, {10, 10}, {20, 0}};
  std::vector<graph_point> q, before, after;
  ASSERT_TRUE(smooth_curve_points(open, 3, 0, 10, 0, q, before, after));
  EXPECT_EQ(q[0], (graph_point{0, 0}));
  EXPECT_EQ(q[1], (graph_point{10, 5}));  // halfway to its neighbours' midpoint
  EXPECT_EQ(q[2], (graph_point{20, 0}));
  const graph_point closed[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  ASSERT_TRUE(smooth_curve_points(closed, 5, 0, 10, 1, q, before, after));
  EXPECT_EQ(q[0], (graph_point{2.5, 2.5}));
  EXPECT_EQ(q[4], q[0]);
  EXPECT_EQ(q[2], (graph_point{7.5, 7.5}));
  EXPECT_FALSE(smooth_curve_points(open, 1, 5, 5, 0, q, before, after));
}

TEST(GraphCurves, SmoothControlsFollowTheTangentAndNeverSpike) {
  const graph_point p[] = {{0, 0}, {10, 0}, {20, 0}, {20, 0}, {20, 0}, {30, 10}};
  std::vector<graph_point> q, before, after;
  ASSERT_TRUE(smooth_curve_points(p, 6, 10, 0, 0, q, before, after));
  EXPECT_EQ(after[0], p[0]);
  EXPECT_EQ(before[5], p[5]);
  EXPECT_EQ(before[1], (graph_point{5, 0}));  // 10 - 0.5 x 20 x 0.5
  EXPECT_EQ(after[1], (graph_point{15, 0}));
  EXPECT_EQ(before[3], p[3]);  // three equal points: the point itself
  EXPECT_EQ(after[3], p[3]);
}

TEST(GraphCurves, NoSmoothingOrRoundingDrawsThePlainPolyline) {
  unit_render();
  RecordingDevice dev;
  const graph_point p[] = {{0, 0}, {10, 10}, {20, 0}};
  view_draw_smooth_curve(dev, p, 3, 0, 0, 0, 0);
  EXPECT_EQ(dev.calls, (std::vector<std::string>{"polyline 0,0 10,-10 20,0"}));
  dev.calls.clear();
  view_draw_smooth_curve(dev, p, 3, 5, 0, 0, 0);
  EXPECT_EQ(dev.calls_starting("poly_bezier ").size(), 2u);
}

// ---- ticks and numbers ----

TEST(GraphAxes, StepChoice) {
  struct step_case {
    double raw, step;
    int digit;
  };
  const step_case cases[] = {{0.75, 0.5, 5}, {1.44, 1, 1}, {2.9, 2, 2}, {7.9, 5, 5},  {8.0, 10, 1},
                             {0, 1, 1},      {0.0099, 0.01, 1}, {2.5e-12, 2e-12, 2}, {NAN, 1, 1}};
  for (const step_case& c : cases) {
    linear_step s = choose_linear_step(c.raw);
    EXPECT_DOUBLE_EQ(s.step, c.step) << c.raw;
    EXPECT_EQ(s.digit, c.digit) << c.raw;
    EXPECT_DOUBLE_EQ(s.digit * s.pow / s.invpow, s.step) << c.raw;
  }
}

TEST(GraphAxes, StepFollowsScaleAndGridDensity) {
  graph_reset();
  render.plot_width_in = 7.4, render.plot_height_in = 10;
  graph.graph_hscale_calc = 0.75;
  graph.graph_vscale_calc = 0.75;
  axis_compute_linear_steps();
  EXPECT_DOUBLE_EQ(axes.step_x.step, 0.5);
  graph.grid_density = 0.25;
  axis_compute_linear_steps();
  EXPECT_DOUBLE_EQ(axes.step_x.step, 0.2);  // raw 0.1875
}

TEST(GraphAxes, NumberTexts) {
  struct number_case {
    int digit, exponent, k;
    int form_before;
    const char* text;
    int form_after;
  };
  const number_case cases[] = {
      {1, 0, 3, 0, "3", 0},
      {5, -1, 1, 0, ".5", 0},
      {1, -1, 3, 0, ".3", 0},
      {2, -1, -1, 0, "-.2", 0},
      {2, -2, 55, 0, "1.1", 0},
      {1, 0, 0, 0, "", 0},
      {5, 2, 4, 0, "2000", 0},
      {1, -11, 1, 0, "1e-011", 1},
      {5, 9, 3, 0, "1.5e+010", 1},
      {1, -3, 1234567891, 0, "1.23456789e+006", 1},  // ten digits: exponent form, cut to nine
      {1, 0, 3, 1, "3e+000", 1},
      {1, 0, 0, 1, "0", 1},
      {2, -12, -5, 0, "-1e-011", 1},
  };
  for (const number_case& c : cases) {
    int form = c.form_before;
    EXPECT_EQ(axis_format_number(c.digit, c.exponent, c.k, form), c.text) << c.digit << " " << c.exponent << " " << c.k;
    EXPECT_EQ(form, c.form_after) << c.text;
  }
}

TEST(GraphAxes, FirstTickSaturates) {
  linear_step s = choose_linear_step(1e-300);
  EXPECT_EQ(axis_first_tick(s, 1, 1e10), INT_MIN);
  s = choose_linear_step(1);
  EXPECT_EQ(axis_first_tick(s, 100, 2.5), -2);
}

}  // namespace

namespace {

// The mantissas (as mantissa x 10^exponent relative to the decade) of the
// ticks in the first full decade from 1.
std::vector<double> first_decade(const log_tick_table& t) {
  std::vector<double> values;
  for (int i = 0; i < t.count; ++i) {
    double v = t.ticks[i].mantissa * std::pow(10.0, t.ticks[i].exponent);
    if (v >= 1 - 1e-12 && v < 10 - 1e-12) values.push_back(v);
  }
  return values;
}

TEST(GraphLogTicks, ZoomedOutTicksEveryTenDecades) {
  log_tick_steps s = log_tick_choose_steps(20, 1.5, 1);
  EXPECT_EQ(s.base, 1e10);
  log_tick_table t;
  log_tick_fill(s, 35, 96.0 / 20, 717, t);  // the view starts at 10^-35
  ASSERT_GE(t.count, 3);
  for (int i = 0; i < t.count; ++i) {
    EXPECT_EQ(t.ticks[i].mantissa, 1);
    EXPECT_EQ(t.ticks[i].exponent % 10, 0) << i;
    EXPECT_EQ(t.ticks[i].flags, log_tick_numbered | log_tick_decade) << i;
    if (i > 0) {
      EXPECT_DOUBLE_EQ(t.ticks[i].value - t.ticks[i - 1].value, 10);
    }
  }
}

TEST(GraphLogTicks, HalfStepsAtAboutHalfADecadePerInch) {
  log_tick_steps s = log_tick_choose_steps(0.44, 1.5, 1);
  EXPECT_EQ(s.digit, 5);
  EXPECT_EQ(s.exponent, -1);
  EXPECT_EQ(s.hi, 6);
  EXPECT_FALSE(s.thin);
  log_tick_table t;
  log_tick_fill(s, 0.1, 96 / 0.44, 717, t);  // from 10^-0.1 to about 10^3.3
  EXPECT_EQ(first_decade(t), (std::vector<double>{1, 1.5, 2, 3, 4, 5, 6, 8}));
  for (int i = 0; i < t.count; ++i) EXPECT_TRUE(t.ticks[i].flags & log_tick_numbered) << i;
  EXPECT_NEAR(t.ticks[0].value, std::log10(0.6), 1e-12);  // at or before the near edge
}

TEST(GraphLogTicks, BaseStepOfTwoTicksAtOneAndFive) {
  log_tick_steps s = log_tick_choose_steps(4 * std::log10(2.8), 1.5, 1);
  EXPECT_EQ(s.base, 2);
  log_tick_table t;
  log_tick_fill(s, 0, 96 / 1.79, 717, t);
  EXPECT_EQ(first_decade(t), (std::vector<double>{1, 5}));
  EXPECT_EQ(t.ticks[0].flags & log_tick_decade, log_tick_decade);
  EXPECT_EQ(t.ticks[1].flags & log_tick_decade, 0u);
}

// Views over a very narrow range (as data from 1000 to 1000.01 shows, or a
// zoom that far): ticks inside the view, each at the value its mantissa and
// exponent name, increasing, some of them numbered.
TEST(GraphLogTicks, NarrowRangesGetTicksWhereTheirNumbersSay) {
  struct narrow_case {
    double lo, hi;
    int at_least;  // ticks inside the view
  };
  const narrow_case cases[] = {
      {1000, 1000.01, 5}, {1000, 1000.0001, 5}, {1, 1.000001, 5}, {0.05, 0.0500001, 3}, {7e20, 7.00001e20, 5},
  };
  const int plot = 717;
  for (const narrow_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lo) + " .. " + std::to_string(c.hi));
    const double o = -std::log10(c.lo), span = std::log10(c.hi) + o;
    const double ppd = plot / span;
    log_tick_steps s = log_tick_choose_steps(span / (plot / 96.0), 1.5, 1);
    log_tick_table t;
    log_tick_fill(s, o, ppd, plot, t);
    int inside = 0, numbered = 0;
    for (int i = 0; i < t.count; ++i) {
      const log_tick& k = t.ticks[i];
      const double named = k.mantissa * std::pow(10.0, k.exponent);
      EXPECT_NEAR(std::pow(10.0, k.value), named, named * 1e-12) << i;
      if (i > 0) {
        EXPECT_GT(k.value, t.ticks[i - 1].value) << i;
      }
      const double px = (o + k.value) * ppd;
      if (px >= -0.5 && px < plot) {
        ++inside;
        if (k.flags & log_tick_numbered) ++numbered;
      }
    }
    EXPECT_GE(inside, c.at_least) << t.count;
    EXPECT_GE(numbered, 2);
  }
}

TEST(GraphLogTicks, TableIsCutAtNinetyNine) {
  log_tick_steps s = log_tick_choose_steps(0.01, 1.5, 1);
  log_tick_table t;
  log_tick_fill(s, 0, 1, 100000, t);
  EXPECT_EQ(t.count, 99);
}

}  // namespace
