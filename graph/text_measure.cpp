// Text measurement kernels: change key, lines and shift levels, measured
// boxes, the turn of offsets and the placement rule.
#include "graph/text_measure.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ports/text_chars.h"

// "A" gives 65. "AB" gives 65 x 97 + 66 = 6371. Bytes above 127 are sign-extended and enter as
// negative values, wrapping modulo 2^32.
std::uint32_t text_hash(std::string_view text) {
  std::uint32_t h = 0;
  for (char ch : text) {
    std::uint64_t t = static_cast<std::uint64_t>(h) * 97u;
    std::int32_t c = static_cast<signed char>(ch);
    h = static_cast<std::uint32_t>(t) + static_cast<std::uint32_t>(t >> 32) + static_cast<std::uint32_t>(c);
  }
  return h;
}

bool text_line_has_shift(std::string_view line) {
  for (char ch : line)
    if (text_is_shift(static_cast<unsigned char>(ch))) return true;
  return false;
}

// An empty text yields one empty line. "a\n\nb" yields "a", "" and "b", while "a\n" yields only
// "a".
bool text_lines::next(std::string_view& line) {
  if (done_) return false;
  std::size_t pos = rest_.find('\n');
  if (pos == std::string_view::npos) {
    line = rest_;
    done_ = true;
    return true;
  }
  line = rest_.substr(0, pos);
  rest_ = rest_.substr(pos + 1);
  if (rest_.empty()) done_ = true;  // a final LF opens no further line
  return true;
}

font_spec text_measure_font(int bold, int italic, std::string_view face) {
  font_spec f;
  f.height = 1000;
  // Only bold == 1 selects weight 700; any other value, 2 included, gets the default weight.
  f.weight = bold == 1 ? 700 : 0;
  f.italic = italic != 0;
  f.face = std::string(face);
  return f;
}

// shifted is only ever set to true, never cleared, so callers start it at false.
int text_line_width(FontEngine& fonts, const font_spec& font, std::string_view line, bool& shifted) {
  if (!text_line_has_shift(line)) return fonts.extent(font, line).cx;
  shifted = true;
  int width = 0;
  int level = 0;
  // i advances by whole characters, so a multi-byte character is measured as one unit.
  for (std::size_t i = 0, size = 0; i < line.size(); i += size) {
    const text_char c = text_char_at(line, i);
    size = c.size;
    if (text_is_shift(c.code)) {
      level = text_next_level(level, c.code);
      continue;
    }
    // Each shifted character is truncated on its own: an extent of 600 on level +1 adds 600 x 666
    // / 1000 = 399.
    int f = level == 0 ? 1000 : text_small_factor;
    long long cx = fonts.extent(font, line.substr(i, size)).cx;
    width += static_cast<int>(cx * f / 1000);
  }
  return width;
}

long long text_width_by_chars(FontEngine& fonts, const font_spec& font, std::string_view text) {
  long long width = 0;
  for (std::size_t i = 0, size = 0; i < text.size(); i += size) {
    size = text_char_at(text, i).size;
    // Characters are measured one at a time, so pairs are never measured together.
    width += fonts.extent(font, text.substr(i, size)).cx;
  }
  return width;
}

text_boxes text_measure_boxes(FontEngine& fonts, const font_spec& font, const font_metrics& m,
                              std::string_view text, int justify, int boxed, double angle) {
  text_boxes b;
  const double H = m.height, D = m.descent, W = m.average_char_width;
  int lines = 0;
  int widest = 0;
  text_lines walk(text);
  std::string_view line;
  while (walk.next(line)) {
    bool shifted = false;
    widest = std::max(widest, text_line_width(fonts, font, line, shifted));
    if (shifted) b.has_shifts = 1;
    ++lines;
  }
  if (lines == 0) lines = 1;
  double mx = 0, my = 0, p = 0;
  // Box margins and the pen allowance apply only when boxed is exactly 1.
  if (boxed == 1) {
    mx = W;
    my = H / 5;
    p = H / 12 * 1.5;
  }
  const double wmax = widest;
  // Any justify other than 0 or 2, including 1, centres the text.
  switch (justify) {
    case 0: b.em_left = -mx, b.em_right = wmax + mx; break;
    case 2: b.em_left = -wmax - mx, b.em_right = mx; break;
    default: b.em_left = -wmax / 2 - mx, b.em_right = wmax / 2 + mx; break;
  }
  // With H 1000, D 200, two lines and no box, the top is 800 and the bottom -1200.
  b.em_top = H + my - D;
  b.em_bottom = -D - (lines - 1) * H - my;

  // The four unrotated corners are turned and their extremes taken. The result is then widened by
  // half the pen allowance on each side: 62.5 when H is 1000.
  const double s = std::sin(angle), c = std::cos(angle);
  const double xs[4] = {b.em_left, b.em_left, b.em_right, b.em_right};
  const double ys[4] = {b.em_bottom, b.em_top, b.em_top, b.em_bottom};
  double x_min = HUGE_VAL, x_max = -HUGE_VAL, y_min = HUGE_VAL, y_max = -HUGE_VAL;
  for (int i = 0; i < 4; ++i) {
    double x = xs[i] * c - ys[i] * s;
    double y = xs[i] * s + ys[i] * c;
    x_min = std::min(x_min, x), x_max = std::max(x_max, x);
    y_min = std::min(y_min, y), y_max = std::max(y_max, y);
  }
  b.box_x_min = x_min - p / 2;
  b.box_x_max = x_max + p / 2;
  b.box_y_min = y_min - p / 2;
  b.box_y_max = y_max + p / 2;
  return b;
}

namespace {
// Adds a turned offset to one axis value: plainly, or in log10 units.
void add_on_axis(bool log_axis, double base, double offset, double* out, double* out_log) {
  double value, log_value;
  if (log_axis) {
    // On a log axis the offset is in decades: base 100 plus offset 1 gives log 3 and value 1000.
    log_value = std::log10(base) + offset;
    value = std::pow(10.0, log_value);
  } else {
    value = base + offset;
    log_value = value;
  }
  if (out) *out = value;
  if (out_log) *out_log = log_value;
}

double axis_difference(bool log_axis, double a, double b) {
  return log_axis ? std::log10(a) - std::log10(b) : a - b;
}
}  // namespace

void text_rotate_offset(const text_turn& t, double base_x, double base_y, double dx, double dy, double* out_x,
                        double* out_y, double* out_log_x, double* out_log_y) {
  // Dividing by r before the turn and multiplying by r after it turns the offset in a frame of
  // equal pixel scales. With r 2, dx 2, dy 0 and a 90 degree turn, rx is 0 and ry is 1.
  const double u = dx / t.r, v = dy;
  const double ry = u * t.sin + v * t.cos;
  const double rx = (u * t.cos - v * t.sin) * t.r;
  add_on_axis(t.log_x, base_x, rx, out_x, out_log_x);
  add_on_axis(t.log_y, base_y, ry, out_y, out_log_y);
}

void text_rotate_point(const text_turn& t, double cx, double cy, double px, double py, double ox, double oy,
                       double* out_x, double* out_y, double* out_log_x, double* out_log_y) {
  // The offset is added to the point's difference from the centre before the whole is turned.
  const double u = axis_difference(t.log_x, px, cx) + ox;
  const double v = axis_difference(t.log_y, py, cy) + oy;
  text_rotate_offset(t, cx, cy, u, v, out_x, out_y, out_log_x, out_log_y);
}

double text_place_in_range(double lo, double hi, double hi_off, double lo_off, double first, double last) {
  // With lo 0, hi 10, lo_off -2, hi_off 2, first 0 and last 4, p starts at 5. The last-pixel check
  // moves it to 2, and the lo check then leaves it at 2.
  double p = (lo + hi - hi_off - lo_off) / 2;
  // The negated comparison also keeps p centred when the box is wider than the range or a value is
  // NaN. The two range checks run last, so the range wins over the plot edges.
  if (!(hi_off - lo_off > hi - lo)) {  // the box fits the range
    if (p + lo_off < first) p = first - lo_off;
    if (p + hi_off > hi) p = hi - hi_off;
    if (p + hi_off > last) p = last - hi_off;
    if (p + lo_off < lo) p = lo - lo_off;
  }
  return p;
}
