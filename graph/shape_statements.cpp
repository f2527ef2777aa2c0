// The shape statements: SHAPE (keywords into the current parameters, then
// one figure per kind keyword), CHANGESHAPE (edits a record in place through
// the geometry routines), DELETESHAPE (removes a figure or a whole path
// group) and UPDATEREGION (repaints a rectangle of the graph).
#include <cctype>
#include <cmath>
#include <string>
#include <cstring>
#include <memory>
#include <string_view>

#include "graph/graph_params.h"
#include "graph/graph_window.h"
#include "graph/scales.h"
#include "graph/shape_statements.h"
#include "graph/shapes.h"
#include "interpreter/conversions.h"
#include "interpreter/errors.h"
#include "interpreter/expression.h"
#include "interpreter/functions.h"
#include "interpreter/keywords.h"
#include "interpreter/run_state.h"
#include "interpreter/scanner.h"
#include "interpreter/statements.h"
#include "interpreter/variables.h"
#include "ports/graph_host_port.h"
#include "ports/text_chars.h"

namespace {

bool only_parsing() { return prescan_mode || no_execute; }

// ---- value readers shared by SHAPE and CHANGESHAPE; invalid is 284 or 337 ----

// "=" and a number; with lo <= hi and check, the range is enforced.
int read_number(int invalid, double lo, double hi, bool check, double& out) {
  if (graph_expect_equals() < 0) return -err_missing_sign;
  const int r = graph_read_number(invalid, true);
  if (r < 0) return r;
  if (check && !only_parsing() && graph_check_param_range(lo, hi) < 0) return -err_invalid_value_for_graph_plot;
  out = double_accumulator;
  return 0;
}

int read_integer(int invalid, double lo, double hi, bool check, double& out) {
  const int r = read_number(invalid, lo, hi, check, out);
  if (r < 0) return r;
  out = std::isfinite(out) ? std::trunc(out) : 0;
  return 0;
}

int read_angle(int invalid, bool check, double& out) {
  if (graph_expect_equals() < 0) return -err_missing_sign;
  const int r = graph_read_number(invalid, true);
  if (r < 0) return r;
  if (check && !only_parsing() && graph_parse_angle() < 0) return -err_invalid_value_for_graph_plot;
  out = double_accumulator;
  return 0;
}

int read_color(std::uint32_t& out) {
  if (graph_expect_equals() < 0) return -err_missing_sign;
  const int c = graph_parse_color();
  if (c < 0) return -1;
  out = static_cast<std::uint32_t>(c);
  return 0;
}

// A parenthesised pair (the "=" already read).
int read_point_list(double& x, double& y) {
  if (skip_blanks() != '(') return report_error(err_missing_parameter_list_for_function);
  expr_item list[max_parameters];
  int count = 0;
  if (get_parameter_list(&count, list) < 0) return -1;
  if (count == 0) return report_error(err_missing_parameter_list_for_function);
  if (count != 2) return report_error(err_incorrect_number_parameters);
  if (item_to_double(list[0]) < 0 || item_to_double(list[1]) < 0) return -1;
  x = list[0].value.number;
  y = list[1].value.number;
  return 0;
}

int read_point(double& x, double& y) {
  if (graph_expect_equals() < 0) return -err_missing_sign;
  return read_point_list(x, y);
}

// While only parsing, the expression's syntax alone is checked: an element,
// a user function or a string function gives no string then, so its type is
// known only when the statement runs.
int read_string(char (&out)[shape_text_size]) {
  if (graph_expect_equals() < 0) return -err_missing_sign;
  const int type = evaluate_expression_release_temps(2);
  if (type < 0) return type;
  if (only_parsing()) {
    out[0] = 0;
    return 0;
  }
  if (type != ITEM_STRING) return report_error(err_invalid_type_expecting_string);
  // At most 31 bytes, never half a character.
  const std::size_t n = text_cut(std::string_view(string_accumulator, static_cast<std::size_t>(string_accumulator_length)),
                                 shape_text_size - 1);
  std::memcpy(out, string_accumulator, n);
  out[n] = 0;
  return 0;
}

// One word out of words (any case): its index, -2 when nothing follows (the
// value stays), or a negative code.
int read_word(int invalid, const char* const* words, int count, bool check) {
  if (graph_expect_equals() < 0) return -err_missing_sign;
  expr_item item;
  const int type = get_item(item, GI_DATA_VALUE);
  if (type < 0) return type;
  if (type == 0) return -2;
  if (type != ITEM_STRING) return report_error(invalid);
  const std::string_view text(string_accumulator, static_cast<std::size_t>(string_accumulator_length));
  for (int i = 0; i < count; ++i) {
    const std::string_view w(words[i]);
    if (w.size() != text.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < w.size() && same; ++k)
      same = (text[k] | 0x20) == w[k] || text[k] == w[k];
    if (same) return i;
  }
  if (!check) return -3;  // not one of the words, and not refused here
  return report_error(invalid);
}

const char* const filltype_words[] = {"solid", "hatch", "none"};
const char* const hatch_words[] = {"horizontal", "vertical", "left", "right", "cross", "diagcross"};
const char* const direction_words[] = {"normal", "reverse"};
const char* const justify_words[] = {"left", "center", "right"};
const char* const outline_words[] = {"none", "solid"};

// POLYPOINTS: a whole numeric array of two dimensions, the second of size 2,
// written as its name with empty parentheses, p(). Any other form (a bare
// name, an element, a number) is 285, also while only parsing; the array
// itself is looked up (never created) only when the program runs.
int read_polypoints(point_array_name& array) {
  if (graph_expect_equals() < 0) return -err_missing_sign;
  skip_blanks();
  error_column = static_cast<int>(scan_column());  // errors point at the value
  const char* p = scan_pointer;
  while (p < line_end && (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_' || *p == '$' || *p == '#')) ++p;
  const char* q = p;
  while (q < line_end && *q == ' ') ++q;
  if (p == scan_pointer || q >= line_end || *q != '(') return report_error(err_expecting_array);
  const char* r = q + 1;
  while (r < line_end && *r == ' ') ++r;
  if (r >= line_end || *r != ')') return report_error(err_expecting_array);
  const std::string name(static_cast<const char*>(scan_pointer), p);
  scan_pointer = const_cast<char*>(r + 1);
  expr_item item;
  const int type = get_item_from_text(name.c_str(), GI_LOOKUP_ONLY, item);
  if (type < 0) return report_error(err_return_get_item);
  if (only_parsing()) return 0;  // arrays exist only when the program runs
  if (type != ITEM_NUMERIC_ARRAY || !item.array) return report_error(err_expecting_array);
  const array_entry& a = *item.array;
  if (a.dimension_count != 2 || a.dimension_sizes[1] != 2) return report_error(err_improper_array_dimensions);
  // Held by its name (the array's own, as the table keeps it).
  array = point_array_name{};
  std::snprintf(array.text, sizeof array.text, "%s", array_name(a));
  return 0;
}

// ROTATECENTER: a point, or the word "center" (rotation centre follows the
// centre). Returns 1 for a point, 0 for "center", or a negative code.
int read_rotatecenter(int invalid, double& x, double& y) {
  if (graph_expect_equals() < 0) return -err_missing_sign;
  if (skip_blanks() == '(') {
    const int r = read_point_list(x, y);
    return r < 0 ? r : 1;
  }
  expr_item item;
  const int type = get_item(item, GI_WORD | GI_DATA_VALUE);
  if (type < 0) return report_error(err_return_get_item);
  if (type != ITEM_STRING) return report_error(err_invalid_type_expecting_string);
  const std::string_view text(string_accumulator, static_cast<std::size_t>(string_accumulator_length));
  if (text.size() != 6) return report_error(invalid);
  for (std::size_t k = 0; k < 6; ++k)
    if ((text[k] | 0x20) != "center"[k]) return report_error(invalid);
  return 0;
}

bool is_kind_keyword(int w) {
  return (w >= SW_RECTANGLE && w <= SW_LINE) || w == SW_POLYLINE || w == SW_BEZIER ||
         (w >= SW_BEGINPATH && w <= SW_CLOSEFIGURE) || w == SW_TEXT || w == SW_CHAROUTLINE ||
         w == SW_PLOTCHAROUTLINE;
}

// One valued SHAPE keyword: reads its value and, when executing, sets the
// parameter.
int shape_value(int w) {
  shape_parameters& p = shape_param;
  const bool set = !only_parsing();
  double v = 0;
  int r = 0;
  switch (w) {
    case SW_TOP: case SW_LEFT: case SW_BOTTOM: case SW_RIGHT:
      if ((r = read_number(err_invalid_value_for_shape_parameter, 0, 0, false, v)) < 0) return r;
      if (set) {
        if (w == SW_TOP) shape_param_set_top(v);
        if (w == SW_LEFT) shape_param_set_left(v);
        if (w == SW_BOTTOM) shape_param_set_bottom(v);
        if (w == SW_RIGHT) shape_param_set_right(v);
      }
      return 0;
    case SW_CENTER: {
      double x = 0, y = 0;
      if ((r = read_point(x, y)) < 0) return r;
      if (set) shape_param_set_center(x, y);
      return 0;
    }
    case SW_HRADIUS: case SW_VRADIUS: case SW_RADIUS:
      if ((r = read_number(err_invalid_value_for_shape_parameter, 0, INFINITY, true, v)) < 0) return r;
      if (set && w != SW_VRADIUS) shape_param_set_hradius(v);
      if (set && w != SW_HRADIUS) shape_param_set_vradius(v);
      return 0;
    case SW_STARTANGLE: case SW_ENDANGLE:
      if ((r = read_angle(err_invalid_value_for_shape_parameter, true, v)) < 0) return r;
      if (set) (w == SW_STARTANGLE ? p.startangle : p.endangle) = v;
      return 0;
    case SW_LINECOLOR: case SW_FILLCOLOR: {
      std::uint32_t c = 0;
      if ((r = read_color(c)) < 0) return r;
      if (set) (w == SW_LINECOLOR ? p.linecolor : p.fillcolor) = c;
      return 0;
    }
    case SW_LINEWEIGHT:
      if ((r = read_integer(err_invalid_value_for_shape_parameter, 0, 10, true, v)) < 0) return r;
      if (set) p.lineweight = v;
      return 0;
    case SW_FILLTYPE: case SW_HATCH: case SW_DIRECTION: case SW_JUSTIFY: case SW_OUTLINE: {
      const char* const* words = w == SW_FILLTYPE ? filltype_words : w == SW_HATCH ? hatch_words
                                 : w == SW_DIRECTION ? direction_words : w == SW_JUSTIFY ? justify_words
                                                                           : outline_words;
      const int count = w == SW_HATCH ? 6 : (w == SW_DIRECTION || w == SW_OUTLINE) ? 2 : 3;
      const int i = read_word(err_invalid_value_for_shape_parameter, words, count, true);
      if (i == -2) return 0;
      if (i < 0) return i;
      if (!set) return 0;
      if (w == SW_FILLTYPE) p.filltype = i;
      if (w == SW_HATCH) p.hatch = i;
      if (w == SW_DIRECTION) p.direction = i;
      if (w == SW_JUSTIFY) p.justify = i;
      if (w == SW_OUTLINE) p.outline = i;
      return 0;
    }
    case SW_POLYPOINTS: {
      point_array_name array;
      if ((r = read_polypoints(array)) < 0) return r;
      if (set && array.given()) p.polypoints = array;
      return 0;
    }
    case SW_POLYCOUNT:
      if ((r = read_integer(err_invalid_value_for_shape_parameter, 2, shape_polycount_max, true, v)) < 0) return r;
      if (set) p.polycount = static_cast<int>(v);
      return 0;
    case SW_LINESTART: case SW_LINEEND: case SW_CTLPT1: case SW_CTLPT2: {
      double x = 0, y = 0;
      if ((r = read_point(x, y)) < 0) return r;
      if (!set) return 0;
      double* target = w == SW_LINESTART ? &p.linestart_x : w == SW_LINEEND ? &p.lineend_x
                       : w == SW_CTLPT1 ? &p.ctlpt1_x : &p.ctlpt2_x;
      target[0] = x;
      (w == SW_LINESTART ? p.linestart_y : w == SW_LINEEND ? p.lineend_y : w == SW_CTLPT1 ? p.ctlpt1_y : p.ctlpt2_y) = y;
      return 0;
    }
    case SW_SMOOTH: case SW_AVERAGE:
      if ((r = read_number(err_invalid_value_for_shape_parameter, 0, 10, true, v)) < 0) return r;
      if (set) (w == SW_SMOOTH ? p.smooth : p.average) = v;
      return 0;
    case SW_FONT: case SW_CHARACTERS: {
      char text[shape_text_size];
      if ((r = read_string(text)) < 0) return r;
      if (set) std::memcpy(w == SW_FONT ? p.font : p.characters, text, sizeof text);
      return 0;
    }
    case SW_BOLD:
      if ((r = read_integer(err_invalid_value_for_shape_parameter, 0, 1000, true, v)) < 0) return r;
      if (set) p.bold = static_cast<int>(v);
      return 0;
    case SW_ITALIC:
      if ((r = read_integer(err_invalid_value_for_shape_parameter, 0, 1, true, v)) < 0) return r;
      if (set) p.italic = static_cast<int>(v);
      return 0;
    case SW_ROTATE:
      if ((r = read_angle(err_invalid_value_for_shape_parameter, true, v)) < 0) return r;
      if (set) p.rotate = v;
      return 0;
    case SW_ROTATECENTER: {
      double x = 0, y = 0;
      const int given = read_rotatecenter(err_invalid_value_for_graph_plot, x, y);
      if (given < 0) return given;
      if (!set) return 0;
      p.rotatecenter_given = given;
      if (given) {
        p.rotatecenter_x = x;
        p.rotatecenter_y = y;
      }
      return 0;
    }
    default: return report_error(err_invalid_shape_function);
  }
}

// The parameters a SHAPE statement has read so far are its own: a SHAPE run
// by the function of one of its keyword values (GOSUB form) starts from the
// parameters as they stood before the outer statement began, and the outer
// statement's are put back when it ends, so neither sees the other's
// keywords. The parameters the outer statement leaves are its own. A graph
// reset run by such a function (GRAPH END, GRAPH) leaves them alone too
// (shape_table_reset asks shape_statement_running).
class shape_statement_frame {
 public:
  static bool running() { return running_ != nullptr; }
  shape_statement_frame() : outer_(running_), at_start_(shape_param) {
    running_ = this;
    if (outer_ == nullptr) return;
    outer_working_ = std::make_unique<shape_parameters>(shape_param);
    shape_param = outer_->at_start_;
  }
  ~shape_statement_frame() {
    running_ = outer_;
    if (outer_working_) shape_param = *outer_working_;
  }
  shape_statement_frame(const shape_statement_frame&) = delete;
  shape_statement_frame& operator=(const shape_statement_frame&) = delete;

 private:
  static shape_statement_frame* running_;
  shape_statement_frame* outer_;
  const shape_parameters at_start_;
  std::unique_ptr<shape_parameters> outer_working_;
};
shape_statement_frame* shape_statement_frame::running_ = nullptr;

}  // namespace

bool shape_statement_running() { return shape_statement_frame::running(); }

int stmt_shape() {
  shape_statement_frame frame;
  int sequence[shape_word_count] = {};
  int counter = 1;
  while (scan_pointer < line_end) {
    const int w = graph_next_keyword(shape_keywords, err_invalid_shape_function);
    if (w < 0) return w;
    if (w == graph_list_end) break;
    if (is_kind_keyword(w)) {
      sequence[w] = counter++;
    } else if (w == SW_MOUSECLICK || w == SW_PROPFONTS) {
      if (!only_parsing()) (w == SW_MOUSECLICK ? shape_param.mouseclick : shape_param.propfonts) = 1;
      ++counter;
    } else if (w == SW_RESET) {
      if (!only_parsing()) shape_reset_parameters();
    } else {
      const int r = shape_value(w);
      if (r < 0) return r;
    }
  }
  if (only_parsing()) return 0;
  for (int s = 1; s < counter; ++s) {
    for (int kind = 0; kind < shape_word_count; ++kind) {
      if (sequence[kind] != s) continue;
      shape_kind = kind;
      const int r = kind == SW_CHAROUTLINE ? shape_charoutline_to_array() : shape_add();
      if (r < 0) return r;
    }
  }
  return 0;
}

// ---- CHANGESHAPE -------------------------------------------------------------------

namespace {

// changeshape_keywords token codes (positions in the table).
enum changeshape_word : int {
  CW_TOP = 0, CW_LEFT, CW_BOTTOM, CW_RIGHT, CW_CENTER, CW_HRADIUS, CW_VRADIUS, CW_RADIUS, CW_STARTANGLE,
  CW_ENDANGLE, CW_LINECOLOR, CW_LINEWEIGHT, CW_FILLCOLOR, CW_FILLTYPE, CW_HATCH, CW_LINESTART, CW_LINEEND,
  CW_CTLPT1, CW_CTLPT2, CW_SMOOTH, CW_AVERAGE, CW_FONT, CW_CHARACTERS, CW_BOLD, CW_ITALIC, CW_ROTATE,
  CW_ROTATECENTER, CW_DIRECTION, CW_JUSTIFY, CW_MOUSECLICK, CW_POLYPOINTS, CW_POLYCOUNT,
};

enum shape_family : int { family_line, family_list, family_rectangle, family_ellipse, family_text, family_other };

shape_family family_of(const shape_record& r) {
  if (r.kind == SW_LINE || r.kind == SW_BEZIER) return family_line;
  if (r.kind == SW_POLYGON && r.points_generated == 1) return family_rectangle;
  if (r.kind == SW_POLYGON || r.kind == SW_POLYLINE) return family_list;
  if (r.kind >= SW_ELLIPSE && r.kind <= SW_PIE) return family_ellipse;
  if (r.kind == SW_TEXT) return family_text;
  return family_other;
}

bool is_arc_kind(const shape_record& r) { return r.kind >= SW_ARC && r.kind <= SW_PIE; }
bool has_point_list(const shape_record& r) { return r.kind == SW_POLYGON || r.kind == SW_POLYLINE; }

// Moves an ellipse-family record's edges back to the unturned frame: the same
// distances from the centre, measured from the base centre.
void rebase_edges(shape_record& r) {
  const double dx = r.base_centre_x - r.centre_x, dy = r.base_centre_y - r.centre_y;
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
  r.centre_x = r.base_centre_x;
  r.centre_y = r.base_centre_y;
}

// Turns a record's own geometry back (-1) or forward (1) by its family.
void turn_record(shape_record& r, int sign) {
  const shape_family f = family_of(r);
  if (f == family_line) shape_rotate_line(r, sign);
  if (f == family_list || f == family_rectangle) shape_rotate_points(r, sign);
}

// One edge of TOP, LEFT, BOTTOM or RIGHT.
void change_edge(shape_record& r, int w, double v) {
  const shape_family f = family_of(r);
  if (f == family_ellipse) rebase_edges(r);  // compare the new edge in the frame it is given in
  switch (w) {
    case CW_TOP: shape_set_high_edge(r.bottom, r.top, v); break;
    case CW_BOTTOM: shape_set_low_edge(r.bottom, r.top, v); break;
    case CW_LEFT: shape_set_low_edge(r.left, r.right, v); break;
    case CW_RIGHT: shape_set_high_edge(r.left, r.right, v); break;
  }
  if (f == family_rectangle) shape_rebuild_rectangle_points(r);
  if (f == family_text) shape_set_anchor(r);
  if (f == family_ellipse) {
    if (w == CW_TOP || w == CW_BOTTOM) r.base_centre_y = (r.top + r.bottom) / 2;
    else r.base_centre_x = (r.left + r.right) / 2;
    r.centre_x = r.base_centre_x;
    r.centre_y = r.base_centre_y;
    shape_compute_rotated_extent(r);
  }
}

// HRADIUS (h), VRADIUS (v) or RADIUS (both).
void change_radius(shape_record& r, bool h, bool vert, double v) {
  const shape_family f = family_of(r);
  if (f == family_text) {
    if (h) r.right = r.left + 2 * v;
    if (vert) r.top = r.bottom + 2 * v;
    shape_set_anchor(r);
    return;
  }
  if (f == family_ellipse) rebase_edges(r);
  if (h) {
    r.left = r.centre_x - v;
    r.right = r.centre_x + v;
  }
  if (vert) {
    r.bottom = r.centre_y - v;
    r.top = r.centre_y + v;
  }
  if (f == family_ellipse) shape_compute_rotated_extent(r);
  if (f == family_rectangle) shape_rebuild_rectangle_points(r);
}

void change_center(shape_record& r, double x, double y) {
  const shape_family f = family_of(r);
  if (f == family_line || f == family_list) {
    turn_record(r, -1);
    r.centre_x = x;
    r.centre_y = y;
    if (!r.rotatecenter_given) {
      r.rotation_centre_x = x;
      r.rotation_centre_y = y;
    }
    turn_record(r, 1);
  } else if (f == family_ellipse || f == family_rectangle) {
    if (f == family_ellipse) rebase_edges(r);
    const double b = r.top - r.centre_y, a = r.right - r.centre_x;
    r.centre_x = r.base_centre_x = x;
    r.centre_y = r.base_centre_y = y;
    r.left = x - a;
    r.right = x + a;
    r.bottom = y - b;
    r.top = y + b;
    if (f == family_ellipse) shape_compute_rotated_extent(r);
    else shape_rebuild_rectangle_points(r);
  } else if (f == family_text) {
    const double width = r.right - r.left, height = r.top - r.bottom;
    r.left = x;
    r.bottom = y;
    r.right = x + width;
    r.top = y + height;
    shape_set_anchor(r);
  }
}

void change_rotate(shape_record& r, double v) {
  switch (family_of(r)) {
    case family_line: turn_record(r, -1); r.rotate = v; turn_record(r, 1); return;
    case family_list:
    case family_rectangle:
      turn_record(r, -1);
      r.rotate = v;
      if (!r.rotatecenter_given) {
        r.rotation_centre_x = r.centre_x;
        r.rotation_centre_y = r.centre_y;
      }
      turn_record(r, 1);
      return;
    case family_ellipse: r.rotate = v; shape_compute_rotated_extent(r); return;
    default: r.rotate = v; return;  // text and path records: the angle is read when drawn
  }
}

// given 1: the point (x, y); 0: follow the centre again.
void change_rotatecenter(shape_record& r, int given, double x, double y) {
  const shape_family f = family_of(r);
  if (f == family_line || f == family_list || (f == family_rectangle && !given)) {
    turn_record(r, -1);
    r.rotation_centre_x = given ? x : r.centre_x;
    r.rotation_centre_y = given ? y : r.centre_y;
    r.rotatecenter_given = given;
    turn_record(r, 1);
    return;
  }
  if (f == family_ellipse) {
    r.rotation_centre_x = r.base_rotation_centre_x = given ? x : r.base_centre_x;
    r.rotation_centre_y = r.base_rotation_centre_y = given ? y : r.base_centre_y;
    r.rotatecenter_given = given;
    shape_compute_rotated_extent(r);
    return;
  }
  if (f == family_text || f == family_rectangle) {
    r.rotation_centre_x = r.base_rotation_centre_x = given ? x : r.centre_x;
    r.rotation_centre_y = r.base_rotation_centre_y = given ? y : r.centre_y;
    r.rotatecenter_given = given;
    if (f == family_text) shape_set_anchor(r);
    else shape_rebuild_rectangle_points(r);
  }
}

int find_shape(double id);

// The shape CHANGESHAPE changes, found by its id. A keyword's value may call
// a function that deletes shapes or ends the graph (or the window may be
// closed while it computes): every use finds the shape again, by its id, when
// the record it found is no longer the shape's, and notes the error a user
// expects when it is gone (263 after GRAPH END, 335 for a deleted shape).
struct change_target {
  double id = -1;
  bool active = false;  // false: parse only
  int index = -1;       // the record the changes go to; -1: none
  int head = -1;        // the record found by the id (MOUSECLICK); -1: none
  int gone = 0;         // the error to report once the shape is gone

  // Finds the shape: 0, or 263 or 335 (noted in gone, not reported).
  int locate() {
    index = head = -1;
    if (!graph_window_is_open()) return gone = err_graph_not_active;
    const int found = find_shape(id);
    if (found < 0) return gone = err_missing_or_invalid_shape_id;
    head = index = found;
    const shape_record& first = shapes.records[static_cast<std::size_t>(found)];
    if (first.kind == SW_BEGINPATH) {
      // The group's outline belongs to its closing record; an open group
      // takes no change (the keywords are still read).
      const int last = first.group_last;
      const bool closed = last > found && last < shapes.shape_count &&
                          (shapes.records[static_cast<std::size_t>(last)].kind == SW_STROKE ||
                           shapes.records[static_cast<std::size_t>(last)].kind == SW_STROKEFILL);
      index = closed ? last : -1;
      if (!closed) head = -1;
    }
    return 0;
  }
  // Whether the records found still hold the shape (nothing deleted before them).
  bool holds() const {
    if (!graph_window_is_open()) return false;
    const int at = head >= 0 ? head : index;
    return at >= 0 && at < shapes.shape_count && shapes.records[static_cast<std::size_t>(at)].id == id;
  }
  // The record the changes go to now, or null (none, or gone: see gone).
  shape_record* get() {
    if (!active || gone) return nullptr;
    if ((head >= 0 || index >= 0) && !holds() && locate() != 0) return nullptr;
    if (index < 0 || index >= shapes.shape_count) return nullptr;
    return &shapes.records[static_cast<std::size_t>(index)];
  }
  // The record MOUSECLICK sets now, or null.
  shape_record* get_head() {
    if (!get() && head < 0) return nullptr;
    return head >= 0 && head < shapes.shape_count ? &shapes.records[static_cast<std::size_t>(head)] : nullptr;
  }
};

int change_value(int w, change_target& target, point_array_name& polypoints, int& polycount) {
  double v = 0;
  int r = 0;
  shape_record* rec = nullptr;
  switch (w) {
    case CW_TOP: case CW_LEFT: case CW_BOTTOM: case CW_RIGHT:
      if ((r = read_number(err_invalid_value_for_changeshape_parameter, 0, 0, false, v)) < 0) return r;
      if ((rec = target.get())) change_edge(*rec, w, v);
      return 0;
    case CW_CENTER: {
      double x = 0, y = 0;
      if ((r = read_point(x, y)) < 0) return r;
      if ((rec = target.get())) change_center(*rec, x, y);
      return 0;
    }
    case CW_HRADIUS: case CW_VRADIUS: case CW_RADIUS:
      if ((r = read_number(err_invalid_value_for_changeshape_parameter, 0, INFINITY, true, v)) < 0) return r;
      if ((rec = target.get())) change_radius(*rec, w != CW_VRADIUS, w != CW_HRADIUS, v);
      return 0;
    case CW_STARTANGLE: case CW_ENDANGLE: {
      const bool applies = target.get() && is_arc_kind(*target.get());
      if ((r = read_angle(err_invalid_value_for_changeshape_parameter, applies, v)) < 0) return r;
      if (applies && (rec = target.get()) && is_arc_kind(*rec)) (w == CW_STARTANGLE ? rec->startangle : rec->endangle) = v;
      return 0;
    }
    case CW_LINECOLOR: case CW_FILLCOLOR: {
      std::uint32_t c = 0;
      if ((r = read_color(c)) < 0) return r;
      if ((rec = target.get())) (w == CW_LINECOLOR ? rec->linecolor : rec->fillcolor) = c;
      return 0;
    }
    case CW_LINEWEIGHT:
      if ((r = read_integer(err_invalid_value_for_changeshape_parameter, 0, 10, true, v)) < 0) return r;
      if ((rec = target.get())) rec->lineweight = v;
      return 0;
    case CW_FILLTYPE: case CW_HATCH: {
      const int i = read_word(err_invalid_value_for_changeshape_parameter,
                              w == CW_FILLTYPE ? filltype_words : hatch_words, w == CW_FILLTYPE ? 3 : 6, true);
      if (i == -2) return 0;
      if (i < 0) return i;
      if ((rec = target.get())) (w == CW_FILLTYPE ? rec->filltype : rec->hatch) = i;
      return 0;
    }
    case CW_DIRECTION: case CW_JUSTIFY: {
      rec = target.get();
      const bool applies = rec && (w == CW_DIRECTION ? is_arc_kind(*rec) : rec->kind == SW_TEXT);
      const int i = read_word(err_invalid_value_for_changeshape_parameter,
                              w == CW_DIRECTION ? direction_words : justify_words, w == CW_DIRECTION ? 2 : 3, applies);
      if (i == -2 || i == -3) return 0;
      if (i < 0) return i;
      if (applies && (rec = target.get())) (w == CW_DIRECTION ? rec->direction : rec->justify) = i;
      return 0;
    }
    case CW_LINESTART: case CW_LINEEND: case CW_CTLPT1: case CW_CTLPT2: {
      double x = 0, y = 0;
      if ((r = read_point(x, y)) < 0) return r;
      rec = target.get();
      if (!rec || family_of(*rec) != family_line) return 0;
      if ((w == CW_CTLPT1 || w == CW_CTLPT2) && rec->kind != SW_BEZIER) return 0;
      shape_rotate_line(*rec, -1);
      if (w == CW_LINESTART) { rec->linestart_x = x; rec->linestart_y = y; }
      if (w == CW_LINEEND) { rec->lineend_x = x; rec->lineend_y = y; }
      if (w == CW_CTLPT1) { rec->ctlpt1_x = x; rec->ctlpt1_y = y; }
      if (w == CW_CTLPT2) { rec->ctlpt2_x = x; rec->ctlpt2_y = y; }
      shape_rotate_line(*rec, 1);
      return 0;
    }
    case CW_SMOOTH: case CW_AVERAGE:
      if ((r = read_number(err_invalid_value_for_changeshape_parameter, 0, 10, true, v)) < 0) return r;
      if ((rec = target.get()) && has_point_list(*rec)) (w == CW_SMOOTH ? rec->smooth : rec->average) = v;
      return 0;
    case CW_FONT: case CW_CHARACTERS: {
      char text[shape_text_size];
      if ((r = read_string(text)) < 0) return r;
      // A text shape keeps the extent measured first: the scales do not move
      // when only its text or face changes.
      if ((rec = target.get()) && rec->kind == SW_TEXT)
        std::memcpy(w == CW_FONT ? rec->font : rec->characters, text, sizeof text);
      return 0;
    }
    case CW_BOLD: case CW_ITALIC: {
      const bool applies = target.get() && target.get()->kind == SW_TEXT;
      if ((r = read_integer(err_invalid_value_for_changeshape_parameter, 0, w == CW_BOLD ? 1000 : 1, applies, v)) < 0)
        return r;
      if (!applies || !(rec = target.get()) || rec->kind != SW_TEXT) return 0;
      (w == CW_BOLD ? rec->bold : rec->italic) = static_cast<int>(v);
      shapes.text_shapes_changed = 1;
      return 0;
    }
    case CW_ROTATE:
      if ((r = read_angle(err_invalid_value_for_changeshape_parameter, true, v)) < 0) return r;
      if ((rec = target.get())) change_rotate(*rec, v);
      return 0;
    case CW_ROTATECENTER: {
      double x = 0, y = 0;
      const int given = read_rotatecenter(err_invalid_value_for_changeshape_parameter, x, y);
      if (given < 0) return given;
      if ((rec = target.get())) change_rotatecenter(*rec, given, x, y);
      return 0;
    }
    case CW_MOUSECLICK:
      if ((r = read_integer(err_invalid_value_for_changeshape_parameter, 0, 1, true, v)) < 0) return r;
      if ((rec = target.get_head())) {
        rec->mouseclick = static_cast<int>(v);
        if (v == 1) shapes.clickable_shapes_exist = 1;
      }
      return 0;
    // The pair takes effect once both are read (see stmt_changeshape); each
    // finds the shape again after its value, as every keyword does.
    case CW_POLYPOINTS:
      if ((r = read_polypoints(polypoints)) < 0) return r;
      target.get();
      return 0;
    case CW_POLYCOUNT:
      if ((r = read_integer(err_invalid_value_for_changeshape_parameter, 2, shape_polycount_max, true, v)) < 0)
        return r;
      polycount = static_cast<int>(v);
      target.get();
      return 0;
    default: return report_error(err_invalid_changeshape_function);
  }
}

int find_shape(double id) {
  for (int i = 0; i < shapes.shape_count; ++i)
    if (shapes.records[static_cast<std::size_t>(i)].id == id) return i;
  return -1;
}

}  // namespace

int stmt_changeshape() {
  int type = evaluate_expression_release_temps(2);
  if (type < 0) return type;
  if (type == 0 || result_to_double(type, 0) < 0) return report_error(err_missing_or_invalid_shape_id);
  const double id = std::floor(double_accumulator);
  if (!(id >= 0)) return report_error(err_missing_or_invalid_shape_id);
  change_target target;
  if (!only_parsing()) {
    target.id = id;
    target.active = true;
    if (int r = target.locate(); r != 0) return report_error(r);
  }
  point_array_name polypoints;
  int polycount = -1;
  bool changed = false;
  while (scan_pointer < line_end) {
    const int w = graph_next_keyword(changeshape_keywords, err_invalid_changeshape_function);
    if (w < 0) return w;
    if (w == graph_list_end) break;
    int r = change_value(w, target, polypoints, polycount);
    if (r >= 0 && polypoints.given() && polycount >= 0) {
      // The pair is complete: the record is found again (POLYCOUNT's value
      // may have deleted the shape or ended the graph) and takes the points.
      shape_record* rec = target.get();
      if (rec && has_point_list(*rec)) {
        // A rectangle keeps at least its four corners.
        if (rec->points_generated == 1 && polycount < 4) return report_error(err_polygon_point_count_larger_than);
        const int s = shape_set_polygon_points(*rec, polypoints, polycount);
        if (s < 0) {
          graph_mark_changed();
          return s;
        }
      }
      polypoints = point_array_name{};
      polycount = -1;
    }
    if (r >= 0 && target.gone) r = report_error(target.gone);
    if (r < 0) {
      if (changed && graph_window_is_open()) graph_mark_changed();
      return r;
    }
    changed = changed || target.index >= 0 || target.head >= 0;
  }
  if (only_parsing() || target.head < 0) return 0;
  graph_mark_changed();
  return 0;
}

// ---- DELETESHAPE and UPDATEREGION --------------------------------------------------

int stmt_deleteshape(double id) {
  const int k = find_shape(id);
  if (k < 0) return 0;
  shape_table_state& t = shapes;
  const shape_record& head = t.records[static_cast<std::size_t>(k)];
  int last = head.group_last;
  // A group still open runs to the end of the table.
  const bool open_group = last < k || last >= t.shape_count;
  if (open_group) last = t.shape_count - 1;
  const int m = last - k + 1;
  const int removed_previous = head.previous_top_level;
  const bool removed_newest = t.shape_group_head == k;
  // Removing the group that is still being built ends it.
  if (head.kind == SW_BEGINPATH && (open_group || (t.shape_in_path_group && t.shape_group_head == k))) {
    t.shape_in_path_group = 0;
    t.shape_path_open = 0;
    group_rotation.angle = 0;
    group_rotation.turn = shape_rotation_state{};
  }
  t.records.erase(t.records.begin() + k, t.records.begin() + last + 1);
  t.shape_count -= m;
  for (int i = k; i < t.shape_count; ++i) {
    shape_record& r = t.records[static_cast<std::size_t>(i)];
    if (r.previous_top_level >= k && r.previous_top_level <= last)
      r.previous_top_level = removed_previous;
    else if (r.previous_top_level > last)
      r.previous_top_level -= m;
    if (r.group_last >= 0) r.group_last -= m;
  }
  if (removed_newest)
    t.shape_group_head = removed_previous;
  else if (t.shape_group_head > last)
    t.shape_group_head -= m;
  graph_host_port().invalidate();
  return 0;
}

int stmt_deleteshape() {
  const int type = evaluate_expression_release_temps(0);
  if (only_parsing()) return 0;
  if (type <= 0) return report_error(err_missing_or_invalid_shape_id);
  if (result_to_double(type, 1) < 0) return -1;
  const double v = double_accumulator;
  if (!(v >= 0)) return report_error(err_missing_or_invalid_shape_id);
  if (!graph_window_is_open()) return 0;
  return stmt_deleteshape(std::floor(v));
}

int stmt_updateregion(double x1, double y1, double x2, double y2) {
  if (!graph_window_is_open()) return report_error(err_graph_not_active);
  view_compute_boxes();
  const view_box& z = render.zbox;
  auto clamp_x = [&](double x) {
    x = x < z.x_min ? z.x_min : x > z.x_max ? z.x_max : x;
    return graph.graph_hscale_log ? std::log10(x) : x;
  };
  auto clamp_y = [&](double y) {
    y = y < z.y_min ? z.y_min : y > z.y_max ? z.y_max : y;
    return graph.graph_vscale_log ? std::log10(y) : y;
  };
  const pixel_mapping m = current_mapping();
  graph_host_port().invalidate_rect(map_x(m, clamp_x(x1)), map_y(m, clamp_y(y1)), map_x(m, clamp_x(x2)),
                                    map_y(m, clamp_y(y2)));
  return 0;
}

int stmt_updateregion() {
  double v[4];  // x1, x2, y1, y2 as written
  for (int i = 0; i < 4; ++i) {
    const int type = evaluate_expression_release_temps(2);
    if (type == 0) return report_error(err_missing_parameter);
    if (type < 0) return type;  // reported where it failed
    if (only_parsing()) continue;
    if (result_to_double(type, 0) < 0) return report_error(err_invalid_type_expecting_number);
    v[i] = double_accumulator;
  }
  if (only_parsing()) return 0;
  return stmt_updateregion(v[0], v[2], v[1], v[3]);
}
