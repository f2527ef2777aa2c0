// The parameter parsers shared by the graph statements.
#include "graph/graph_params.h"

#include <cmath>
#include <numbers>

#include "interpreter/conversions.h"
#include "interpreter/errors.h"
#include "interpreter/expression.h"
#include "interpreter/functions.h"
#include "interpreter/run_state.h"
#include "interpreter/scanner.h"

// Fails when double_accumulator lies outside [lo, hi], both ends included; a NaN also fails
// because every comparison with it is false.
int graph_check_param_range(double lo, double hi) {
  double v = double_accumulator;
  if (!(v >= lo && v <= hi)) return report_error(err_invalid_value_for_graph_plot);
  return 0;
}

namespace {
// In prescan or no-execute mode the parsers still consume their syntax but skip range checks and
// conversions, and return 0 instead of a value.
bool only_parsing() { return prescan_mode || no_execute; }
bool is_value_type(int type) {
  return type == ITEM_DOUBLE || type == ITEM_STRING || type == ITEM_LONG || type == ITEM_NUMERIC_TEXT;
}
}  // namespace

// Accepts either a parenthesized list of exactly three components, each 0 to 255, or one
// expression from 0 to 16777215. The list packs the first component into the low byte, so (255,
// 128, 0) gives 255 + (128 << 8) = 0x0080FF.
int graph_parse_color() {
  if (skip_blanks() == '(') {
    expr_item list[max_parameters];
    int count = 0;
    if (get_parameter_list(&count, list) < 0) return -1;
    if (count == 0) return report_error(err_missing_parameter_list_for_function);
    if (count != 3) return report_error(err_incorrect_number_parameters);
    int color = 0;
    for (int i = 0; i < 3; ++i) {
      if (item_to_double(list[i]) < 0) return -1;
      // Points any range error at this component's column.
      error_column = static_cast<int>(list[i].column);
      double_accumulator = list[i].value.number;
      if (only_parsing()) continue;
      if (graph_check_param_range(0, 255) < 0) return -err_invalid_value_for_graph_plot;
      color += (static_cast<int>(double_accumulator) & 0xFF) << (8 * i);
    }
    return only_parsing() ? 0 : color;
  }
  int type = evaluate_expression_release_temps(2);
  if (type < 0) return type;
  if (only_parsing()) return 0;
  if (!is_value_type(type) || result_to_double(type, 0) < 0) return report_error(err_invalid_value_for_text_parameter);
  double v = double_accumulator;
  // Written negated so that a NaN is also rejected.
  if (!(v >= 0 && v <= 16777215)) return report_error(err_invalid_value_for_text_parameter);
  return static_cast<int>(v);
}

// Range-checks double_accumulator, up to ten turns either way, and leaves it in radians in [0, 2
// pi). For example, -90 in degree mode gives fmod -90, then 270, then 3 pi / 2.
int graph_parse_angle() {
  constexpr double two_pi = 2 * std::numbers::pi;
  if (number_modes().degrees_mode) {
    if (graph_check_param_range(-3600, 3600) < 0) return -err_invalid_value_for_graph_plot;
    double a = std::fmod(double_accumulator, 360.0);
    if (a < 0) a += 360;
    double_accumulator = a * std::numbers::pi / 180;
  } else {
    if (graph_check_param_range(-20 * std::numbers::pi, 20 * std::numbers::pi) < 0)
      return -err_invalid_value_for_graph_plot;
    double a = std::fmod(double_accumulator, two_pi);
    if (a < 0) a += two_pi;
    double_accumulator = a;
  }
  if (double_accumulator >= two_pi) double_accumulator = 0;  // -tiny + 2 pi rounds up to 2 pi
  return 0;
}

int graph_next_keyword(const keyword_table& table, int invalid_code) {
  skip_blanks();
  // At most one comma is skipped, so an empty slot such as ",," stops at the second comma.
  if (scan_pointer < line_end && *scan_pointer == ',') {
    ++scan_pointer;
    skip_blanks();
  }
  // Set before reading, so errors point at the start of the keyword.
  error_column = static_cast<int>(scan_column());
  if (scan_pointer >= line_end) return graph_list_end;
  expr_item item;
  int type = get_item(item, GI_WORD | GI_DATA_VALUE | GI_LIST);
  if (type < 0) return -1;
  if (type == 0) return graph_list_end;
  if (type != ITEM_STRING) return report_error(invalid_code);
  int token = keyword_lookup(table, std::string_view(string_accumulator, static_cast<std::size_t>(string_accumulator_length)));
  if (token < 0) return report_error(invalid_code);
  return token;
}

int graph_expect_equals() {
  skip_blanks();
  if (scan_pointer >= line_end || *scan_pointer != '=') return report_error_here(err_missing_sign);
  ++scan_pointer;
  return 0;
}

// A conversion failure becomes invalid_code only when unconvertible_is_invalid is set; otherwise
// the conversion's own negative result is returned as it is.
int graph_read_number(int invalid_code, bool unconvertible_is_invalid) {
  int type = evaluate_expression_release_temps(2);
  if (type < 0) return type;
  if (!is_value_type(type)) return report_error(invalid_code);
  int r = result_to_double(type, unconvertible_is_invalid ? 0 : 1);
  if (r < 0 && unconvertible_is_invalid) return report_error(invalid_code);
  return r < 0 ? r : 0;
}
