// Shapes rendered on a Qt image: a filled rectangle, a hatched and turned
// ellipse, and a square turned into a diamond, checked at a few pixels.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "frontend/qt/draw/qt_draw_device.h"
#include "frontend/qt/draw/qt_font_engine.h"
#include "graph/graph_state.h"
#include "graph/graph_window.h"
#include "graph/shapes.h"
#include "interpreter/host_api.h"
#include "interpreter/run_state.h"
#include "tests/support/fake_graph_host.h"
#include "tests/support/scripted_port.h"

namespace {

constexpr draw_color white = draw_rgb(255, 255, 255);
constexpr draw_color red = draw_rgb(255, 0, 0);
constexpr draw_color green = draw_rgb(0, 160, 0);
constexpr draw_color blue = draw_rgb(0, 0, 255);

void add(int kind) {
  shape_kind = kind;
  ASSERT_EQ(shape_add(), 0);
}

void box(double left, double right, double bottom, double top) {
  shape_param_set_left(left);
  shape_param_set_right(right);
  shape_param_set_bottom(bottom);
  shape_param_set_top(top);
}

TEST(GraphShapesImage, FilledHatchedAndTurnedShapes) {
  FakeGraphHost host;
  graph_reset();
  graph.graph_width = graph.graph_height = 7.5;
  graph.graph_hscale = graph.graph_vscale = 1;
  graph.graph_grid = graph.graph_axes = graph.graph_border = 0;
  ASSERT_EQ(graph_window_create(), 0);

  shape_param.linecolor = red;
  shape_param.fillcolor = red;
  box(1, 3, 1, 3);
  add(SW_RECTANGLE);

  shape_param.linecolor = blue;
  shape_param.fillcolor = blue;
  shape_param.filltype = fill_hatch;
  shape_param.hatch = 4;  // cross
  shape_param_set_center(5, 2);
  shape_param_set_hradius(1.5);
  shape_param_set_vradius(0.5);
  shape_param.rotate = shape_pi / 2;  // upright
  add(SW_ELLIPSE);

  shape_param.linecolor = green;
  shape_param.fillcolor = green;
  shape_param.filltype = fill_solid;
  shape_param.rotate = shape_pi / 4;
  box(1, 3, 4, 6);
  add(SW_RECTANGLE);

  QtFontEngine fonts;
  QtImageDevice dev(721, 721, 96, 96, fonts);
  ASSERT_TRUE(dev.ok());
  ASSERT_EQ(graph_render(dev, output_jpeg, 0, 0, 721, 721, 96, 96), 0);
  const pixel_mapping m = current_mapping();
  auto at = [&](double x, double y) {
    draw_color c = 0x12345678;
    EXPECT_TRUE(dev.get_pixel(map_x(m, x), map_y(m, y), c));
    return c;
  };
  EXPECT_EQ(at(2, 2), red);
  EXPECT_EQ(at(3.5, 2), white);
  // The upright ellipse: inside above its centre (turned), not beside it.
  int blue_seen = 0, white_seen = 0;
  for (double dy = -1.2; dy <= 1.2; dy += 0.02) {
    const draw_color c = at(5, 2 + dy);
    blue_seen += c == blue;
    white_seen += c == white;
  }
  EXPECT_GT(blue_seen, 2);   // hatch lines cross the figure
  EXPECT_GT(white_seen, 10); // with the background between them
  EXPECT_EQ(at(6.2, 2), white);
  // The diamond: its old corner is outside, the point above its old top inside.
  EXPECT_EQ(at(1.1, 4.1), white);
  EXPECT_EQ(at(2, 6.3), green);
  EXPECT_EQ(at(2, 5), green);
  graph_window_destroy();
}

// Geometry with a coordinate that is not a finite number (NaN, or either
// infinity: N below) draws nothing inside the view: a closed figure not at
// all, a line only its finite segments, a text nowhere. Red marks what the
// case draws; it may appear only inside the case's box (none: nowhere).
TEST(GraphShapesImage, NonFiniteCoordinatesDrawNothingInsideTheView) {
  ScriptedPort port;
  install_frontend_port(&port);
  ASSERT_EQ(host_init(), 0);
  console_mode = 0;
  FakeGraphHost host;
  QtFontEngine fonts;
  install_graph_font_engine(&fonts);
  auto run = [&](const std::string& line) {
    port.output.clear();
    EXPECT_GE(host_run_typed_line(line), 0) << line << "\n" << port.output;
  };
  struct nonfinite_case {
    const char* statements;  // N stands for the value
    double left, bottom, right, top;  // where red may be drawn, in data units
  };
  constexpr double none = 0;
  const nonfinite_case cases[] = {
      // Right comes first: SHAPE keeps left <= right, so a later right=3
      // would bring an infinite left back to 3.
      {"shape right=3, left=N, bottom=1, top=3, rectangle", none, none, none, none},
      {"shape left=1, right=3, bottom=1, top=N, rotate=30, rectangle", none, none, none, none},
      {"dim p(3,2) : p(0,0)=1 : p(0,1)=1 : p(1,0)=N : p(1,1)=3 : p(2,0)=3 : p(2,1)=2 : shape polypoints=p(), polycount=3, polygon",
       none, none, none, none},
      {"dim p(3,2) : p(0,0)=1 : p(0,1)=1 : p(1,0)=4 : p(1,1)=N : p(2,0)=3 : p(2,1)=4 : "
       "shape polypoints=p(), polycount=3, smooth=5, average=5, polygon",
       none, none, none, none},
      {"shape center=(N,2), hradius=1, vradius=1, ellipse", none, none, none, none},
      {"shape hradius=1, vradius=1, center=(2,N), rotate=30, rectangle", none, none, none, none},
      {"shape hradius=1, vradius=1, center=(N,2), characters=\"Ab\", text", none, none, none, none},
      {"shape center=(2,N), radius=1, startangle=0, endangle=3, pie", none, none, none, none},
      {"shape left=1, right=3, bottom=1, top=3, rotatecenter=(N,1), rotate=20, chord", none, none, none, none},
      {"shape linestart=(1,1), lineend=(N,4), line", none, none, none, none},
      {"shape linestart=(1,1), ctlpt1=(N,4), ctlpt2=(3,4), lineend=(4,1), bezier", none, none, none, none},
      {"shape linestart=(1,1), ctlpt1=(2,4), ctlpt2=(3,4), lineend=(4,N), bezier", none, none, none, none},
      // A polyline draws its finite segments only, plain and smoothed, and in
      // a path of its own.
      {"dim p(4,2) : p(0,0)=1 : p(0,1)=1 : p(1,0)=N : p(1,1)=3 : p(2,0)=3 : p(2,1)=1 : p(3,0)=4 : p(3,1)=2 : "
       "shape polypoints=p(), polycount=4, polyline",
       2.9, 0.9, 4.1, 2.1},
      {"dim p(4,2) : p(0,0)=1 : p(0,1)=1 : p(1,0)=N : p(1,1)=3 : p(2,0)=3 : p(2,1)=1 : p(3,0)=4 : p(3,1)=2 : "
       "shape polypoints=p(), polycount=4, smooth=5, average=5, polyline",
       2.9, 0.9, 4.1, 2.1},
      {"dim p(4,2) : p(0,0)=1 : p(0,1)=1 : p(1,0)=N : p(1,1)=3 : p(2,0)=3 : p(2,1)=1 : p(3,0)=4 : p(3,1)=2 : "
       "shape beginpath : shape polypoints=p(), polycount=4, polyline : shape closefigure : shape filltype=none, strokefill",
       0.9, 0.9, 4.1, 2.1},  // closing the figure joins (4,2) to (1,1)
      {"shape right=1, left=N, bottom=1, top=2, characters=\"Ab\", text", none, none, none, none},
      {"dim a(2,2) : shape left=1, right=1, bottom=1, top=3, characters=\"O\", polypoints=a(), charoutline : "
       "a(3,1)=N : shape polypoints=a(), plotcharoutline",
       none, none, none, none},
      {"text x=N, y=2, size=30, color=(255,0,0), string=\"nan\"", none, none, none, none},
      {"text x=2, y=N, size=30, color=(255,0,0), boxed, string=\"nan\"", none, none, none, none},
      {"text x=2, y=N, datasize=3, color=(255,0,0), string=\"nan\"", none, none, none, none},  // outlines
  };
  // The figures made from the four edges, with each edge not finite, given
  // before and after the other three (the edge passed is never brought back
  // to the finite one), by SHAPE and by CHANGESHAPE.
  std::vector<nonfinite_case> edge_cases(std::begin(cases), std::end(cases));
  std::vector<std::string> edge_statements;
  const char* const edges[] = {"left", "right", "bottom", "top"};
  const char* const finite_edges[] = {"left=1", "right=3", "bottom=1", "top=3"};
  for (const char* kind : {"rectangle", "rotate=30, rectangle", "ellipse", "startangle=0, endangle=3, pie",
                           "characters=\"Ab\", text"}) {
    for (int e = 0; e < 4; ++e) {
      std::string others;
      for (int k = 0; k < 4; ++k)
        if (k != e) others += std::string(finite_edges[k]) + ", ";
      const std::string edge = std::string(edges[e]) + "=N, ";
      edge_statements.push_back("shape " + edge + others + kind);
      edge_statements.push_back("shape " + others + edge + kind);
      edge_statements.push_back("shape left=1, right=3, bottom=1, top=3, " + std::string(kind) +
                                " : changeshape lastshapeid, " + edge + others.substr(0, others.size() - 2));
    }
  }
  for (const std::string& statement : edge_statements) edge_cases.push_back({statement.c_str(), none, none, none, none});
  for (const char* value : {"z", "i", "-i"}) {
    for (const nonfinite_case& c : edge_cases) {
      std::string statements = c.statements;
      for (std::size_t at; (at = statements.find('N')) != std::string::npos;) statements.replace(at, 1, value);
      SCOPED_TRACE(statements);
      graph_window_destroy();
      run("debug matherrok : z = 0/0 : i = 1/0 : erase p, a");
      run("graph width=6, height=6, hscale=1, vscale=1, nogrid, noaxes, noborder");
      run("shape linecolor=(0,0,255), linestart=(0,0), lineend=(5,5), line");  // the view: about 0..5
      run("shape linecolor=(255,0,0), fillcolor=(255,0,0), filltype=solid, lineweight=3");
      run(statements);
      QtImageDevice dev(577, 577, 96, 96, fonts);
      ASSERT_TRUE(dev.ok());
      ASSERT_EQ(graph_render(dev, output_jpeg, 0, 0, 577, 577, 96, 96), 0) << port.output;
      const pixel_mapping m = current_mapping();
      const int l = map_x(m, c.left), r = map_x(m, c.right), t = map_y(m, c.top), b = map_y(m, c.bottom);
      int inside = 0, outside = 0;
      for (int y = 0; y < 577; ++y)
        for (int x = 0; x < 577; ++x) {
          draw_color px = 0;
          if (!dev.get_pixel(x, y, px) || draw_red(px) < 200 || draw_green(px) > 80 || draw_blue(px) > 80) continue;
          (x >= l && x <= r && y >= t && y <= b ? inside : outside) += 1;
        }
      EXPECT_EQ(outside, 0);
      if (c.right > c.left) {
        EXPECT_GT(inside, 20);  // the finite segments are drawn
      }
    }
  }
  graph_window_destroy();
  install_graph_font_engine(nullptr);
  install_frontend_port(nullptr);
}

}  // namespace
