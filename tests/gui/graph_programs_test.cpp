// End-to-end graph programs (tests/graph_programs): each runs through the
// host API with a fake graph window, its graph is rendered into an image and
// checked at the places the program's "REM expect" lines name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "frontend/qt/draw/qt_draw_device.h"
#include "frontend/qt/draw/qt_font_engine.h"
#include "session/size_settings.h"
#include "graph/graph_state.h"
#include "graph/graph_window.h"
#include "graph/graph_window_core.h"
#include "interpreter/host_api.h"
#include "interpreter/memo.h"
#include "interpreter/run_state.h"
#include "tests/support/fake_graph_host.h"
#include "tests/support/scripted_port.h"

namespace {

namespace fs = std::filesystem;

fs::path programs_folder() { return fs::path(TOV_GRAPH_PROGRAMS_DIR); }

// The error a program expects its run to end with ("REM expect error TEXT":
// "ERROR - TEXT" in its output), empty when it expects none.
std::string expected_error(const fs::path& program) {
  std::ifstream in(program);
  std::string line;
  const std::string mark = "REM expect error ";
  while (std::getline(in, line))
    if (line.rfind(mark, 0) == 0) return "ERROR - " + line.substr(mark.size());
  return {};
}

// Whether a program expects its run to leave no graph window ("REM expect
// no graph"): then there is no graph to check.
bool expects_no_graph(const fs::path& program) {
  std::ifstream in(program);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("REM expect no graph", 0) == 0) return true;
  return false;
}

// Window mode with a scripted front-end port for the programs of a test;
// console mode and the memo switch come back as they were.
struct window_mode_run {
  ScriptedPort port;
  const std::uint32_t saved_console = console_mode;
  const bool saved_off = memo.off;
  window_mode_run() {
    install_frontend_port(&port);
    size_settings_reset_current();
    console_mode = 0;
  }
  ~window_mode_run() {
    memo_switch_off(saved_off);
    console_mode = saved_console;
    interpreter_reset();
    install_frontend_port(nullptr);
  }
  window_mode_run(const window_mode_run&) = delete;
  window_mode_run& operator=(const window_mode_run&) = delete;
};

TEST(GraphPrograms, RenderAsTheyExpect) {
  window_mode_run run;
  ScriptedPort& port = run.port;
  ASSERT_EQ(host_init(), 0);
  static QtFontEngine fonts;
  install_graph_font_engine(&fonts);  // TEXT measures as it adds
  int programs = 0;
  // Each program runs with the memos and again on the general road alone.
  for (const bool off : {false, true}) {
    memo_switch_off(off);
    SCOPED_TRACE(off ? "memos off" : "memos on");
    for (const fs::directory_entry& entry : fs::directory_iterator(programs_folder())) {
      if (entry.path().extension() != ".bas") continue;
      ++programs;
      SCOPED_TRACE(entry.path().filename().string());
      FakeGraphHost host;
      port.output.clear();
      ASSERT_EQ(host_run_program_file(entry.path().string(), false), 0) << port.output;
      const std::string error = expected_error(entry.path());
      EXPECT_NE(port.output.find(error.empty() ? "plotted" : error), std::string::npos) << port.output;
      if (error.empty()) {
        EXPECT_EQ(port.output.find("ERROR"), std::string::npos) << port.output;
      }
      if (expects_no_graph(entry.path())) {
        EXPECT_FALSE(error.empty());  // a run that ends the graph ends with its error
        EXPECT_EQ(graph_window_is_open(), 0);
        continue;
      }
      ASSERT_EQ(graph_window_is_open(), 1);
      QtImageDevice dev(721, 961, 96, 96, fonts);
      ASSERT_TRUE(dev.ok());
      ASSERT_EQ(graph_render(dev, output_jpeg, 0, 0, 721, 961, 96, 96), 0) << port.output;
      const pixel_mapping m = current_mapping();
      std::ifstream in(entry.path());
      std::string line;
      int checks = 0;
      while (std::getline(in, line)) {
        double x = 0, y = 0;
        unsigned color = 0;
        if (std::sscanf(line.c_str(), "REM expect x=%lf y=%lf color=%x", &x, &y, &color) != 3) continue;
        ++checks;
        if (graph.graph_hscale_log) x = std::log10(x);
        if (graph.graph_vscale_log) y = std::log10(y);
        draw_color found = 0x12345678;
        EXPECT_TRUE(dev.get_pixel(map_x(m, x), map_y(m, y), found)) << line;
        EXPECT_EQ(found, color) << line;
      }
      EXPECT_GT(checks, 0);
      graph_window_destroy();
    }
  }
  EXPECT_GE(programs, 4);
  install_graph_font_engine(nullptr);
}

// CHANGESHAPE's POLYPOINTS and POLYCOUNT pair, whose value calls a function
// that ends the graph, ends and opens it again, or deletes the shape, stops
// with the error every other keyword gives then (in either order of the pair).
TEST(GraphPrograms, ChangeShapePointPairFindsItsShapeAgain) {
  struct pair_case {
    const char* pair;
    const char* body;
    const char* error;
  };
  const pair_case cases[] = {
      {"polypoints=o(), polycount=f(3)", "GRAPH END", "ERROR - Graph not active."},
      {"polycount=f(3), polypoints=o()", "GRAPH END", "ERROR - Graph not active."},
      {"polypoints=o(), polycount=f(3)", "GRAPH END : GRAPH", "ERROR - Missing or Invalid Shape-ID."},
      {"polypoints=o(), polycount=f(3)", "DELETESHAPE LASTSHAPEID", "ERROR - Missing or Invalid Shape-ID."},
      {"polycount=f(3), polypoints=o()", "DELETESHAPE LASTSHAPEID", "ERROR - Missing or Invalid Shape-ID."},
  };
  window_mode_run run;
  ScriptedPort& port = run.port;
  ASSERT_EQ(host_init(), 0);
  const fs::path program = fs::path(testing::TempDir()) / "changeshape_point_pair.bas";
  for (const bool off : {false, true}) {
    memo_switch_off(off);
    for (const pair_case& c : cases) {
      SCOPED_TRACE(std::string(c.pair) + " / " + c.body + (off ? " (memos off)" : ""));
      std::ofstream(program) << "GRAPH width=7.5, height=10, hscale=1, vscale=1, hoffset=0, voffset=0\n"
                                "DIM o(3, 2)\n"
                                "o(0, 0) = 1 : o(0, 1) = 1 : o(1, 0) = 5 : o(1, 1) = 1 : o(2, 0) = 3 : o(2, 1) = 5\n"
                                "DEF f(x) = GOSUB 100\n"
                                "SHAPE polypoints=o(), polycount=2, polyline\n"
                                "CHANGESHAPE LASTSHAPEID, "
                             << c.pair << "\nPRINT \"not reached\"\nEND\n100 " << c.body << "\nRETURN 3\n";
      FakeGraphHost host;
      port.output.clear();
      ASSERT_EQ(host_run_program_file(program.string(), false), 0) << port.output;
      EXPECT_NE(port.output.find(c.error), std::string::npos) << port.output;
      EXPECT_EQ(port.output.find("not reached"), std::string::npos) << port.output;
      graph_window_destroy();
    }
  }
  fs::remove(program);
}

// A filled unit circle zoomed in 92 times with the Up key (each step by
// 1.5 about the view's centre, the origin): the view, some 1e-15 wide, sees
// the circle about (0.7071067811865476, 0.7071067811865476), 6.8e-17 more
// than 1 away, as the half plane x + y > 9.67e-17 (the angle events bent
// its edge and filled a wedge).
TEST(GraphPrograms, UnitCircleZoomedFarInIsAHalfPlane) {
  window_mode_run run;
  ScriptedPort& port = run.port;
  ASSERT_EQ(host_init(), 0);
  static QtFontEngine fonts;
  install_graph_font_engine(&fonts);
  const fs::path program = fs::path(testing::TempDir()) / "unit_circle_zoomed.bas";
  std::ofstream(program) << "GRAPH width=7.5, height=10, hscale=1, vscale=1, hoffset=3.75, voffset=5, nogrid, noaxes\n"
                            "SHAPE ellipse, center=(0.7071067811865476, 0.7071067811865476), radius=1, "
                            "fillcolor=(0,0,255), linecolor=(0,0,255)\n"
                            "PRINT \"plotted\"\n";
  FakeGraphHost host;
  ASSERT_EQ(host_run_program_file(program.string(), false), 0);
  ASSERT_NE(port.output.find("plotted"), std::string::npos) << port.output;
  QtImageDevice dev(721, 961, 96, 96, fonts);
  ASSERT_TRUE(dev.ok());
  ASSERT_EQ(graph_render(dev, output_jpeg, 0, 0, 721, 961, 96, 96), 0);
  const double start_scale = graph.graph_hscale_calc;
  for (int i = 0; i < 92; ++i) {
    graph_key_pressed(graph_key_up);
    ASSERT_EQ(graph_render(dev, output_jpeg, 0, 0, 721, 961, 96, 96), 0);  // the next step zooms from here
  }
  EXPECT_NEAR(graph.graph_hscale_calc / start_scale, std::pow(1.5, -92), 1e-3 * std::pow(1.5, -92));
  const view_box& view = render.screen_box;
  const double width = view.x_max - view.x_min;
  const pixel_mapping m = current_mapping();
  int blue = 0, white = 0;
  for (int i = 1; i < 20; ++i) {
    for (int j = 1; j < 20; ++j) {
      const double x = view.x_min + width * i / 20, y = view.y_min + (view.y_max - view.y_min) * j / 20;
      const double beyond = (x + y - 9.667293313452913e-17) / std::sqrt(2.0);  // from the edge, inwards
      if (std::abs(beyond) < width * 0.02) continue;
      draw_color found = 0;
      ASSERT_TRUE(dev.get_pixel(map_x(m, x), map_y(m, y), found)) << x << "," << y;
      EXPECT_EQ(found, beyond > 0 ? 0xff0000u : 0xffffffu) << x << "," << y;
      ++(beyond > 0 ? blue : white);
    }
  }
  EXPECT_GT(blue, 100);
  EXPECT_GT(white, 100);
  graph_window_destroy();
  install_graph_font_engine(nullptr);
  fs::remove(program);
}

}  // namespace
