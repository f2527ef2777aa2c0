// The PLOT statement and the plot table: creating plots, inserting points in
// sort order, the log10 columns for logarithmic axes, and drawing every plot.
#include "graph/plot.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "graph/clip.h"
#include "graph/curves.h"
#include "graph/graph_params.h"
#include "graph/graph_state.h"
#include "graph/graph_window.h"
#include "graph/scales.h"
#include "interpreter/errors.h"
#include "interpreter/expression.h"
#include "interpreter/item.h"
#include "interpreter/keywords.h"
#include "interpreter/run_state.h"

namespace {

// plot_keywords token codes (positions in the table).
enum plot_word : int {
  // The values must stay in the same order as the entries of plot_keywords, since
  // graph_next_keyword returns a position and handle_word switches on it; inserting a value here
  // without the matching table entry shifts every later keyword.
  PW_TYPE = 0, PW_LINETYPE, PW_LINEWEIGHT, PW_X, PW_Y, PW_UNSORTED, PW_SORTEDX, PW_SORTEDY, PW_COLOR, PW_AVERAGE,
  PW_SMOOTH,
};

constexpr double plot_infinity = 21474000.0;  // where an infinite coordinate is stored

// Maps NaN to 0 and each infinity to plus or minus plot_infinity, so sorting, the data extents and
// log10 only ever see finite numbers; for example x = -INFINITY is stored as -21474000, which
// plot_add_point then rejects on a logarithmic axis because it is not above 0.
double finite_coordinate(double v) {
  if (std::isnan(v)) return 0;
  if (v == INFINITY) return plot_infinity;
  if (v == -INFINITY) return -plot_infinity;
  return v;
}

// Collects one PLOT statement's keywords before anything is executed. attributes counts every
// keyword except LINETYPE, X and Y, and any nonzero count makes stmt_plot start a new plot; the
// defaults are a lineweight of 3 and points sorted by x.
struct plot_request {
  double lineweight = 3;
  int sort_mode = plot_sorted_x;
  int color = 0;
  double average = 0;
  double smooth = 0;
  bool has_x = false, has_y = false;
  double x = 0, y = 0;
  int attributes = 0;
};

// Reads "=" and a number checked into 0..10 (lineweight, average, smooth).
int read_zero_ten(double& target) {
  if (graph_expect_equals() < 0) return -err_missing_sign;
  int r = graph_read_number(err_invalid_value_for_plot_parameter);
  if (r < 0) return r;
  // During prescan or with no_execute the number is parsed but not range-checked, so a value such
  // as 12 is only rejected when the statement actually runs.
  if (!(prescan_mode || no_execute) && graph_check_param_range(0, 10) < 0) return -err_invalid_value_for_graph_plot;
  target = double_accumulator;
  return 0;
}

// Applies one keyword to rq and returns 0 or a negative error. COLOR, LINEWEIGHT, AVERAGE and
// SMOOTH must be followed by "=" and a value.
int handle_word(int word, plot_request& rq) {
  switch (word) {
    case PW_UNSORTED: rq.sort_mode = plot_unsorted; ++rq.attributes; return 0;
    case PW_SORTEDX: rq.sort_mode = plot_sorted_x; ++rq.attributes; return 0;
    case PW_SORTEDY: rq.sort_mode = plot_sorted_y; ++rq.attributes; return 0;
    case PW_COLOR: {
      if (graph_expect_equals() < 0) return -err_missing_sign;
      int color = graph_parse_color();
      if (color < 0) return -1;
      rq.color = color;
      ++rq.attributes;
      return 0;
    }
    case PW_LINEWEIGHT: ++rq.attributes; return read_zero_ten(rq.lineweight);
    case PW_AVERAGE: ++rq.attributes; return read_zero_ten(rq.average);
    case PW_SMOOTH: ++rq.attributes; return read_zero_ten(rq.smooth);
    case PW_LINETYPE: {
      // Read and not used; does not start a new plot.
      if (graph_expect_equals() < 0) return -err_missing_sign;
      // The result is the type code of the evaluated item; any of the four numeric or text types
      // passes and the value is dropped.
      int type = evaluate_expression_release_temps(2);
      if (type < 0) return type;
      if (type != ITEM_DOUBLE && type != ITEM_STRING && type != ITEM_LONG && type != ITEM_NUMERIC_TEXT)
        return report_error(err_invalid_value_for_plot_parameter);
      return 0;
    }
    case PW_TYPE:
    case PW_X:
    case PW_Y: {
      if (graph_expect_equals() < 0) return -err_missing_sign;
      int r = graph_read_number(err_invalid_value_for_plot_parameter);
      if (r < 0) return r;
      if (word == PW_TYPE) {
        ++rq.attributes;  // read and not used, but starts a new plot
      } else if (word == PW_X) {
        rq.has_x = true;
        rq.x = double_accumulator;
      } else {
        rq.has_y = true;
        rq.y = double_accumulator;
      }
      return 0;
    }
  }
  // Any code outside the enumerated keywords ends up here.
  return report_error(err_invalid_plot_function);
}

// Returns null when no plot is current (-1) or the index is not below the element count, so
// callers never index past the filled part of the table.
plot_record* current_record() {
  int i = graph_elements.current_plot;
  if (i < 0 || i >= graph_elements.graph_element_count) return nullptr;
  return graph_elements.entries[static_cast<std::size_t>(i)].record.get();
}

}  // namespace

// The entries vector is emptied when the graph window fails to open, so the size test keeps the
// index below within the vector even when the count looks small. On failure current_plot becomes
// -1, so later points cannot be added to an older plot.
int plot_create(double lineweight, int sort_mode, draw_color color, double average, double smooth) {
  // The table is checked before anything is allocated.
  if (graph_elements.graph_element_count >= graph_element_capacity ||
      graph_elements.entries.size() < static_cast<std::size_t>(graph_element_capacity)) {
    graph_elements.current_plot = -1;
    return report_error(err_graph_elements_table_full);
  }
  std::unique_ptr<plot_record> record(new (std::nothrow) plot_record);
  if (!record) {
    graph_elements.current_plot = -1;
    return report_error(err_unable_to_allocate_memory_for);
  }
  record->lineweight = lineweight;
  record->sort_mode = sort_mode;
  record->color = color;
  record->average = average;
  record->smooth = smooth;
  graph_element& entry = graph_elements.entries[static_cast<std::size_t>(graph_elements.graph_element_count)];
  entry.kind = element_plot;
  entry.record = std::move(record);
  // The new entry's index is the count before the increment: with 3 elements the plot goes to
  // entry 3, current_plot becomes 3 and the count 4.
  graph_elements.current_plot = graph_elements.graph_element_count++;
  return 0;
}

int plot_add_point(double x, double y) {
  plot_record* plot = current_record();
  if (!plot) return report_error(err_graph_not_active_use_graph);
  std::vector<plot_point>& points = plot->points;
  if (points.size() >= points.capacity()) {
    // At least 50 more points, and half the capacity again on large plots so
    // that a plot of n points is copied O(log n) times rather than n / 50; an
    // allocation failure is "Plot table is full."
    try {
      points.reserve(points.capacity() + std::max(static_cast<std::size_t>(plot_points_step), points.capacity() / 2));
    } catch (const std::bad_alloc&) {
      return report_error(err_plot_table_full);
    } catch (const std::length_error&) {
      return report_error(err_plot_table_full);
    }
  }
  // Converted only after growing the storage, so a point rejected below still leaves the larger
  // capacity in place.
  x = finite_coordinate(x);
  y = finite_coordinate(y);
  // NaN has become 0 by now, so on a logarithmic axis it is rejected here too.
  if ((graph.graph_hscale_log && x <= 0) || (graph.graph_vscale_log && y <= 0))
    return report_error(err_plot_negative_number_or_zero);
  // An unsorted plot appends; a sorted one inserts after the points whose key
  // is not above the new one (its points are kept in that order, so a binary
  // search finds the place).
  auto at = points.end();
  // upper_bound returns the first point whose key is above the new one, so equal keys keep the
  // order they arrived in: inserting x = 2 into keys 1, 2, 2, 5 puts it at index 3.
  if (plot->sort_mode == plot_sorted_x)
    at = std::upper_bound(points.begin(), points.end(), x, [](double v, const plot_point& q) { return v < q.x; });
  else if (plot->sort_mode == plot_sorted_y)
    at = std::upper_bound(points.begin(), points.end(), y, [](double v, const plot_point& q) { return v < q.y; });
  plot_point p;
  p.x = x;
  p.y = y;
  // The log columns are filled only for axes that are logarithmic now; plot_compute_logs fills
  // them for points added before an axis became logarithmic.
  if (graph.graph_hscale_log) p.log_x = std::log10(x);
  if (graph.graph_vscale_log) p.log_y = std::log10(y);
  points.insert(at, p);  // within capacity: cannot throw
  // The extents grow by the stored finite values, not the raw arguments.
  graph_widen_extents(x, y);
  return 0;
}

// Refills the log10 columns of every plot for the axes that are currently logarithmic. The data
// minimum is tested first to reject the whole table early; otherwise the first point not above 0
// stops the loop, leaving the points before it already updated.
int plot_compute_logs() {
  if ((graph.graph_hscale_log && graph.data_x_min <= 0) || (graph.graph_vscale_log && graph.data_y_min <= 0))
    return report_error(err_plot_negative_number_or_zero);
  for (int e = 0; e < graph_elements.graph_element_count; ++e) {
    graph_element& entry = graph_elements.entries[static_cast<std::size_t>(e)];
    if (entry.kind != element_plot || !entry.record) continue;
    for (plot_point& p : entry.record->points) {
      if (graph.graph_hscale_log) {
        if (p.x <= 0) return report_error(err_plot_negative_number_or_zero);
        p.log_x = std::log10(p.x);
      }
      if (graph.graph_vscale_log) {
        if (p.y <= 0) return report_error(err_plot_negative_number_or_zero);
        p.log_y = std::log10(p.y);
      }
    }
  }
  return 0;
}

// Parses every keyword up to the line's end or the list end, so syntax errors surface even in
// prescan, then stops there unless executing. A statement with any attribute, or with neither X
// nor Y, starts a new plot; "PLOT X=1, Y=2" alone adds to the current plot, creating one with
// default settings if none is current.
int stmt_plot() {
  plot_request rq;
  while (scan_pointer < line_end) {
    int word = graph_next_keyword(plot_keywords, err_invalid_plot_function);
    if (word < 0) return word;
    if (word == graph_list_end) break;
    int r = handle_word(word, rq);
    if (r < 0) return r;
  }
  if (prescan_mode || no_execute) return 0;
  if (!graph_window_is_open()) return report_error(err_graph_not_active_use_graph);
  if (rq.attributes > 0 || (!rq.has_x && !rq.has_y)) graph_elements.current_plot = -1;
  if (graph_elements.current_plot == -1) {
    int r = plot_create(rq.lineweight, rq.sort_mode, static_cast<draw_color>(rq.color), rq.average, rq.smooth);
    if (r < 0) return r;
  }
  // This check follows plot creation, so "PLOT X=1" with no current plot leaves a new empty plot
  // before reporting the error.
  if (rq.has_x != rq.has_y) return report_error(err_plot_requires_both_x_and);
  if (rq.has_x) {
    int r = plot_add_point(rq.x, rq.y);
    if (r < 0) return r;
  }
  // Reached only when every step succeeded, so a failed statement does not schedule a repaint.
  graph_mark_changed();
  return 0;
}

// Draws each plot element as one curve with a solid pen of its lineweight, skipping a plot whose
// copy cannot be allocated. The copy takes the log10 columns on logarithmic axes.
int plot_draw_all(DrawDevice& dev) {
  const bool any_log = graph.graph_hscale_log || graph.graph_vscale_log;
  for (int e = 0; e < graph_elements.graph_element_count; ++e) {
    graph_element& entry = graph_elements.entries[static_cast<std::size_t>(e)];
    if (entry.kind != element_plot || !entry.record) continue;
    const plot_record& plot = *entry.record;
    dev.select_pen(graph_pen(pen_style::solid, graph_points_to_pixels(plot.lineweight), plot.color));
    std::vector<graph_point> points;
    try {
      points.reserve(plot.points.size());
    } catch (const std::bad_alloc&) {
      continue;
    }
    for (const plot_point& p : plot.points)
      points.push_back({graph.graph_hscale_log ? p.log_x : p.x, graph.graph_vscale_log ? p.log_y : p.y});
    const int saved_hlog = graph.graph_hscale_log, saved_vlog = graph.graph_vscale_log;
    // Clearing the log flags and rebuilding the boxes makes the curve code treat the log10 values
    // as plain linear coordinates; the flags and boxes are restored right after, so other drawing
    // still sees the logarithmic axes.
    if (any_log) {
      // Points and boxes both in axis units: no log step while drawing.
      graph.graph_hscale_log = graph.graph_vscale_log = 0;
      render.points_in_log_units = 1;
      view_compute_boxes();
    }
    view_draw_smooth_curve(dev, points.data(), static_cast<int>(points.size()), plot.smooth, plot.average, 0, 0);
    if (any_log) {
      render.points_in_log_units = 0;
      graph.graph_hscale_log = saved_hlog;
      graph.graph_vscale_log = saved_vlog;
      view_compute_boxes();
    }
  }
  return 0;
}
