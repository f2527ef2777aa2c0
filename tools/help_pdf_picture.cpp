// The pictures of the help documents: the graph example's program runs with
// a front-end that keeps its output and a graph window that exists only as
// state; the graph it leaves is painted by the window's own paint on an
// image, which records the size of its smallest text and what it shows.
#include "tools/help_pdf_picture.h"

#include <QCoreApplication>
#include <QPainter>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frontend/qt/draw/qt_draw_device.h"
#include "frontend/qt/draw/qt_font_engine.h"
#include "graph/graph_state.h"
#include "graph/graph_window.h"
#include "interpreter/host_api.h"
#include "interpreter/run_state.h"
#include "ports/font_engine.h"
#include "ports/frontend_port.h"
#include "ports/graph_host_port.h"
#include "session/size_settings.h"

namespace help_pdf {
namespace {

// Pictures show what the graph window shows: the graph is laid out at its
// own size in inches, at the window's proportions, and the painter makes it
// smaller for the page (never the device, whose size decides the scales).
// The picture is made as small as this box asks, but no smaller than keeps
// its smallest text at least picture_least_text_pt on the page, and never
// wider than the text of the page.
constexpr double picture_max_width_in = 4.3;
constexpr double picture_max_height_in = 3.1;
constexpr double picture_least_text_pt = 7.25;
constexpr double page_text_width_in = 6.7;
// The PNG text keys under which "render" leaves the em size, in pixels of
// the picture, of the smallest text it drew, and the visible range (x from,
// x to, y from, y to in axis units) of the graph in the window and in the
// picture.
const char* const png_text_key = "SmallestTextPx";
const char* const png_window_range_key = "WindowRange";
const char* const png_picture_range_key = "PictureRange";
// A run that has waited this often for the user is ended.
constexpr int max_waits = 1000;

// The run's front-end: output is kept, waits end at once (a help example
// never waits for the user), controls are ignored.
class CapturePort final : public FrontendPort {
 public:
  std::string output;
  int waits = 0;
  void print_text(std::string_view text) override { output.append(text); }
  void set_control_text(int, std::string_view) override {}
  void enable_control(int, bool) override {}
  void check_control(int, bool) override {}
  void focus_control(int) override {}
  bool pump_messages() override { return true; }
  // A program that waits (INPUT, INKEY$, a click) ends: help examples must run
  // to their end by themselves.
  bool wait_for_event(int) override { return ++waits < max_waits; }
  void run_finished() override {}
};

// A graph window that exists only as state; the picture is drawn afterwards
// from the graph the program left.
class OffscreenGraphHost final : public GraphHostPort {
 public:
  bool open_now = false;
  int width = 0, height = 0;
  std::string messages;
  bool open(int w, int h) override {
    open_now = true;
    width = w;
    height = h;
    return true;
  }
  void close() override { open_now = false; }
  bool is_open() const override { return open_now; }
  void invalidate() override {}
  void invalidate_rect(int, int, int, int) override {}
  void resize(int w, int h) override {
    width = w;
    height = h;
  }
  void maximize() override {}
  void message(const std::string& title, const std::string& text) override {
    messages += title + ": " + text + "\n";
  }
  void client_size(int& w, int& h) const override {
    w = open_now ? width : 0;
    h = open_now ? height : 0;
  }
  void check_menu_item(int, bool) override {}
  void enable_menu_item(int, bool) override {}
  double screen_px_per_inch_x() const override { return 96.0; }
  double screen_px_per_inch_y() const override { return 96.0; }
};

// An RGB picture with a drawing device over it that notes the em size of
// the smallest text drawn on it. The device is width_px x height_px at ppi;
// the picture is that times scale (its painter scales everything drawn),
// marked as picture_ppi pixels per inch.
struct picture_holder {
  QImage held_image;
  QPainter held_painter;
};
class PictureDevice final : private picture_holder, public QtPainterDevice {
 public:
  PictureDevice(int width_px, int height_px, double ppi, double scale, QtFontEngine& fonts)
      : QtPainterDevice(held_painter, width_px, height_px, ppi, ppi, fonts), fonts_(fonts) {
    const int image_width = std::max(1, static_cast<int>(std::lround(width_px * scale)));
    const int image_height = std::max(1, static_cast<int>(std::lround(height_px * scale)));
    held_image = QImage(image_width, image_height, QImage::Format_RGB32);
    if (held_image.isNull()) return;
    held_image.fill(Qt::white);
    const int dots_per_metre = static_cast<int>(std::lround(picture_ppi / 0.0254));
    held_image.setDotsPerMeterX(dots_per_metre);
    held_image.setDotsPerMeterY(dots_per_metre);
    ok_ = held_painter.begin(&held_image);
    if (!ok_) return;
    held_painter.scale(static_cast<double>(image_width) / width_px, static_cast<double>(image_height) / height_px);
    apply_painter_state();
  }
  ~PictureDevice() override {
    if (held_painter.isActive()) held_painter.end();
  }
  bool ok() const { return ok_; }
  const QImage& picture() const { return held_image; }
  int smallest_text_px() const { return smallest_; }

  void select_font(const font_spec& font) override {
    font_ = font;
    QtPainterDevice::select_font(font);
  }
  void text_out(int x, int y, std::string_view text) override {
    if (text.find_first_not_of(' ') != std::string_view::npos) {
      // A negative height is the em size; a positive one the cell height,
      // which holds the internal leading too.
      int em = font_.height < 0 ? -font_.height : font_.height;
      font_metrics metrics;
      if (font_.height > 0 && fonts_.metrics(font_, metrics)) em = metrics.height - metrics.internal_leading;
      if (em > 0 && (smallest_ == 0 || em < smallest_)) smallest_ = em;
    }
    QtPainterDevice::text_out(x, y, text);
  }

 private:
  QtFontEngine& fonts_;
  font_spec font_;
  int smallest_ = 0;
  bool ok_ = false;
};

// What the graph shows after a paint: x from, x to, y from, y to, in axis
// units (log10 on a logarithmic axis), the plot area's edges.
struct visible_range {
  double x_from = 0, x_to = 0, y_from = 0, y_to = 0;
  QString text() const {
    return QString("%1 %2 %3 %4").arg(x_from, 0, 'g', 10).arg(x_to, 0, 'g', 10).arg(y_from, 0, 'g', 10).arg(y_to, 0, 'g', 10);
  }
};
visible_range painted_range() {
  visible_range r;
  r.x_from = -graph.graph_hoffset_calc;
  r.y_from = -graph.graph_voffset_calc;
  if (render.px_per_unit_x != 0) r.x_to = r.x_from + render.plot_width_px / render.px_per_unit_x;
  if (render.px_per_unit_y != 0) r.y_to = r.y_from + render.plot_height_px / render.px_per_unit_y;
  return r;
}

// Runs program (in the current folder) and draws its graph into png, at the
// size the help document shows it. Returns 0, or 1 after a message on
// standard error.


// The numbers of a text written by visible_range::text(), or none when it
// does not hold four.
std::vector<double> numbers_of(const QString& text) {
  std::vector<double> out;
  for (const QString& part : text.split(' ', Qt::SkipEmptyParts)) {
    bool ok = false;
    const double v = part.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return {};
    out.push_back(v);
  }
  return out.size() == 4 ? out : std::vector<double>{};
}

}  // namespace

// Runs program (in the current folder) and draws its graph into png, at the
// size the help document shows it. Returns 0, or 1 after a message on
// standard error.
int render_program(const std::string& program, const std::string& png) {
  CapturePort port;
  OffscreenGraphHost host;
  // Texts are measured while the program runs with the fonts they are drawn with.
  QtFontEngine fonts;
  install_frontend_port(&port);
  install_graph_host_port(&host);
  install_graph_font_engine(&fonts);
  size_settings_reset_current();
  auto fail = [&](const std::string& why) {
    std::fprintf(stderr, "%s: %s\n%s%s", program.c_str(), why.c_str(), port.output.c_str(), host.messages.c_str());
    return 1;
  };
  if (host_init() != 0) return fail("the interpreter could not start");
  console_mode = 0;
  int result = host_run_program_file(program, false);
  if (port.waits >= max_waits) return fail("the program waits for the user");
  if (result < 0 || port.output.find("ERROR - ") != std::string::npos) return fail("the run reported an error");
  if (!host.is_open() || graph_window_is_open() != 1) return fail("the program opened no graph");

  const double width_in = graph.graph_width, height_in = graph.graph_height;
  int window_w = 0, window_h = 0;
  host.client_size(window_w, window_h);
  if (!(width_in > 0 && height_in > 0 && std::isfinite(width_in) && std::isfinite(height_in) && window_w > 1 &&
        window_h > 1))
    return fail("the graph's size cannot be drawn");

  // What the window shows at the size the program gave it. Every drawing
  // below is the window's own paint, for which the graph's size in inches
  // fills the device.
  PictureDevice window(window_w, window_h, host.screen_px_per_inch_x(), 1.0, fonts);
  if (!window.ok()) return fail("no memory for the picture");
  if (graph_paint(window) < 0) return fail("the graph could not be drawn");
  const visible_range in_window = painted_range();

  // The same at picture_ppi: the window's pixels, as many more as the
  // resolution is finer, so that the graph keeps the window's proportions.
  const double finer = picture_ppi / host.screen_px_per_inch_x();
  const double w_px = std::round((window_w - 1) * finer) + 1, h_px = std::round((window_h - 1) * finer) + 1;
  if (!(w_px >= 2 && h_px >= 2 && w_px <= 8000 && h_px <= 8000)) return fail("the graph's size cannot be drawn");
  const double ppi = (w_px - 1) / width_in;  // as graph_paint lays it out
  double scale = std::min({1.0, picture_max_width_in / width_in, picture_max_height_in / height_in});
  {
    // Measured at full size: the smallest text decides how small the page
    // may show the picture.
    PictureDevice measure(static_cast<int>(w_px), static_cast<int>(h_px), ppi, 1.0, fonts);
    if (!measure.ok()) return fail("no memory for the picture");
    if (graph_paint(measure) < 0) return fail("the graph could not be drawn");
    const double smallest_pt = measure.smallest_text_px() * 72.0 / ppi;
    if (smallest_pt > 0) scale = std::max(scale, picture_least_text_pt / smallest_pt);
    scale = std::min({scale, 1.0, page_text_width_in / width_in});
  }
  PictureDevice device(static_cast<int>(w_px), static_cast<int>(h_px), ppi, scale, fonts);
  if (!device.ok()) return fail("no memory for the picture");
  if (graph_paint(device) < 0) return fail("the graph could not be drawn");
  if (!host.messages.empty()) return fail("the graph window reported a message");
  const visible_range in_picture = painted_range();
  QImage picture = device.picture().copy();
  const double image_scale = static_cast<double>(picture.width()) / w_px;
  picture.setText(png_text_key, QString::number(static_cast<int>(std::floor(device.smallest_text_px() * image_scale))));
  picture.setText(png_window_range_key, in_window.text());
  picture.setText(png_picture_range_key, in_picture.text());
  if (!picture.save(QString::fromStdString(png), "PNG")) return fail("cannot write " + png);
  graph_window_destroy();
  install_graph_font_engine(nullptr);
  install_graph_host_port(nullptr);
  install_frontend_port(nullptr);
  return 0;
}

bool draw_example(const QString& work, const QString& name, int number, picture& out) {
  const QString png = work + QString("/.picture%1.png").arg(number);
  QProcess child;
  child.setWorkingDirectory(work);
  child.setProcessChannelMode(QProcess::ForwardedChannels);
  child.start(QCoreApplication::applicationFilePath(), {"render", name, png});
  if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
    return false;
  out.resource = QString("picture%1.png").arg(number);
  out.image = QImage(png);
  out.smallest_text_px = out.image.text(png_text_key).toInt();
  out.window_range = numbers_of(out.image.text(png_window_range_key));
  out.picture_range = numbers_of(out.image.text(png_picture_range_key));
  return true;
}

}  // namespace help_pdf
