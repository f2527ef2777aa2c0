// End-to-end graph programs (tests/graph_programs): each runs through the
// host API with a fake graph window, its graph is rendered into an image and
// checked at the places the program's "REM expect" lines name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/qt/draw/qt_draw_device.h"
#include "frontend/qt/draw/qt_font_engine.h"
#include "session/size_settings.h"
#include "graph/datetime_ticks.h"
#include "graph/graph_state.h"
#include "graph/graph_window.h"
#include "graph/graph_window_core.h"
#include "graph/shape_geometry.h"
#include "interpreter/host_api.h"
#include "interpreter/memo.h"
#include "interpreter/run_state.h"
#include "tests/support/fake_graph_host.h"
#include "tests/support/recording_device.h"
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

// Ellipses 1e20 and 1e300 wide and 2 high about the view's centre, turned:
// each kind, filled and outlined, on its own path and alone in a path
// group, in both directions, against the exact figure. Within the view the
// ellipse is the band |v| <= 1 across the turned axis (v the distance from
// it), its curve the lines v = 1 and v = -1; the arc from 60 to 120 degrees
// is the line v = 1 (reversed, v = -1), its chord the line v = sin 60, and a
// pie's sides run along v = 0. A radius of 1e13 is drawn by the angle events
// and gives the same figure. Points within a margin of every line the
// figure may draw are left out; the lines it must draw are checked along
// their length.
TEST(GraphPrograms, HugeFiguresTurnedAreTheExactFigure) {
  window_mode_run run;
  ScriptedPort& port = run.port;
  ASSERT_EQ(host_init(), 0);
  static QtFontEngine fonts;
  install_graph_font_engine(&fonts);
  const fs::path program = fs::path(testing::TempDir()) / "huge_turned.bas";
  constexpr draw_color line = draw_rgb(255, 0, 0), fill = draw_rgb(0, 0, 255), paper = draw_rgb(255, 255, 255);
  const double chord = std::sin(60 * shape_pi / 180);
  struct kind_case {
    const char* kind;
    bool reverse;
    double lo, hi;             // the filled band, lo <= v <= hi
    std::vector<double> must;  // lines every drawing of it strokes
    std::vector<double> may;   // lines a closing of its path may stroke
  };
  const kind_case kinds[] = {
      {"ellipse", false, -1, 1, {-1, 1}, {}},
      {"arc", false, chord, 1, {1}, {chord}},
      {"arc", true, -1, chord, {-1}, {chord}},
      {"chord", false, chord, 1, {chord, 1}, {}},
      {"chord", true, -1, chord, {-1, chord}, {}},
      {"pie", false, 0, 1, {0, 1}, {}},
      {"pie", true, -1, 0, {-1, 0}, {}},
  };
  for (const double radius : {1e20, 1e300, 1e13}) {
    for (const double turn : {0.0, 30.0, 90.0, 135.0, 180.0, 270.0}) {
      for (const kind_case& k : kinds) {
        for (const bool filled : {true, false}) {
          for (const bool group : {false, true}) {
            char figure[300];
            std::snprintf(figure, sizeof figure,
                          "SHAPE %s, center=(0, 0), hradius=%.17g, vradius=1, startangle=60, endangle=120, "
                          "rotate=%g, direction=%s, filltype=%s",
                          k.kind, radius, turn, k.reverse ? "reverse" : "normal", filled ? "solid" : "none");
            SCOPED_TRACE(std::string(figure) + (group ? " in a path group" : ""));
            std::ofstream(program)
                << "GRAPH width=4, height=4, hscale=1, vscale=1, hoffset=2, voffset=2, noborder, nogrid, noaxes\n"
                << "DEGREES\n"
                << "SHAPE linecolor=(255,0,0), fillcolor=(0,0,255), lineweight=3\n"
                << (group ? "SHAPE beginpath\n" : "") << figure << "\n"
                << (group ? std::string("SHAPE endpath\nSHAPE ") + (filled ? "strokefill" : "stroke") + "\n" : "")
                << "PRINT \"plotted\"\n";
            FakeGraphHost host;
            port.output.clear();
            ASSERT_EQ(host_run_program_file(program.string(), false), 0);
            ASSERT_NE(port.output.find("plotted"), std::string::npos) << port.output;
            QtImageDevice dev(721, 961, 96, 96, fonts);
            ASSERT_TRUE(dev.ok());
            ASSERT_EQ(graph_render(dev, output_jpeg, 0, 0, 721, 961, 96, 96), 0);
            const pixel_mapping m = current_mapping();
            const view_box view = render.screen_box;
            const double c = std::cos(turn * shape_pi / 180), s = std::sin(turn * shape_pi / 180);
            // An arc alone in a group closes (and fills) as its chord.
            const bool closed = std::string(k.kind) != "arc" || group;
            std::vector<double> edges = k.must;
            edges.insert(edges.end(), k.may.begin(), k.may.end());
            if (filled && closed) edges.insert(edges.end(), {k.lo, k.hi});
            int wrong = 0, lines_seen = 0;
            auto check = [&](double u, double v, draw_color want) {
              const double x = u * c - v * s, y = u * s + v * c;
              if (x < view.x_min + 0.1 || x > view.x_max - 0.1 || y < view.y_min + 0.1 || y > view.y_max - 0.1) return;
              draw_color found = 0;
              ASSERT_TRUE(dev.get_pixel(map_x(m, x), map_y(m, y), found));
              lines_seen += want == line;
              if (found != want && ++wrong <= 3) ADD_FAILURE() << "at u=" << u << " v=" << v << ": " << std::hex << found;
            };
            for (double u = -3; u <= 3; u += 0.25) {
              for (double v = -1.95; v <= 1.95; v += 0.05) {
                bool near_edge = false;
                for (double e : edges) near_edge = near_edge || std::abs(v - e) < 0.04;
                if (near_edge) continue;
                check(u, v, filled && closed && v > k.lo && v < k.hi ? fill : paper);
              }
              for (double e : k.must) check(u, e, line);
            }
            EXPECT_GT(lines_seen, 10);
            graph_window_destroy();
          }
        }
      }
    }
  }
  install_graph_font_engine(nullptr);
  fs::remove(program);
}

// Date axes over the days the clocks change by SETDSTRULES rows: north
// (UTC+1, forward at 02:00 on the last Sunday of March, back at 03:00 on the
// last Sunday of October), south (UTC+10, forward at 02:00 on the first
// Sunday of October, back at 03:00 on the first Sunday of April) and by two
// hours on the same days. Every hour or minute tick
// reads the local time of its instant and stays on its step, and no time on
// the step between the first tick and the last is left out (a time the
// clocks repeat has two ticks, one they skip none). The screen, the printer,
// the metafile and the JPEG image draw the same tick texts.
TEST(GraphPrograms, DateAxisTicksOnTheDaysTheClocksChange) {
  struct change_day {
    const char* rule;   // the SETDSTRULES row after its years
    int zone;           // SETTIMEZONE
    const char* start;  // MAKEDATETIME's arguments for the first point
    int clock;          // its local time, minutes after midnight
    int points, every;  // the points plotted, seconds apart
    double change_at;   // minutes after the first point when the clocks change
    double change_by;   // minutes they move then
    unsigned form;      // the ticks checked
  };
  const char* north = "3, 5, 1, 60, 2, 10, 5, 1, 0, 3";
  const char* south = "10, 1, 1, 60, 2, 4, 1, 1, 0, 3";
  const char* two = "10, 1, 1, 120, 2, 4, 1, 1, 0, 3";
  const change_day days[] = {
      {north, 1, "3, 28, 2026, 18", 18 * 60, 19, 3600, 8 * 60, 60, dt_tick_hour},
      {north, 1, "10, 24, 2026, 18", 18 * 60, 19, 3600, 9 * 60, -60, dt_tick_hour},
      {south, 10, "10, 3, 2026, 18", 18 * 60, 19, 3600, 8 * 60, 60, dt_tick_hour},
      {south, 10, "4, 4, 2026, 18", 18 * 60, 19, 3600, 9 * 60, -60, dt_tick_hour},
      {north, 1, "3, 29, 2026, 1", 60, 13, 600, 60, 60, dt_tick_minute},
      {north, 1, "10, 25, 2026, 1, 30, 0, 1", 90, 13, 600, 90, -60, dt_tick_minute},
      {two, 10, "10, 3, 2026, 18", 18 * 60, 19, 3600, 8 * 60, 120, dt_tick_hour},
      {two, 10, "4, 4, 2026, 18", 18 * 60, 19, 3600, 9 * 60, -120, dt_tick_hour},
  };
  window_mode_run run;
  ScriptedPort& port = run.port;
  ASSERT_EQ(host_init(), 0);
  static QtFontEngine fonts;
  install_graph_font_engine(&fonts);
  const fs::path program = fs::path(testing::TempDir()) / "date_axis_dst.bas";
  for (const change_day& d : days) {
    SCOPED_TRACE(std::string(d.rule) + " from " + d.start);
    std::ofstream(program) << "settimezone " << d.zone << "\nsetdstrules \"on\"\ndim r(1, 12)\n"
                           << "for i = 0 to 11: read r(0, i): next\n"
                           << "data 1996, 6000000000, " << d.rule << "\nsetdstrules r\n"
                           << "graph width=7, height=3, hscaletype=datetime, includeyaxis=0\n"
                           << "t0 = makedatetime(" << d.start << ")\n"
                           << "for k = 0 to " << d.points - 1 << " : plot x=t0 + k * " << d.every << ", y=k : next\n"
                           << "h = int(t0 / 3600) : print h; t0 - h * 3600\nprint \"plotted\"\n";
    FakeGraphHost host;
    port.output.clear();
    ASSERT_EQ(host_run_program_file(program.string(), false), 0);
    ASSERT_NE(port.output.find("plotted"), std::string::npos) << port.output;
    double hours = 0, seconds = 0;
    std::istringstream(port.output) >> hours >> seconds;
    const double t0 = hours * 3600 + seconds;
    std::vector<std::string> texts[4];
    for (const int mode : {output_screen, output_printer, output_metafile, output_jpeg}) {
      RecordingDevice dev(721, 961);
      ASSERT_EQ(graph_render(dev, mode, 0, 0, 721, 961, 96, 96), 0);
      for (const std::string& call : dev.calls_starting("text_out")) {
        const std::size_t quote = call.find('\'');
        const std::string text = call.substr(quote + 1, call.size() - quote - 2);
        if (text.size() == 5 && text[2] == ':') texts[mode - 1].push_back(text);
      }
    }
    for (int mode = 1; mode < 4; ++mode) EXPECT_EQ(texts[mode], texts[0]) << mode + 1;
    const datetime_tick_table& table = datetime_ticks_x;
    const int step = d.form == dt_tick_hour ? table.steps.hour : table.steps.minute;
    ASSERT_GT(step, 1);
    // The local clock, in minutes of its day, k minutes after the first point.
    auto clock = [&](double k) {
      return static_cast<int>(std::fmod(d.clock + k + (k >= d.change_at ? d.change_by : 0), 1440));
    };
    auto on_step = [&](int minutes) {
      return d.form == dt_tick_hour ? minutes % 60 == 0 && minutes / 60 % step == 0 && minutes != 0
                                    : minutes % step == 0 && minutes % 60 != 0;
    };
    std::vector<std::string> labels;
    double first = -1, last = -1;
    for (int i = 0; i < table.count; ++i) {
      const datetime_tick& tick = table.ticks[i];
      if ((tick.flags & ~dt_tick_major) != d.form) continue;
      const double k = (tick.position - t0) / 60;
      ASSERT_EQ(k, std::floor(k));
      const int minutes = clock(k);
      char text[16];
      std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60 % 24, minutes % 60);
      labels.push_back(axis_format_datetime_label(tick, table));
      EXPECT_EQ(labels.back(), text) << k;
      EXPECT_TRUE(on_step(minutes)) << k;
      if (first < 0) first = k;
      last = k;
    }
    int want = 0;
    for (double k = first; k <= last; ++k) want += on_step(clock(k));
    EXPECT_EQ(static_cast<int>(labels.size()), want);
    EXPECT_GE(last - first, d.points * d.every / 60 / 2);
    std::vector<std::string> drawn;  // the texts of the form checked, as drawn
    for (const std::string& text : texts[0])
      if ((d.form == dt_tick_hour) == (text.substr(3) == "00")) drawn.push_back(text);
    EXPECT_EQ(drawn, labels);
    graph_window_destroy();
  }
  install_graph_font_engine(nullptr);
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
