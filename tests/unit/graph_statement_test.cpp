// The GRAPH and PLOT statements through the interpreter's scanner, with the
// fake graph host standing in for the window.
#include <cfloat>
#include <cmath>
#include <functional>
#include <numbers>

#include "graph_test_support.h"
#include "graph/graph_params.h"
#include "graph/graph_state.h"
#include "graph/graph_statement.h"
#include "graph/graph_window.h"
#include "graph/plot.h"
#include "interpreter/functions.h"
#include "interpreter/statements.h"
#include "rizozira/long_number.h"
#include "tests/support/fake_graph_host.h"

namespace {

// Fixture for the GRAPH and PLOT statements. Each helper points the scanner at the argument text
// and runs the statement routine, so a zero result means the statement was accepted and a negative
// one is its error code.
class GraphStatementTest : public GraphWindowTest {
 protected:
  // Runs GRAPH with the keyword list args; its result.
  int graph_stmt(const std::string& args) { return run_statement(stmt_graph, args); }
  // Runs PLOT the same way as graph_stmt, on the same scanner text.
  int plot_stmt(const std::string& args) { return run_statement(stmt_plot, args); }
  // Reads the plot record of element i in graph_elements. The entry's record is dereferenced as it
  // stands, so i must name a plot that an earlier PLOT already created.
  const plot_record& plot(int i) { return *graph_elements.entries[static_cast<std::size_t>(i)].record; }
};

TEST_F(GraphStatementTest, FirstGraphOpensTheWindowWithDefaultsAndASecondEmptyOneIsRefused) {
  EXPECT_EQ(graph_stmt(""), 0);
  ASSERT_EQ(host.calls.size(), 1u);
  // The window sizes are one pixel more than the inch sizes times 96: 7.5 x 96 = 720 becomes 721,
  // and 10 x 96 = 960 becomes 961.
  EXPECT_EQ(host.calls[0], "open 721 961");  // 7.5 x 10 inches at 96 pixels per inch
  EXPECT_EQ(graph_window_is_open(), 1);
  EXPECT_EQ(graph.graph_width, 7.5);
  // Opening the window also builds the element table with 100 entries, which is the same limit
  // TablesGrowAndFill runs into.
  EXPECT_EQ(graph_elements.entries.size(), 100u);
  // An empty GRAPH while a window is already open is refused with -250 and a message.
  EXPECT_EQ(graph_stmt(""), -250);
  EXPECT_TRUE(reported("Graph already active."));
}

TEST_F(GraphStatementTest, ConsoleModeAndAMissingDisplayAreRefused) {
  // Console mode is refused with -274 before any window is tried. A host that refuses to open
  // gives -255 and leaves no window and an empty element table.
  console_mode = 1;
  EXPECT_EQ(graph_stmt("grid"), -274);
  console_mode = 0;
  host.refuse_open = true;
  EXPECT_EQ(graph_stmt(""), -255);
  EXPECT_EQ(graph_window_is_open(), 0);
  EXPECT_TRUE(graph_elements.entries.empty());
}

// Without a window: the statement's result and what it leaves in the state.
TEST_F(GraphStatementTest, KeywordTable) {
  // One table row: the argument text, the expected result, a check on the global graph state
  // afterwards, and, when it is nonzero, an error code that must appear in the output.
  struct graph_case {
    const char* args;
    int result;  // -1: ended quietly after the colour parser reported `reported`
    std::function<bool()> check;
    int reported = 0;
  };
  // Keywords apply left to right, so landscape after width=8 overrides it (10 x 7.5), while
  // width=8 after landscape gives 8 x 7.5. width=0 keeps the 7.5 default. Scales must lie between
  // 1e-306 and below 1e308. A colour triple packs its first value into the low byte: (255,0,0)
  // gives 255 and (0,0,255) gives 0xFF0000.
  const graph_case cases[] = {
      {"landscape, width=8", 0, [] { return graph.graph_width == 8 && graph.graph_height == 7.5; }},
      {"width=8, landscape", 0, [] { return graph.graph_width == 10 && graph.graph_height == 7.5; }},
      {"width=0, height=3", 0, [] { return graph.graph_width == 7.5 && graph.graph_height == 3; }},
      {"width=-1", -252, [] { return graph.graph_width == 7.5; }},
      {"width=1e9", -252, [] { return graph.graph_width == 7.5; }},
      {"hscale=2, hoffset=3", 0, [] { return graph.graph_hscale == 2 && graph.graph_hoffset == 3; }},
      {"hoffset=3, hscale=2", 0, [] { return graph.graph_hscale == 2 && graph.graph_hoffset == 3; }},
      {"hscale=1e-307", -252, [] { return graph.graph_hscale == 0; }},
      {"hscale=1e-306", 0, [] { return graph.graph_hscale == 1e-306; }},
      {"vscale=1e308", -252, [] { return graph.graph_vscale == 0; }},
      {"includexaxis=0.5", -252, [] { return graph.graph_includexaxis == 1; }},
      {"includexaxis=0, numberyaxis=0", 0,
       [] { return graph.graph_includexaxis == 0 && graph.graph_numberyaxis == 0; }},
      {"axisweight=10.5", -252, [] { return graph.graph_axisweight == 1.5; }},
      {"clearance=0.25, axisweight=0", 0, [] { return graph.graph_clearance == 0.25 && graph.graph_axisweight == 0; }},
      {"bgcolor=(255,0,0)", 0, [] { return graph.graph_bgcolor == 255; }},
      {"gridcolor=(0,0,255), axiscolor=65280", 0,
       [] { return graph.graph_gridcolor == 0xFF0000 && graph.graph_axiscolor == 0x00FF00; }},
      {"bgcolor=(1,2)", -1, [] { return graph.graph_bgcolor == 0xFFFFFF; }, 145},
      {"bgcolor=()", -1, [] { return true; }, 193},
      {"bgcolor=(0,256,0)", -1, [] { return true; }, 252},
      {"bgcolor=16777216", -1, [] { return graph.graph_bgcolor == 0xFFFFFF; }, 276},
      {"bgcolor=-1", -1, [] { return true; }, 276},
      {"hscaletype=log", 0,
       [] { return graph.graph_hscale_log == 1 && graph.graph_hlimit_min == log_limit_min; }},
      {"vscaletype=DATETIME", 0,
       [] { return graph.graph_vscale_datetime == 1 && graph.graph_vlimit_max == datetime_limit; }},
      {"hscaletype=cubic", -252, [] { return graph.graph_hscale_log == 0; }},
      {"frobnicate", -249, [] { return true; }},
      {"width 8", -251, [] { return true; }},
      {"end, print", -254, [] { return true; }},
      {"grid, end", -254, [] { return true; }},
      {"print", -253, [] { return true; }},
      {"jpeg, maximize", -253, [] { return true; }},
      {"listparms", -263, [] { return true; }},
      // The offset/scale check restores that axis's requested values.
      {"hscale=1, hoffset=200000000", -262,
       [] { return graph.graph_hscale == 0 && graph.graph_hoffset == 0 && !graph_window_is_open(); }},
      {"vscaletype=datetime, vscale=1, voffset=2e15", -296, [] { return graph.graph_vscale == 0; }},
      // Switches hold at once; values only after the whole list checks.
      {"nogrid, width=5, clearance=1", -252,
       [] { return graph.graph_grid == 0 && graph.graph_width == 7.5 && !graph_window_is_open(); }},
      {"equalscales, hscale=0", 0,
       [] {
         // With hscale=0 both scales and both offsets stay at zero. With hscale=3 the horizontal
         // scale is copied to the vertical one.
         return graph.graph_equalscales == 1 && graph.graph_hscale == 0 && graph.graph_vscale == 0 &&
                graph.graph_hoffset == 0 && graph.graph_voffset == 0;
       }},
      {"equalscales, hscale=3", 0, [] { return graph.graph_hscale == 3 && graph.graph_vscale == 3; }},
      {"hscaletype=log, equalscales", 0, [] { return graph.graph_equalscales == 1; }},
  };
  for (const graph_case& c : cases) {
    // Destroying the window before each case returns the state to its defaults. That is why
    // width=-1 still expects 7.5 after earlier cases changed the width.
    graph_window_destroy();
    port.output.clear();
    EXPECT_EQ(graph_stmt(c.args), c.result) << c.args << "\n" << port.output;
    EXPECT_TRUE(c.check()) << c.args;
    // A zero code means the case checks no reported message.
    if (c.reported) {
      EXPECT_TRUE(reported_code(c.reported)) << c.args << "\n" << port.output;
    }
  }
}

// Offsets that are not finite numbers are refused as a NaN scale or
// clearance is, with and without a window, and change nothing.
TEST_F(GraphStatementTest, NonFiniteOffsetsAreRefused) {
  math_error_ok = 1;  // 0/0 and 1/0 give NaN and infinity
  // Each argument list is tried both without a window and on a window opened with offsets 5 and 6.
  // A refusal must keep those offsets and leave the horizontal scale at 0.
  for (bool open : {false, true}) {
    for (const char* args : {"hoffset=0/0", "voffset=0/0", "hoffset=1/0", "voffset=-1/0", "hscale=0/0",
                             "clearance=0/0", "hscale=2, hoffset=0/0"}) {
      graph_window_destroy();
      if (open) {
        ASSERT_EQ(graph_stmt("hoffset=5, voffset=6"), 0);
      }
      port.output.clear();
      EXPECT_EQ(graph_stmt(args), -252) << args << " " << open;
      EXPECT_TRUE(reported_code(252)) << args << "\n" << port.output;
      // Without a window the destroy call has reset both offsets to 0.
      EXPECT_EQ(graph.graph_hoffset, open ? 5 : 0) << args;
      EXPECT_EQ(graph.graph_voffset, open ? 6 : 0) << args;
      EXPECT_EQ(graph.graph_hscale, 0) << args;
      EXPECT_EQ(graph_window_is_open(), open ? 1 : 0) << args;
    }
  }
  // Math errors are restored so later tests see them reported again.
  math_error_ok = 0;
}

TEST_F(GraphStatementTest, EqualScalesIsIgnoredOnALogAxis) {
  ASSERT_EQ(graph_stmt("vscaletype=log"), 0);
  // Once the vertical axis is logarithmic, EQUALSCALES returns -250 and the flag stays off.
  EXPECT_EQ(graph_stmt("equalscales"), -250);
  EXPECT_EQ(graph.graph_equalscales, 0);
}

TEST_F(GraphStatementTest, OnAnOpenWindowSettingsApplyAndActionsStandAlone) {
  ASSERT_EQ(graph_stmt("hscale=2"), 0);
  // The counter is cleared so that exactly one invalidation is counted for the whole next
  // statement.
  host.invalidations = 0;
  EXPECT_EQ(graph_stmt("nogrid, noborder, hscale=4"), 0);
  EXPECT_EQ(graph.graph_hscale, 4);
  // The switches clear their menu ticks at once. AXES was not named, so its tick stays set.
  EXPECT_FALSE(host.ticks[graph_menu_grid]);
  EXPECT_FALSE(host.ticks[graph_menu_border]);
  EXPECT_TRUE(host.ticks[graph_menu_axes]);
  EXPECT_EQ(graph.graph_changed, 1);
  EXPECT_EQ(host.invalidations, 1);
  EXPECT_EQ(graph_stmt("width=5"), 0);
  // The new width of 5 inches gives 5 x 96 + 1 = 481 pixels.
  EXPECT_EQ(host.calls.back(), "resize 481 961");
  EXPECT_EQ(graph_stmt("maximize"), 0);
  EXPECT_EQ(host.maximized, 1);
  // END is refused alongside a setting such as GRID but accepted alongside MAXIMIZE. Closing the
  // window puts the state back at its defaults.
  EXPECT_EQ(graph_stmt("end, grid"), -254);
  EXPECT_EQ(graph_stmt("end, maximize"), 0);
  EXPECT_EQ(graph_window_is_open(), 0);
  EXPECT_EQ(host.calls.back(), "close");
  EXPECT_EQ(graph.graph_hscale, 0);  // the state is back at its defaults
  EXPECT_EQ(graph.graph_grid, 1);
}

TEST_F(GraphStatementTest, ExportFailureEndsTheStatementAsAnError) {
  ASSERT_EQ(graph_stmt(""), 0);
  // JPEG export fails on the fake host; the statement returns a negative result and prints an
  // "ERROR - " line.
  EXPECT_LT(graph_stmt("jpeg"), 0);
  EXPECT_NE(port.output.find("ERROR - "), std::string::npos);
}

TEST_F(GraphStatementTest, ListParmsPrintsTheSettingsInForce) {
  ASSERT_EQ(graph_stmt("hscale=2, vmargin=1, equalscales"), 0);
  port.output.clear();
  EXPECT_EQ(graph_stmt("listparms"), 0);
  // The output is compared exactly, spacing included. A set HScale shows no "(automatic)", while a
  // zero VScale and zero offsets add a calculated line. HMargin -1 is printed as centered.
  EXPECT_EQ(port.output,
            "GRAPH parameters currently in effect:\n"
            "   GRID\n"
            "   AXES\n"
            "   BORDER\n"
            "   EQUALSCALES\n"
            "   IncludeXAxis =      1\n"
            "   IncludeYAxis =      1\n"
            "   NumberXAxis =      1\n"
            "   NumberYAxis =      1\n"
            "   Height       =         10 in.\n"
            "   Width        =        7.5 in.\n"
            "   HScaleType   =      Linear\n"
            "   HScale       =          2 data units/in. \n"
            "   VScaleType   =      Linear\n"
            "   VScale       =          0 data units/in. (automatic)\n"
            "                       0 data units/in. (calculated).\n"
            "   HOffset      =          0 data units (automatic)\n"
            "                         0 data units (calculated).\n"
            "   VOffset      =          0 data units (automatic)\n"
            "                         0 data units (calculated).\n"
            "   HMargin      =         -1 in. (centered)\n"
            "   VMargin      =          1 in. \n"
            "   AxisWeight   =       1.5 points.\n"
            "   Clearance    =       0.1 in.\n");
}

TEST_F(GraphStatementTest, OnlyParsingChecksButChangesNothing) {
  // In parse-only mode a valid list returns 0 and an unknown keyword still returns -249, but
  // nothing is applied: grid stays on and no window opens.
  no_execute = 1;
  EXPECT_EQ(graph_stmt("width=3, nogrid"), 0);
  EXPECT_EQ(graph_stmt("frobnicate"), -249);
  no_execute = 0;
  EXPECT_EQ(graph.graph_grid, 1);
  EXPECT_EQ(graph_window_is_open(), 0);
}

TEST_F(GraphStatementTest, AnglesByMode) {
  struct angle_case {
    int degrees;
    double value;
    int result;
    double radians;
  };
  const double pi = std::numbers::pi;
  // graph_parse_angle reduces double_accumulator to radians in [0, 2π). -90 degrees becomes 270
  // degrees, which is 3π/2, and 765 becomes 45 degrees, which is π/4. Up to ten turns are accepted
  // (3600 degrees or 20π), while 3601, 63 (just over 20π ≈ 62.83) and NaN are refused with -252.
  const angle_case cases[] = {
      {1, -90, 0, 3 * pi / 2}, {1, 3600, 0, 0}, {1, 3601, -252, 0},     {1, 720 + 45, 0, pi / 4},
      {0, -pi / 2, 0, 1.5 * pi}, {0, 20 * pi, 0, 0}, {0, 63, -252, 0}, {0, NAN, -252, 0},
  };
  for (const angle_case& c : cases) {
    set_degrees_mode(c.degrees);
    double_accumulator = c.value;
    EXPECT_EQ(graph_parse_angle(), c.result) << c.value;
    // The accumulator is checked only for accepted angles.
    if (c.result == 0) {
      EXPECT_NEAR(double_accumulator, c.radians, 1e-12) << c.value;
    }
  }
}

TEST_F(GraphStatementTest, PlotNeedsTheWindowAndChecksItsParameters) {
  EXPECT_EQ(plot_stmt("x=1, y=2"), -257);
  ASSERT_EQ(graph_stmt(""), 0);
  // Out-of-range values give -252, an unknown keyword or a bare number gives -258, and a missing
  // '=' gives -251. None of these creates a plot.
  const std::pair<const char*, int> cases[] = {
      {"lineweight=11", -252}, {"smooth=-1", -252}, {"frob=1", -258}, {"x 1", -251}, {"7", -258},
  };
  for (const auto& [args, result] : cases) EXPECT_EQ(plot_stmt(args), result) << args;
  // x without y starts a plot and then fails, so exactly one empty plot remains.
  EXPECT_EQ(plot_stmt("x=1"), -264);  // starts an empty plot, then refuses
  EXPECT_EQ(graph_elements.graph_element_count, 1);
  EXPECT_EQ(plot(0).points.size(), 0u);
}

TEST_F(GraphStatementTest, PlotsInsertInSortOrderAndStartWithAttributes) {
  ASSERT_EQ(graph_stmt(""), 0);
  // SORTEDY orders the points by y: (1,5) and then (2,3) are stored as x 2 before x 1.
  ASSERT_EQ(plot_stmt("sortedy, x=1, y=5"), 0);
  ASSERT_EQ(plot_stmt("x=2, y=3"), 0);
  ASSERT_EQ(plot(0).points.size(), 2u);
  EXPECT_EQ(plot(0).points[0].x, 2);
  EXPECT_EQ(plot(0).points[1].x, 1);
  // Equal keys keep the order given; linetype adds to the current plot.
  ASSERT_EQ(plot_stmt("color=(255,0,0), lineweight=1, x=1, y=1"), 0);
  // COLOR and LINEWEIGHT started a second plot, and this point joins that plot.
  ASSERT_EQ(plot_stmt("linetype=2, x=1, y=2"), 0);
  ASSERT_EQ(plot_stmt("x=0, y=3"), 0);
  ASSERT_EQ(graph_elements.graph_element_count, 2);
  const plot_record& p = plot(1);
  EXPECT_EQ(p.color, 255u);
  EXPECT_EQ(p.lineweight, 1);
  ASSERT_EQ(p.points.size(), 3u);
  // This plot is ordered by x: (0,3) comes first and the two x=1 points keep their order, giving y
  // values 3, 1, 2.
  EXPECT_EQ(p.points[0].y, 3);
  EXPECT_EQ(p.points[1].y, 1);
  EXPECT_EQ(p.points[2].y, 2);
  ASSERT_EQ(plot_stmt("type=2, x=1, y=1"), 0);  // type starts a new plot
  EXPECT_EQ(graph_elements.graph_element_count, 3);
  ASSERT_EQ(plot_stmt("unsorted, x=5, y=7"), 0);
  // The data extents take in the last point, so the largest x is 5.
  EXPECT_EQ(graph.data_extents_valid, 1);
  EXPECT_EQ(graph.data_x_max, 5);
  EXPECT_EQ(graph.graph_changed, 1);
}

TEST_F(GraphStatementTest, InfinitiesAreStoredAtTheirStandIns) {
  ASSERT_EQ(graph_stmt(""), 0);
  ASSERT_EQ(plot_stmt(""), 0);
  EXPECT_EQ(plot_add_point(INFINITY, -INFINITY), 0);
  EXPECT_EQ(plot_add_point(NAN, 1), 0);
  // Infinities are stored at plus or minus 21474000 and a NaN x at 0. In x order the NaN point
  // therefore comes first, even though it was added second.
  EXPECT_EQ(plot(0).points[0].x, 0);
  EXPECT_EQ(plot(0).points[1].x, 21474000.0);
  EXPECT_EQ(plot(0).points[1].y, -21474000.0);
}

TEST_F(GraphStatementTest, TablesGrowAndFill) {
  ASSERT_EQ(graph_stmt(""), 0);
  ASSERT_EQ(plot_stmt(""), 0);
  for (int i = 0; i < 51; ++i) ASSERT_EQ(plot_add_point(i, i), 0);
  // After 51 points the point table's capacity reads 100.
  EXPECT_EQ(plot(0).points.capacity(), 100u);
  for (int i = 1; i < 100; ++i) ASSERT_EQ(plot_stmt(""), 0);
  // With all 100 element entries used, a further plot is refused with -260, no plot is current and
  // the count stays at 100.
  EXPECT_EQ(plot_stmt("color=255"), -260);
  EXPECT_EQ(graph_elements.current_plot, -1);
  EXPECT_EQ(graph_elements.graph_element_count, 100);
}

TEST_F(GraphStatementTest, LogAxesRefuseZeroAndNegativePoints) {
  ASSERT_EQ(graph_stmt(""), 0);
  ASSERT_EQ(plot_stmt("x=0, y=1"), 0);
  // The existing point at x=0 blocks a logarithmic horizontal axis with -265, leaving the linear
  // flag and the -DBL_MAX limit. The vertical axis can switch because its only y is 1, and
  // log10(1) = 0.
  EXPECT_EQ(graph_stmt("hscaletype=log"), -265);
  EXPECT_EQ(graph.graph_hscale_log, 0);
  EXPECT_EQ(graph.graph_hlimit_min, -DBL_MAX);
  ASSERT_EQ(graph_stmt("vscaletype=log"), 0);
  EXPECT_NEAR(plot(0).points[0].log_y, 0, 0);
  // A negative y is refused on the logarithmic axis and is not stored. y=100 is then stored with
  // log_y 2.
  EXPECT_EQ(plot_stmt("x=1, y=-1"), -265);
  EXPECT_EQ(plot(0).points.size(), 1u);
  ASSERT_EQ(plot_stmt("x=2, y=100"), 0);
  EXPECT_EQ(plot(0).points[1].log_y, 2);
}

}  // namespace
