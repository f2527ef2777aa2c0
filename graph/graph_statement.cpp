// The GRAPH statement and its LISTPARMS listing. Switches take effect as
// they are read; values are collected and applied only after the whole list
// has been read and checked, in a fixed order that differs with and without
// an open window.
#include "graph/graph_statement.h"

#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

#include "graph/graph_params.h"
#include "graph/graph_state.h"
#include "graph/graph_window.h"
#include "graph/plot.h"
#include "interpreter/errors.h"
#include "interpreter/keywords.h"
#include "interpreter/output.h"
#include "interpreter/run_state.h"
#include "interpreter/scanner.h"
#include "ports/graph_host_port.h"

namespace {

// graph_keywords token codes (positions in the table).
enum graph_word : int {
  GW_WIDTH = 0, GW_HEIGHT, GW_PORTRAIT, GW_LANDSCAPE, GW_PRINT, GW_END, GW_HSCALE, GW_VSCALE, GW_HOFFSET,
  GW_VOFFSET, GW_HMARGIN, GW_VMARGIN, GW_AXISWEIGHT, GW_BORDER, GW_NOBORDER, GW_GRID, GW_NOGRID, GW_METAFILE,
  GW_LISTPARMS, GW_INCLUDEXAXIS, GW_INCLUDEYAXIS, GW_HSCALETYPE, GW_VSCALETYPE, GW_AXES, GW_NOAXES,
  GW_EQUALSCALES, GW_BGCOLOR, GW_GRIDCOLOR, GW_CLEARANCE, GW_NUMBERXAXIS, GW_NUMBERYAXIS, GW_MAXIMIZE,
  GW_AXISCOLOR, GW_JPEG, GW_LOCKSCREEN,
};

// The bound is in inches. At 96 pixels per inch, the largest width of 1000 gives 96000 pixels,
// which leaves the pixel sizes of a render far inside an int.
constexpr double max_graph_inches = 1000;  // keeps every pixel size of a render within an int

// An optional double value of the statement.
struct given {
  // Tells a value that was never given apart from a given 0, so the apply steps change only what
  // the statement named. Assigning a double both stores the value and marks it given.
  bool set = false;
  double value = 0;
  void operator=(double v) {
    set = true;
    value = v;
  }
};

// The values a GRAPH statement collects before applying them.
struct graph_request {
  given width, height, hscale, vscale, hoffset, voffset, hmargin, vmargin, axisweight, clearance;
  // -1 means the type was not given.
  int hscaletype = -1, vscaletype = -1;  // scale_linear, scale_log, scale_datetime
  // -1 means the colour was not given. read_color stores only a result of graph_parse_color that
  // is not negative, so any stored colour is 0 or more.
  int bgcolor = -1, gridcolor = -1, axiscolor = -1;
  bool listparms = false, end = false, print = false, metafile = false, jpeg = false, maximize = false;
  // stmt_graph uses these counts to require that END, PRINT, METAFILE or JPEG stands alone.
  // MAXIMIZE adds to neither count.
  int action_count = 0;   // end, print, metafile, jpeg
  int other_count = 0;    // every other handled word except maximize
  int action_column = 0;  // column of the last action or maximize word
  // Set by any counted word except LISTPARMS. On an open window it chooses between a redraw and
  // the "already active" error.
  bool changed = false;
};

// While only parsing, every word and value is still scanned so the syntax is checked, but nothing
// in graph is written and no value is range-checked.
bool only_parsing() { return prescan_mode || no_execute; }

// A switch word: set at once (not while only parsing).
void set_switch(int& target, int value) {
  if (!only_parsing()) target = value;
}

// Reads "=" and a value 0 or 1 for a switch; 0 or a negative code.
int read_zero_one(int& target) {
  // The number is read even while only parsing, so the scanner moves past it.
  if (graph_expect_equals() < 0) return -err_missing_sign;
  int r = graph_read_number(err_invalid_value_for_graph_plot);
  if (r < 0) return r;
  if (only_parsing()) return 0;
  // Only exactly 0 or 1 passes: 0.5 or 2 is reported as an invalid value.
  if (double_accumulator != 0 && double_accumulator != 1) return report_error(err_invalid_value_for_graph_plot);
  target = static_cast<int>(double_accumulator);
  return 0;
}

// Reads "=" and a number into slot after the check lo..hi (no check when lo > hi).
int read_value(given& slot, double lo, double hi) {
  if (graph_expect_equals() < 0) return -err_missing_sign;
  int r = graph_read_number(err_invalid_value_for_graph_plot);
  if (r < 0) return r;
  if (only_parsing()) return 0;
  // Passing lo greater than hi turns the check off. The margins use 1, 0, so negative margins
  // (centred) and any size are accepted.
  if (lo <= hi && graph_check_param_range(lo, hi) < 0) return -err_invalid_value_for_graph_plot;
  slot = double_accumulator;
  return 0;
}

// Reads a scale: 0, or 1e-306..1e307.
int read_scale(given& slot) {
  if (graph_expect_equals() < 0) return -err_missing_sign;
  int r = graph_read_number(err_invalid_value_for_graph_plot);
  if (r < 0) return r;
  if (only_parsing()) return 0;
  // 0 always passes, because it asks for an automatic scale. Any other value must lie in
  // graph_scale_min..graph_scale_max, so 1e-307 is refused.
  if (double_accumulator != 0 && graph_check_param_range(graph_scale_min, graph_scale_max) < 0)
    return -err_invalid_value_for_graph_plot;
  slot = double_accumulator;
  return 0;
}

// Reads "=" and linear, log or datetime.
int read_scale_type(int& target, bool& log_chosen) {
  if (graph_expect_equals() < 0) return -err_missing_sign;
  skip_blanks();
  // Points a later error at the start of the type word.
  error_column = static_cast<int>(scan_column());
  expr_item item;
  int type = get_item(item, GI_DATA_VALUE | GI_LIST);
  if (type < 0) return -1;
  if (type != ITEM_STRING) return report_error(err_invalid_value_for_graph_plot);
  std::string_view word(string_accumulator, static_cast<std::size_t>(string_accumulator_length));
  if (names_equal(word, "linear")) target = scale_linear;
  else if (names_equal(word, "log")) target = scale_log;
  else if (names_equal(word, "datetime")) target = scale_datetime;
  else return report_error(err_invalid_value_for_graph_plot);
  // Set only for log. The caller then turns EQUALSCALES off.
  log_chosen = target == scale_log;
  return 0;
}

int read_color(int& target) {
  if (graph_expect_equals() < 0) return -err_missing_sign;
  int color = graph_parse_color();
  if (color < 0) return -1;
  target = color;
  return 0;
}

// Reads one keyword's value or applies its switch.
int handle_word(int word, graph_request& rq) {
  switch (word) {
    // The range allows 0, but both apply paths ignore a width or height that is not above 0. So
    // WIDTH=0 is accepted and leaves the width as it was.
    case GW_WIDTH: return read_value(rq.width, 0, max_graph_inches);
    case GW_HEIGHT: return read_value(rq.height, 0, max_graph_inches);
    // These set the same slots as WIDTH and HEIGHT, so whichever word comes later in the statement
    // wins.
    case GW_PORTRAIT:
      rq.width = 7.5;
      rq.height = 10;
      return 0;
    case GW_LANDSCAPE:
      rq.width = 10;
      rq.height = 7.5;
      return 0;
    case GW_HSCALE:
    case GW_VSCALE: {
      given value;
      int r = read_scale(value);
      // While only parsing nothing was read into value, so rq stays untouched.
      if (r < 0 || !value.set) return r;
      given& own = word == GW_HSCALE ? rq.hscale : rq.vscale;
      given& own_offset = word == GW_HSCALE ? rq.hoffset : rq.voffset;
      own = value.value;
      // A zero scale is automatic and makes this axis's offset automatic too. The order of words
      // matters: "HOFFSET=5, HSCALE=0" leaves the offset at 0, while "HSCALE=0, HOFFSET=5" leaves
      // it at 5.
      if (value.value == 0) own_offset = 0;
      // This reads the switch in force. An EQUALSCALES earlier in the same statement has already
      // set it, except while only parsing, so it then applies here.
      if (graph.graph_equalscales) {
        given& other = word == GW_HSCALE ? rq.vscale : rq.hscale;
        given& other_offset = word == GW_HSCALE ? rq.voffset : rq.hoffset;
        other = value.value;
        if (value.value == 0) other_offset = 0;
      }
      return 0;
    }
    // Any finite offset: NaN and the infinities would leave a side without
    // numbers, grid or axis.
    case GW_HOFFSET: return read_value(rq.hoffset, -DBL_MAX, DBL_MAX);
    case GW_VOFFSET: return read_value(rq.voffset, -DBL_MAX, DBL_MAX);
    case GW_HMARGIN: return read_value(rq.hmargin, 1, 0);
    case GW_VMARGIN: return read_value(rq.vmargin, 1, 0);
    case GW_AXISWEIGHT: return read_value(rq.axisweight, 0, 10);
    case GW_CLEARANCE: return read_value(rq.clearance, 0, 0.25);
    // Switches write graph at once. A later failing word in the same statement does not undo them.
    case GW_BORDER: set_switch(graph.graph_border, 1); return 0;
    case GW_NOBORDER: set_switch(graph.graph_border, 0); return 0;
    case GW_GRID: set_switch(graph.graph_grid, 1); return 0;
    case GW_NOGRID: set_switch(graph.graph_grid, 0); return 0;
    case GW_AXES: set_switch(graph.graph_axes, 1); return 0;
    case GW_NOAXES: set_switch(graph.graph_axes, 0); return 0;
    case GW_INCLUDEXAXIS: return read_zero_one(graph.graph_includexaxis);
    case GW_INCLUDEYAXIS: return read_zero_one(graph.graph_includeyaxis);
    case GW_NUMBERXAXIS: return read_zero_one(graph.graph_numberxaxis);
    case GW_NUMBERYAXIS: return read_zero_one(graph.graph_numberyaxis);
    case GW_LOCKSCREEN: return read_zero_one(graph.graph_lockscreen);
    case GW_HSCALETYPE:
    case GW_VSCALETYPE: {
      bool log_chosen = false;
      int r = read_scale_type(word == GW_HSCALETYPE ? rq.hscaletype : rq.vscaletype, log_chosen);
      // Turns EQUALSCALES off at once, before the new type is applied.
      if (r == 0 && log_chosen) set_switch(graph.graph_equalscales, 0);
      return r;
    }
    case GW_EQUALSCALES:
      // Ignored on a logarithmic axis: nothing is counted or changed.
      if (graph.graph_hscale_log || graph.graph_vscale_log) return 1;
      set_switch(graph.graph_equalscales, 1);
      // Copies the stored horizontal scale, not an HSCALE given earlier in this statement. A
      // stored 0 (automatic) copies nothing.
      if (graph.graph_hscale != 0) rq.vscale = graph.graph_hscale;
      return 0;
    case GW_BGCOLOR: return read_color(rq.bgcolor);
    case GW_GRIDCOLOR: return read_color(rq.gridcolor);
    case GW_AXISCOLOR: return read_color(rq.axiscolor);
    case GW_LISTPARMS: rq.listparms = true; return 0;
    case GW_END: rq.end = true; return 0;
    case GW_PRINT: rq.print = true; return 0;
    case GW_METAFILE: rq.metafile = true; return 0;
    case GW_JPEG: rq.jpeg = true; return 0;
    case GW_MAXIMIZE: rq.maximize = true; return 0;
  }
  // Any code the switch does not handle is reported as an invalid GRAPH function.
  return report_error(err_invalid_graph_function);
}

bool is_action(int word) { return word == GW_END || word == GW_PRINT || word == GW_METAFILE || word == GW_JPEG; }

// Sets the scale type of one axis with its limits; a change makes that axis's
// scale and offset automatic.
void apply_scale_type(int horizontal, int type) {
  // Picks the flags and limits of one axis by reference, so one body serves both axes.
  int& log_flag = horizontal ? graph.graph_hscale_log : graph.graph_vscale_log;
  int& datetime_flag = horizontal ? graph.graph_hscale_datetime : graph.graph_vscale_datetime;
  double& lo = horizontal ? graph.graph_hlimit_min : graph.graph_vlimit_min;
  double& hi = horizontal ? graph.graph_hlimit_max : graph.graph_vlimit_max;
  log_flag = type == scale_log;
  datetime_flag = type == scale_datetime;
  if (type == scale_log) {
    lo = log_limit_min;
    hi = log_limit_max;
  } else if (type == scale_datetime) {
    lo = -datetime_limit;
    hi = datetime_limit;
  } else {
    lo = -DBL_MAX;
    hi = DBL_MAX;
  }
  (horizontal ? graph.graph_hscale : graph.graph_vscale) = 0;
  (horizontal ? graph.graph_hoffset : graph.graph_voffset) = 0;
}

// The offset/scale check; a failing axis gets its remembered requested scale
// and offset back. 0 or the reported -262 / -296.
int check_offset_scale(double saved_hscale, double saved_hoffset, double saved_vscale, double saved_voffset) {
  // The horizontal axis is checked first, and the first failure returns at once. Example: offset
  // 1e9 with scale 1 gives a ratio of 1e9, above 100000010, so that axis gets its saved scale and
  // offset back. An offset of 1e8 with scale 1 passes.
  for (int horizontal = 1; horizontal >= 0; --horizontal) {
    double& scale = horizontal ? graph.graph_hscale : graph.graph_vscale;
    double& offset = horizontal ? graph.graph_hoffset : graph.graph_voffset;
    bool datetime = horizontal ? graph.graph_hscale_datetime : graph.graph_vscale_datetime;
    // An automatic scale or a zero offset has no ratio to check.
    if (scale == 0 || offset == 0) continue;
    double limit = datetime ? datetime_offset_scale_limit : linear_offset_scale_limit;
    if (std::fabs(offset / scale) > limit) {
      scale = horizontal ? saved_hscale : saved_vscale;
      offset = horizontal ? saved_hoffset : saved_voffset;
      return report_error(datetime ? err_graph_offset_scale_too_large_296 : err_graph_offset_scale_too_large);
    }
  }
  return 0;
}

void apply_colors(const graph_request& rq) {
  if (rq.bgcolor >= 0) graph.graph_bgcolor = static_cast<draw_color>(rq.bgcolor);
  if (rq.gridcolor >= 0) graph.graph_gridcolor = static_cast<draw_color>(rq.gridcolor);
  if (rq.axiscolor >= 0) graph.graph_axiscolor = static_cast<draw_color>(rq.axiscolor);
}

void apply_page_values(const graph_request& rq) {
  if (rq.hmargin.set) graph.graph_hmargin = rq.hmargin.value;
  if (rq.vmargin.set) graph.graph_vmargin = rq.vmargin.value;
  if (rq.clearance.set) graph.graph_clearance = rq.clearance.value;
  if (rq.axisweight.set) graph.graph_axisweight = rq.axisweight.value;
}

// Without a window: store the settings and open the window.
int apply_without_window(const graph_request& rq, double sh, double oh, double sv, double ov) {
  // Values that are not above 0 are ignored; see WIDTH.
  if (rq.width.set && rq.width.value > 0) graph.graph_width = rq.width.value;
  if (rq.height.set && rq.height.value > 0) graph.graph_height = rq.height.value;
  // Types come first, because apply_scale_type resets the scale and offset. Given scales and
  // offsets written after it survive.
  if (rq.hscaletype >= 0) apply_scale_type(1, rq.hscaletype);
  if (rq.vscaletype >= 0) apply_scale_type(0, rq.vscaletype);
  if (rq.hscale.set) {
    graph.graph_hscale = rq.hscale.value;
    // A newly given scale without an offset gets an automatic offset. A given offset is written
    // back by the lines below.
    graph.graph_hoffset = 0;
  }
  if (rq.vscale.set) {
    graph.graph_vscale = rq.vscale.value;
    graph.graph_voffset = 0;
  }
  if (rq.hoffset.set) graph.graph_hoffset = rq.hoffset.value;
  if (rq.voffset.set) graph.graph_voffset = rq.voffset.value;
  // Page values are stored before the check, so they stay even when the check fails. Colours are
  // stored only after it passes.
  apply_page_values(rq);
  int r = check_offset_scale(sh, oh, sv, ov);
  if (r < 0) return r;
  apply_colors(rq);
  // The window opens only when every value passed the check.
  return graph_window_create();
}

// A scale type change on an open window; "log" fills the plots' log columns
// and falls back to linear when a point cannot be shown.
int change_scale_type(int horizontal, int type) {
  int log_now = horizontal ? graph.graph_hscale_log : graph.graph_vscale_log;
  int datetime_now = horizontal ? graph.graph_hscale_datetime : graph.graph_vscale_datetime;
  // The type in force: log takes precedence over datetime, and neither flag means linear.
  int now = log_now ? scale_log : datetime_now ? scale_datetime : scale_linear;
  // Choosing the type already in force changes nothing, so its scale and offset stay as they were.
  if (type == now) return 0;
  apply_scale_type(horizontal, type);
  if (type == scale_log) {
    // Fills the log columns. If any point cannot be shown, the axis goes back to linear (automatic
    // again) and the error is returned.
    int r = plot_compute_logs();
    if (r < 0) {
      apply_scale_type(horizontal, scale_linear);
      return r;
    }
  }
  return 0;
}

int apply_with_window(const graph_request& rq, double sh, double oh, double sv, double ov) {
  GraphHostPort& host = graph_host_port();
  // LISTPARMS returns before anything else is applied. Other values given with it on an open
  // window take no effect.
  if (rq.listparms) return graph_list_parms();
  if (rq.end) return graph_window_destroy();
  if (rq.print || rq.metafile || rq.jpeg) {
    int r = rq.print ? graph_print() : rq.metafile ? graph_export_metafile() : graph_export_jpeg();
    // Only a negative result goes to graph_report_export_failure.
    return r < 0 ? graph_report_export_failure(r) : 0;  // a cancel is quiet
  }
  bool new_size = false;
  if (rq.width.set && rq.width.value > 0) {
    graph.graph_width = rq.width.value;
    new_size = true;
  }
  if (rq.height.set && rq.height.value > 0) {
    graph.graph_height = rq.height.value;
    new_size = true;
  }
  if (new_size) {
    graph.graph_window_reset_size = 1;
    // The window size is the graph size in screen pixels plus one. Example: 7.5 in at 96 pixels
    // per inch gives 720 + 1 = 721.
    host.resize(graph_pixel(graph.graph_width * host.screen_px_per_inch_x()) + 1,
                graph_pixel(graph.graph_height * host.screen_px_per_inch_y()) + 1);
  }
  if (rq.hscaletype >= 0) {
    int r = change_scale_type(1, rq.hscaletype);
    if (r < 0) return r;
  }
  if (rq.vscaletype >= 0) {
    int r = change_scale_type(0, rq.vscaletype);
    if (r < 0) return r;
  }
  // Unlike the path without a window, a given scale does not clear the offset here. Offsets change
  // only when given, or through a zero scale in handle_word.
  if (rq.hscale.set) graph.graph_hscale = rq.hscale.value;
  if (rq.vscale.set) graph.graph_vscale = rq.vscale.value;
  if (rq.hoffset.set) graph.graph_hoffset = rq.hoffset.value;
  if (rq.voffset.set) graph.graph_voffset = rq.voffset.value;
  int r = check_offset_scale(sh, oh, sv, ov);
  if (r < 0) return r;
  apply_colors(rq);
  apply_page_values(rq);
  // Keeps the menu checks in step with switches this statement may have set.
  host.check_menu_item(graph_menu_grid, graph.graph_grid == 1);
  host.check_menu_item(graph_menu_border, graph.graph_border == 1);
  host.check_menu_item(graph_menu_axes, graph.graph_axes == 1);
  // Something changed: mark the graph changed and invalidate the window so it redraws. A lone
  // MAXIMIZE only maximizes. A statement with nothing to do on an open window, such as a bare
  // GRAPH, is an error.
  if (rq.changed) {
    graph_mark_changed();
    host.invalidate();
    if (rq.maximize) host.maximize();
    return 0;
  }
  if (rq.maximize) {
    host.maximize();
    return 0;
  }
  return report_error(err_graph_already_active);
}

// print_text of one formatted value.
__attribute__((format(printf, 1, 2))) void print_format(const char* format, ...) {
  // Formatted text longer than 159 characters is cut off.
  char line[160];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  print_text(line);
}

const char* scale_type_name(int log, int datetime) { return log ? "Log\n" : datetime ? "DateTime\n" : "Linear\n"; }

// The calculated companion of an automatic (0) requested value.
void print_calculated(double requested, const char* calculated_line) {
  // An automatic value (0) is followed by "(automatic)" and the calculated value on the next line.
  // Any other value just ends its line.
  if (requested == 0) {
    print_text("(automatic)\n");
    print_text(calculated_line);
  } else {
    print_text("\n");
  }
}

// "%10.6g" gives the value a width of 10 with 6 significant digits, matching the requested value
// printed above it.
std::string calculated(const char* prefix, double value, const char* unit) {
  char text[120];
  std::snprintf(text, sizeof text, "%s%10.6g %s (calculated).\n", prefix, value, unit);
  return text;
}

}  // namespace

// Lists the switches, sizes, scale types, requested and calculated scales and offsets, margins,
// axis weight and clearance.
int graph_list_parms() {
  print_text("GRAPH parameters currently in effect:\n");
  print_text(graph.graph_grid ? "   GRID\n" : "   NOGRID\n");
  print_text(graph.graph_axes ? "   AXES\n" : "   NOAXES\n");
  print_text(graph.graph_border ? "   BORDER\n" : "   NOBORDER\n");
  if (graph.graph_equalscales) print_text("   EQUALSCALES\n");
  print_format("   IncludeXAxis =   %4d\n", graph.graph_includexaxis);
  print_format("   IncludeYAxis =   %4d\n", graph.graph_includeyaxis);
  print_format("   NumberXAxis =   %4d\n", graph.graph_numberxaxis);
  print_format("   NumberYAxis =   %4d\n", graph.graph_numberyaxis);
  print_format("   Height       = %10.6g in.\n", graph.graph_height);
  print_format("   Width        = %10.6g in.\n", graph.graph_width);
  print_text("   HScaleType   =      ");
  print_text(scale_type_name(graph.graph_hscale_log, graph.graph_hscale_datetime));
  print_format("   HScale       = %10.6g data units/in. ", graph.graph_hscale);
  print_calculated(graph.graph_hscale, calculated("              ", graph.graph_hscale_calc, "data units/in.").c_str());
  print_text("   VScaleType   =      ");
  print_text(scale_type_name(graph.graph_vscale_log, graph.graph_vscale_datetime));
  print_format("   VScale       = %10.6g data units/in. ", graph.graph_vscale);
  print_calculated(graph.graph_vscale, calculated("              ", graph.graph_vscale_calc, "data units/in.").c_str());
  print_format("   HOffset      = %10.6g data units ", graph.graph_hoffset);
  print_calculated(graph.graph_hoffset, calculated("                ", graph.graph_hoffset_calc, "data units").c_str());
  print_format("   VOffset      = %10.6g data units ", graph.graph_voffset);
  print_calculated(graph.graph_voffset, calculated("                ", graph.graph_voffset_calc, "data units").c_str());
  print_format("   HMargin      = %10.6g in. ", graph.graph_hmargin);
  if (graph.graph_hmargin < 0) print_text("(centered)");
  print_text("\n");
  print_format("   VMargin      = %10.6g in. ", graph.graph_vmargin);
  if (graph.graph_vmargin < 0) print_text("(centered)");
  print_text("\n");
  print_format("   AxisWeight   = %9.6g points.\n", graph.graph_axisweight);
  print_format("   Clearance    = %9.6g in.\n", graph.graph_clearance);
  return 0;
}

int stmt_graph() {
  if (console_mode) return report_error(err_graph_statement_not_valid_in);
  // Saved before any word is read, so check_offset_scale can restore an axis that fails.
  const double saved_hscale = graph.graph_hscale, saved_hoffset = graph.graph_hoffset;
  const double saved_vscale = graph.graph_vscale, saved_voffset = graph.graph_voffset;
  graph_request rq;
  while (scan_pointer < line_end) {
    int word = graph_next_keyword(graph_keywords, err_invalid_graph_function);
    if (word < 0) return word;
    if (word == graph_list_end) break;
    // Taken right after the keyword is read, before reading its value moves error_column.
    int column = error_column;
    int r = handle_word(word, rq);
    if (r < 0) return r;
    // An ignored EQUALSCALES neither counts nor marks a change.
    if (r == 1) continue;  // ignored word
    if (is_action(word) || word == GW_MAXIMIZE) {
      rq.action_column = column;
      if (is_action(word)) ++rq.action_count;
    } else {
      ++rq.other_count;
      if (word != GW_LISTPARMS) rq.changed = true;
    }
  }
  // An action must be the only word. "GRAPH END, PRINT" (two actions) and "GRAPH PRINT, WIDTH=5"
  // (an action with another word) are both refused, with the error pointing at the last action or
  // MAXIMIZE. MAXIMIZE is not counted, so "END, MAXIMIZE" passes this test.
  if (rq.action_count > 0 && (rq.other_count > 0 || rq.action_count > 1)) {
    error_column = rq.action_column;
    return report_error(err_graph_end_print_or_metafile_254);
  }
  // The statement's form is checked during parsing too, but nothing is applied then.
  if (only_parsing()) return 0;
  if (!graph_window_is_open()) {
    // Without a window, END, PRINT, METAFILE and JPEG have nothing to act on, and neither has
    // LISTPARMS.
    if (rq.action_count > 0) return report_error(err_graph_end_print_or_metafile);
    if (rq.listparms) return report_error(err_graph_not_active);
    return apply_without_window(rq, saved_hscale, saved_hoffset, saved_vscale, saved_voffset);
  }
  return apply_with_window(rq, saved_hscale, saved_hoffset, saved_vscale, saved_voffset);
}
