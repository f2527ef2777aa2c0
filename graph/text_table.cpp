// The text table: its life, measuring each text once per change of its
// string, placing anchors at drawing time, and sizing the axis titles.
#include "graph/text_table.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "graph/graph_window.h"
#include "interpreter/errors.h"
#include "interpreter/variables.h"

// The one table shared by the TEXT statement, the measuring and placing below, and the axis title
// sizing.
text_state texts;

// An own text wins over a variable; a record with neither gives an empty view, which the measuring
// treats as nothing to draw.
std::string_view text_record_text(const text_record& t) {
  if (t.has_own_text) return t.own_text;
  if (!t.value_slot) return {};
  return string_space_text(t.value_slot->string_offset);
}

// ---- table life ----

int text_table_reset() {
  // Capacity drops to 0 before the new allocation, so if that allocation fails the empty table and
  // its capacity still agree, and text_table_make_room can grow it later.
  texts.text_count = 0;
  texts.text_capacity = 0;
  texts.xaxis_title = {};
  texts.yaxis_title = {};
  texts.text_default_font[0] = '\0';
  // New texts are bold until a TEXT with NORMAL, or a record's own NORMAL, says otherwise.
  texts.text_default_bold = 1;
  texts.text_default_italic = 0;
  texts.measure_font_valid = false;
  texts.measure_engine = nullptr;
  // Swapping with an empty vector gives the old records' storage back, which clear() would keep.
  std::vector<text_record>().swap(texts.table);
  try {
    texts.table.resize(text_table_step);
  } catch (const std::bad_alloc&) {
    return report_error(err_unable_to_allocate_memory_for);
  }
  texts.text_capacity = text_table_step;
  return 0;
}

namespace {
// The swap frees the string's storage as well as emptying it.
void drop_text(text_record& t) {
  t.value_slot = nullptr;
  t.has_own_text = false;
  std::string().swap(t.own_text);
}
}  // namespace

void text_clear_all() {
  // A window showing texts or titles is drawn again without them.
  if (texts.text_count > 0 || text_record_in_use(texts.xaxis_title) || text_record_in_use(texts.yaxis_title))
    graph_mark_changed();
  // Every allocated record is dropped, not just the first text_count, so no record keeps a
  // variable's slot.
  for (text_record& t : texts.table) drop_text(t);
  drop_text(texts.xaxis_title);
  drop_text(texts.yaxis_title);
  texts.text_count = 0;
}

namespace {
// Gives t a copy of the text its variable holds now; a text that cannot be
// copied is dropped.
void keep_shown_text(text_record& t) {
  // A record without a variable already holds its own text, or nothing, and is left as it is.
  if (!t.value_slot) return;
  try {
    // The copy is taken while value_slot still points at the variable and before has_own_text is
    // set. Setting the flag first would make text_record_text read the empty own_text.
    t.own_text.assign(text_record_text(t));
    t.has_own_text = true;
  } catch (const std::bad_alloc&) {
    std::string().swap(t.own_text);
    t.has_own_text = false;
  }
  t.value_slot = nullptr;
}
}  // namespace

void text_keep_shown() {
  // Bounded by both the count and the vector's size, so a count above the allocated records cannot
  // index past the end.
  for (int i = 0; i < texts.text_count && i < static_cast<int>(texts.table.size()); ++i)
    keep_shown_text(texts.table[static_cast<std::size_t>(i)]);
  for (text_record& t : texts.table) t.value_slot = nullptr;  // records beyond the count hold nothing
  keep_shown_text(texts.xaxis_title);
  keep_shown_text(texts.yaxis_title);
}

int text_table_make_room() {
  // The limit is tested first: at 20000 texts the call fails even if spare records remain.
  if (texts.text_count >= text_table_max) return report_error(err_text_table_full);
  if (texts.text_count < texts.text_capacity) return 0;
  try {
    // For example, count 50 and capacity 50 grow the table to 100 records. The capacity is raised
    // only after the resize succeeds, so after bad_alloc it still matches the table.
    texts.table.resize(static_cast<std::size_t>(texts.text_capacity) + text_table_step);
  } catch (const std::bad_alloc&) {
    return report_error(err_unable_to_allocate_memory_for);
  }
  texts.text_capacity += text_table_step;
  return 0;
}

// ---- measuring ----

namespace {
// The measuring font for t with its metrics, made again only when the style
// or the engine changed. False when the engine cannot make it.
bool measuring_font(FontEngine& fonts, const text_record& t, font_spec*& font, font_metrics*& m) {
  font_spec want = text_measure_font(t.bold, t.italic, t.font);
  // The cache is keyed by both the font spec and the engine's address, so moving to another
  // device's engine measures again.
  if (!texts.measure_font_valid || texts.measure_engine != &fonts || !(texts.measure_font == want)) {
    // The cache is marked invalid before the engine call, so a failure does not leave the old spec
    // paired with metrics the call may have touched.
    texts.measure_font_valid = false;
    if (!fonts.metrics(want, texts.measure_metrics)) return false;
    texts.measure_font = want;
    texts.measure_engine = &fonts;
    texts.measure_font_valid = true;
  }
  font = &texts.measure_font;
  m = &texts.measure_metrics;
  return true;
}

void widen_x(double v) { graph_widen_extents(v, NAN); }
void widen_y(double v) { graph_widen_extents(NAN, v); }

// Measures t into its boxes and widens the data extents. 0 or -280
// (reported once for each string that fails).
int measure_now(FontEngine& fonts, text_record& t, std::string_view text, int n, std::uint32_t h) {
  font_spec* font = nullptr;
  font_metrics* m = nullptr;
  if (!measuring_font(fonts, t, font, m)) {
    t.measured = 0;  // boxes of an older string are not this string's
    // The first failure for a given string reports the error and records its length and hash.
    // Later drawings of the same string return -280 without reporting it again.
    if (t.failed_length == n && t.failed_hash == h) return -err_unable_to_create_font;
    t.failed_length = n;
    t.failed_hash = h;
    return report_error(err_unable_to_create_font);
  }
  // Clearing the key on success means a later failure of the same string is reported again.
  t.failed_length = -1;
  text_boxes b = text_measure_boxes(fonts, *font, *m, text, t.justify, t.boxed, t.angle);
  // has_shifts is only ever set here, never cleared, so it stays set once any measuring found
  // shifts.
  if (b.has_shifts) t.has_shifts = 1;
  t.em_left = b.em_left, t.em_top = b.em_top, t.em_right = b.em_right, t.em_bottom = b.em_bottom;
  t.box_x_min = b.box_x_min, t.box_x_max = b.box_x_max, t.box_y_min = b.box_y_min, t.box_y_max = b.box_y_max;
  t.measured = 1;
  if (t.has_x2) {
    widen_x(t.x2);
    widen_x(t.x);
  }
  if (t.has_y2) {
    widen_y(t.y2);
    widen_y(t.y);
  }
  if (t.x_kind == text_place_data) widen_x(t.x);
  if (t.y_kind == text_place_data) widen_y(t.y);
  return 0;
}

// Converts between data units and axis units; on a logarithmic axis, axis units are log10 of the
// data.
double pow10_axis(bool log_axis, double v) { return log_axis ? std::pow(10.0, v) : v; }
double log10_axis(bool log_axis, double v) { return log_axis ? std::log10(v) : v; }
}  // namespace

void text_unit_scales(const text_record& t, const text_view& v, double& sx, double& sy) {
  // With neither size nor datasize given, the text is 18 points. Both scales use the vertical
  // resolution: 18/72 in times 96 ppi gives 24 px, and with px_per_unit_x 2 that makes sx =
  // 24/2/1000 = 0.012.
  const double s = t.size > 0 ? t.size : text_default_points;
  if (t.datasize <= 0) {
    sx = s / 72 * v.px_per_inch_y / v.px_per_unit_x / 1000;
    sy = s / 72 * v.px_per_inch_y / v.px_per_unit_y / 1000;
  } else {
    // datasize fixes the height in data units, and sx keeps the shape. For example, datasize 5,
    // px_per_unit_y 4 and px_per_unit_x 2 give sy 0.005 and sx 0.01.
    sy = t.datasize / 1000;
    sx = sy * v.px_per_unit_y / v.px_per_unit_x;
  }
}

int text_place_item(text_record& t, const text_view& v) {
  if (t.x_kind == text_place_percent) {
    // For example, a plot 6 in wide at 96 ppi with x 50 puts the anchor at pixel column 288, which
    // is then turned into axis units.
    double px = std::trunc(v.plot_width_in * t.x / 100 * v.px_per_inch_x);
    t.pos_x = pow10_axis(v.log_x, (px - 0.5) / v.px_per_unit_x - v.hoffset);
  }
  if (t.y_kind == text_place_percent) {
    // The percentage counts from the bottom, so 100 - y gives the distance from the top. For y 85
    // on a plot 4 in high at 96 ppi, py = trunc(57.6) = 57, and plot_height_px - 1 - py turns that
    // back into a row counted from the bottom.
    double py = std::trunc((100 - t.y) * v.plot_height_in / 100 * v.px_per_inch_y);
    t.pos_y = pow10_axis(v.log_y, ((v.plot_height_px - 1 - py) - 0.5) / v.px_per_unit_y - v.voffset);
  }
  double sx, sy;
  text_unit_scales(t, v, sx, sy);
  if (t.x_kind == text_place_data) {
    const double xa = t.box_x_max * sx, xi = t.box_x_min * sx;
    t.pos_x = t.x;
    if (t.has_x2) {
      // first and last are the axis-unit positions of the plot's first and last pixel columns,
      // given as the bounds of the range placement.
      const double first = -0.5 / v.px_per_unit_x - v.hoffset;
      const double last = (v.plot_width_px - 1 - 0.5) / v.px_per_unit_x - v.hoffset;
      double p = text_place_in_range(log10_axis(v.log_x, t.x), log10_axis(v.log_x, t.x2), xa, xi, first, last);
      t.pos_x = pow10_axis(v.log_x, p);
    }
    const double q = log10_axis(v.log_x, t.pos_x);
    // A text whose turned box lies wholly outside the z box on this axis is culled.
    if (q + xa < v.zbox_axis.x_min || q + xi > v.zbox_axis.x_max) return 0;
  }
  if (t.y_kind == text_place_data) {
    const double ya = t.box_y_max * sy, yi = t.box_y_min * sy;
    t.pos_y = t.y;
    if (t.has_y2) {
      const double first = -0.5 / v.px_per_unit_y - v.voffset;
      const double last = (v.plot_height_px - 1 - 0.5) / v.px_per_unit_y - v.voffset;
      double p = text_place_in_range(log10_axis(v.log_y, t.y), log10_axis(v.log_y, t.y2), ya, yi, first, last);
      t.pos_y = pow10_axis(v.log_y, p);
    }
    const double q = log10_axis(v.log_y, t.pos_y);
    if (q + ya < v.zbox_axis.y_min || q + yi > v.zbox_axis.y_max) return 0;
  }
  // An anchor that is not a finite number (on a log axis, also one at or
  // below 0) has no place on the graph.
  if (!std::isfinite(log10_axis(v.log_x, t.pos_x)) || !std::isfinite(log10_axis(v.log_y, t.pos_y))) return 0;
  return 1;
}

int text_measure_item(FontEngine& fonts, text_record& t, int init, const text_view* v) {
  std::string_view text = text_record_text(t);
  if (text.empty()) {
    // An empty text is never measured. Only the init call resets its cached length; the measured
    // flag stays as it was.
    if (init == 1) t.cached_length = 0;
    return 0;
  }
  const int n = static_cast<int>(text.size());
  const std::uint32_t h = text_hash(text);
  if (init == 1 || !t.measured || n != t.cached_length || h != t.cached_hash) {
    int r = measure_now(fonts, t, text, n, h);
    if (r < 0) return r;
    t.cached_length = n;  // only a successful measuring updates the key
    t.cached_hash = h;
  }
  // init 1 or no view stops after measuring, so add_text only measures and never places.
  if (init == 1 || !v) return 0;
  return text_place_item(t, *v);
}

text_view text_current_view() {
  text_view v;
  v.px_per_inch_x = render.px_per_inch_x;
  v.px_per_inch_y = render.px_per_inch_y;
  v.px_per_unit_x = render.px_per_unit_x;
  v.px_per_unit_y = render.px_per_unit_y;
  v.hoffset = graph.graph_hoffset_calc;
  v.voffset = graph.graph_voffset_calc;
  v.plot_width_in = render.plot_width_in;
  v.plot_height_in = render.plot_height_in;
  v.plot_width_px = render.plot_width_px;
  v.plot_height_px = render.plot_height_px;
  v.plot_left_px = render.plot_left_px;
  v.plot_top_px = render.plot_top_px;
  v.log_x = graph.graph_hscale_log != 0;
  v.log_y = graph.graph_vscale_log != 0;
  v.zbox_axis = render.zbox_axis;
  return v;
}

// ---- axis titles ----

namespace {
// The font of an axis title: weight 600, upright, sans, height in pixels.
font_spec title_metrics_font(int height_px) {
  font_spec f;
  // The font height is at least 1 pixel.
  f.height = std::max(1, height_px);
  f.weight = 600;
  return f;
}

// Sizes one title: its points, metrics and pen, and returns its band in
// inches (0 without a title); -280 reported when its font cannot be made.
int size_title(FontEngine& fonts, const text_record& title, double ppi, double& pt, font_metrics& tm, int& pen_px,
               double& margin_in, double& band_in) {
  band_in = 0;
  if (!text_record_in_use(title)) return 0;
  const double w = graph.graph_axisweight;
  if (title.size != 0) {
    // A given size is raised to at least 10 points. The default grows with the axis weight: weight
    // 1.5 gives 18 points and weight 10 gives 24.
    pt = std::max(title.size, 10.0);
  } else {
    pt = std::max((w - 1.5) / 8.5 * 6 + 18, 18.0);
  }
  if (!fonts.metrics(title_metrics_font(graph_pixel(pt * ppi / 72)), tm))
    return report_error(err_unable_to_create_font);
  pen_px = std::max(0, graph_pixel((w - 1.5) * ppi / 72));
  // For example, height 30, descent 8 (8*6/5 = 9 in integer arithmetic) and a 2 px pen give 41 px,
  // which is 0.427 in at 96 ppi and so becomes the margin.
  int band = tm.height + tm.descent * 6 / 5 + pen_px;
  band_in = band / ppi;
  if (band_in >= 0.2) margin_in = band_in;
  return 0;
}
}  // namespace

int axis_title_metrics(DrawDevice& dev) {
  FontEngine& fonts = dev.font_engine();
  // The defaults come first, so a missing title or a failed font leaves a 0.2 in margin and no
  // band.
  render.xaxis_title_margin_in = 0.2;
  render.yaxis_title_margin_in = 0.2;
  render.xaxis_title_height_px = 0;
  render.yaxis_title_height_px = 0;
  double xband = 0, yband = 0;
  // The x title's band is a height and uses the vertical resolution; the turned y title's band is
  // a width and uses the horizontal one.
  int r = size_title(fonts, texts.xaxis_title, render.px_per_inch_y, texts.xaxis_title_pt, texts.xaxis_title_tm,
                     texts.xaxis_title_pen_px, render.xaxis_title_margin_in, xband);
  // If the x title's font fails, the y title is not sized, but the pixel fields are still filled
  // from the values set so far.
  if (r >= 0)
    r = size_title(fonts, texts.yaxis_title, render.px_per_inch_x, texts.yaxis_title_pt, texts.yaxis_title_tm,
                   texts.yaxis_title_pen_px, render.yaxis_title_margin_in, yband);
  render.xaxis_title_margin_px = render.xaxis_title_margin_in * render.px_per_inch_y;
  render.yaxis_title_margin_px = render.yaxis_title_margin_in * render.px_per_inch_x;
  render.xaxis_title_height_px = xband * render.px_per_inch_y;
  render.yaxis_title_height_px = yband * render.px_per_inch_x;
  return r < 0 ? r : 0;
}
