// Builds the help documents: Markdown in, PDF out. Graph examples are run
// through the interpreter and drawn offscreen by the graph window's own
// paint, at the graph's size and the window's proportions, scaled down for
// the page; the PDF shows each picture right after its program.
//
//   help_pdf pdf <document.md> <out.pdf>   the document as a PDF
//   help_pdf render <program.bas> <out.png>  one graph program as a picture
//
// Fenced blocks the tool acts on (the conventions of tests/docs/run_guide.sh):
// "basic NAME" and "text NAME" write NAME into the document's work folder,
// "graph NAME" writes NAME there and draws it; "file NAME" shows what a
// program wrote, and an empty "output" says that it prints nothing. "render" runs one program in
// the current folder; "pdf" runs each graph block as a "render" child, so
// every program starts from a fresh interpreter.
//
// The pages are laid out here rather than by QTextDocument::print, so that a
// heading stays with what follows it, a table row stays whole and an example
// (a program with its output, or its picture) stays on one page; a document of more than four pages gets a list of
// contents with page numbers, and a document with an "Index" section of
// "Kind: NAME, NAME." paragraphs gets the page of each name. The outline of
// the headings, the links (contents rows, index names, references to other
// documents and sections) and a named destination for each section, which
// links from the other documents lead to, are added afterwards with qpdf
// (help_pdf_finish.cpp).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
#include "tools/help_pdf_finish.h"

namespace {

// Pictures show what the graph window shows: the graph is laid out at its
// own size in inches, at the window's proportions, and the painter makes it
// smaller for the page (never the device, whose size decides the scales).
// The picture is made as small as this box asks, but no smaller than keeps
// its smallest text at least picture_least_text_pt on the page, and never
// wider than the text of the page.
constexpr double picture_ppi = 150.0;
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

// The page: A4 with these margins (the page number stands in the bottom one).
constexpr double margin_side_mm = 18, margin_top_mm = 16, margin_bottom_mm = 20;
// Code: a monospace face this size, smaller (down to the least) where a
// block's longest line would not fit the width of the text; a line that
// still does not fit goes on in a line of its own that starts with the mark.
constexpr double code_pt = 8.5, least_code_pt = 7.0;
const QString continued_mark = QStringLiteral("\u21aa ");
// A graph's caption, program and picture go to the next page together when
// they take less than this share of a page (the text takes 0.88 of it).
constexpr double group_page_share = 0.86;
// A code block shorter than this share of a page is never cut.
constexpr double short_code_share = 0.3;
// A document longer than this many pages gets a list of contents.
constexpr int contents_after_pages = 4;
// Layout corrections (a heading moved to the next page...) stop after this
// many, in case they could not settle.
constexpr int max_corrections = 400;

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

struct fence {
  QString kind, arg;
  int start_line = 0;  // the line index of the opening fence
  int end_line = 0;    // the line index of the closing fence
  QString body;
};

// The document's fenced blocks, in order.
std::vector<fence> fences_of(const QStringList& lines) {
  std::vector<fence> out;
  for (int i = 0; i < lines.size(); ++i) {
    if (!lines[i].startsWith("```")) continue;
    fence f;
    f.start_line = i;
    const QString info = lines[i].mid(3).trimmed();
    const qsizetype space = info.indexOf(' ');
    f.kind = space < 0 ? info : info.left(space);
    f.arg = space < 0 ? QString() : info.mid(space + 1).trimmed();
    int j = i + 1;
    for (; j < lines.size() && !lines[j].startsWith("```"); ++j) f.body += lines[j] + "\n";
    f.end_line = j;
    out.push_back(f);
    i = j;
  }
  return out;
}

// Markdown would take "<enter>" in a sentence for an HTML tag and drop the
// rest of the document: outside code, "<" is escaped to stand for itself.
void escape_angle_brackets(QStringList& lines) {
  bool in_fence = false;
  for (QString& line : lines) {
    if (line.startsWith("```")) {
      in_fence = !in_fence;
      continue;
    }
    if (in_fence) continue;
    QString out;
    bool in_code = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
      if (line[i] == '`') in_code = !in_code;
      if (line[i] == '<' && !in_code && (i == 0 || line[i - 1] != '\\')) out += '\\';
      out += line[i];
    }
    line = out;
  }
}

qsizetype indent_of(const QString& line) {
  qsizetype n = 0;
  while (n < line.size() && line[n] == ' ') ++n;
  return n;
}

// The length of the list marker ("- ", "12. ") that text starts with, or 0.
qsizetype list_marker_length(const QString& text) {
  static const QRegularExpression marker(QStringLiteral("^(?:[-*+]|\\d{1,9}[.)])(?: |$)"));
  const QRegularExpressionMatch m = marker.match(text);
  return m.hasMatch() ? m.capturedLength() : 0;
}

// A line of a paragraph that happens to begin with "- ", "1. ", "> " or
// "# " would start a list, a quotation or a heading in the middle of the
// paragraph; its first character is escaped so that it stays text. A line
// is a paragraph's continuation when the line before is paragraph text (not
// the first line of a list item) at the same indentation.
void escape_stray_block_markers(QStringList& lines) {
  static const QRegularExpression block_start(QStringLiteral("^(?:[-*+] |\\d{1,9}[.)](?: |$)|>|#{1,6}(?: |$))"));
  bool in_fence = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (lines[i].startsWith("```")) {
      in_fence = !in_fence;
      continue;
    }
    if (in_fence || i == 0) continue;
    const QString& previous = lines[i - 1];
    const QString previous_text = previous.mid(indent_of(previous));
    if (previous_text.isEmpty() || previous_text.startsWith('|') || previous_text.startsWith('#') ||
        previous_text.startsWith("```") || previous_text.startsWith('>'))
      continue;
    // After the first line of a list item, a marker at its text starts a
    // nested list, as the writer means it.
    if (list_marker_length(previous_text) > 0) continue;
    const qsizetype indent = indent_of(lines[i]);
    if (indent != indent_of(previous)) continue;
    const QString text = lines[i].mid(indent);
    if (!block_start.match(text).hasMatch()) continue;
    const qsizetype at = text.front().isDigit() ? indent + text.indexOf(QRegularExpression("[.)]")) : indent;
    lines[i].insert(at, '\\');
  }
}

bool is_blank(const QString& text) { return text.trimmed().isEmpty(); }

// Whether only blank lines stand between fence a and fence b.
bool adjacent(const QStringList& lines, const fence& a, const fence& b) {
  for (int i = a.end_line + 1; i < b.start_line; ++i)
    if (!is_blank(lines[i])) return false;
  return b.start_line > a.end_line;
}

// The line shown above an example block, saying what it is. An output that
// is empty says that the program prints nothing; when the contents of a
// file it wrote ("file NAME") follow, the one line heads them.
QString caption_of(const fence& f, const fence* next_to) {
  const QString name = f.arg.section(' ', 0, 0).section('/', -1);
  if ((f.kind == "basic" || f.kind == "graph") && !name.isEmpty()) return "Program " + name + ":";
  if (f.kind == "text" && !name.isEmpty()) return "File " + name + ":";
  if (f.kind == "file" && !name.isEmpty()) return name + " then holds:";
  if (f.kind == "input") return "You type:";
  if (f.kind == "output" && is_blank(f.body)) {
    if (next_to && next_to->kind == "file" && !next_to->arg.isEmpty())
      return "It prints nothing; " + next_to->arg.section(' ', 0, 0).section('/', -1) + " then holds:";
    return "It prints nothing.";
  }
  if (f.kind == "output") return "It prints:";
  if (f.kind == "console") return "In a terminal (a line that starts with $ is a command you type; the other lines are what it prints):";
  return {};
}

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

bool write_file(const QString& path, const QString& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  return file.write(text.toUtf8()) >= 0;
}

struct picture {
  QString resource;
  QImage image;
  int smallest_text_px = 0;
  std::vector<double> window_range, picture_range;
};

// Gives every picture of doc the size it was drawn for (picture_ppi), in
// document pixels of 1/96 inch.
void size_pictures(QTextDocument& doc) {
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.charFormat().isImageFormat()) continue;
      QTextImageFormat format = fragment.charFormat().toImageFormat();
      const QImage image = doc.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
      if (image.isNull()) continue;
      format.setWidth(image.width() * 96.0 / picture_ppi);
      format.setHeight(image.height() * 96.0 / picture_ppi);
      QTextCursor cursor(&doc);
      cursor.setPosition(fragment.position());
      cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      cursor.setCharFormat(format);
    }
  }
}

bool is_code(const QTextBlock& block) { return block.blockFormat().hasProperty(QTextFormat::BlockCodeFence); }

bool holds_picture(const QTextBlock& block) {
  for (auto it = block.begin(); !it.atEnd(); ++it)
    if (it.fragment().charFormat().isImageFormat()) return true;
  return false;
}

// Code on a light ground in a monospace face, each block as large as it can
// be up to code_pt while its longest line fits text_width (device pixels of
// measure_device).
void style_code(QTextDocument& doc, QPaintDevice* measure_device, double text_width) {
  QTextBlock block = doc.begin();
  while (block.isValid()) {
    if (!is_code(block)) {
      block = block.next();
      continue;
    }
    QTextBlock first = block, last = block;
    while (last.next().isValid() && is_code(last.next())) last = last.next();
    QFont mono("DejaVu Sans Mono");
    mono.setPointSizeF(code_pt);
    const QFontMetricsF metrics(mono, measure_device);
    double widest = 0;
    for (QTextBlock b = first;; b = b.next()) {
      for (const QString& line : b.text().split(QChar::LineSeparator))
        widest = std::max(widest, metrics.horizontalAdvance(line));
      if (b == last) break;
    }
    // Room for the shaded margin at the left and a little at the right.
    const double room = text_width * 0.97;
    double size = code_pt;
    if (widest > room) size = std::max(least_code_pt, std::floor(code_pt * room / widest * 4) / 4);
    // A line too long even then is broken where the room ends, and its next
    // part marked as the same line.
    mono.setPointSizeF(size);
    const QFontMetricsF sized(mono, measure_device);
    const double advance = sized.horizontalAdvance(QLatin1Char('0'));
    const int fits = advance > 0 ? static_cast<int>((room - sized.horizontalAdvance(continued_mark)) / advance) : 0;
    if (fits > 8) {
      for (QTextBlock b = first;; b = b.next()) {
        if (sized.horizontalAdvance(b.text()) > room) {
          QTextCursor cursor(b);
          for (int at = fits; at < b.length() - 1; at += 1 + continued_mark.size() + fits) {
            cursor.setPosition(b.position() + at);
            cursor.insertText(QString(QChar::LineSeparator) + continued_mark);
          }
        }
        if (b == last) break;
      }
    }
    for (QTextBlock b = first;; b = b.next()) {
      QTextCursor cursor(b);
      QTextBlockFormat shade = b.blockFormat();
      shade.setBackground(QColor(0xf0, 0xf0, 0xf0));
      shade.setLeftMargin(6);
      if (b == last) shade.setBottomMargin(std::max(shade.bottomMargin(), 6.0));
      cursor.setBlockFormat(shade);
      cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
      QTextCharFormat format;
      format.setFontFamilies({"DejaVu Sans Mono"});
      format.setFontPointSize(size);
      cursor.mergeCharFormat(format);
      if (b == last) break;
    }
    block = last.next();
  }
}

// A table with thin ruled cells and room inside them, as wide as the text,
// its heading row repeated on every page it runs onto; text a point smaller
// than the body, the heading row bold.
void style_table(QTextTable* table) {
  QTextTableFormat format = table->format();
  format.setBorder(0.5);
  format.setBorderBrush(QColor(0x80, 0x80, 0x80));
  format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  format.setCellSpacing(0);
  format.setCellPadding(2);
  format.setMargin(4);
  format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
  format.setHeaderRowCount(1);
  for (int row = 0; row < table->rows(); ++row) {
    for (int column = 0; column < table->columns(); ++column) {
      const QTextTableCell cell = table->cellAt(row, column);
      QTextCursor cursor = cell.firstCursorPosition();
      cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
      QTextBlockFormat tight;
      tight.setTopMargin(0);
      tight.setBottomMargin(0);
      cursor.mergeBlockFormat(tight);
      QTextCharFormat cell_text;
      cell_text.setFontPointSize(9);
      if (row == 0) cell_text.setFontWeight(QFont::Bold);
      cursor.mergeCharFormat(cell_text);
    }
  }
  table->setFormat(format);
}

// Every table of doc styled so.
void style_tables(QTextDocument& doc) {
  // A "|" inside a table cell is written "\\|" in the Markdown (else it would
  // end the cell); the reader keeps the backslash, so it goes here.
  for (QTextCursor found = doc.find(QStringLiteral("\\|")); !found.isNull();
       found = doc.find(QStringLiteral("\\|"), found)) {
    if (found.currentTable()) found.insertText(QStringLiteral("|"));
  }
  for (QTextFrame* frame : doc.rootFrame()->childFrames())
    if (auto* table = qobject_cast<QTextTable*>(frame)) style_table(table);
}

// ---------------------------------------------------------------- pages

// Where things are once doc is laid out on pages of page_height (device
// pixels).
class Pages {
 public:
  Pages(QTextDocument& doc, double page_height) : doc_(doc), page_height_(page_height) {}
  double page_height() const { return page_height_; }
  int page_of(double y) const { return static_cast<int>(std::floor(y / page_height_)); }
  // The top and bottom of line i of block, in document coordinates.
  // A block without that line gives its own top.
  double line_top(const QTextBlock& block, int i) const {
    if (i < 0 || i >= lines(block)) return origin(block);
    return origin(block) + block.layout()->lineAt(i).y();
  }
  double line_bottom(const QTextBlock& block, int i) const {
    if (i < 0 || i >= lines(block)) return origin(block);
    const QTextLine line = block.layout()->lineAt(i);
    return origin(block) + line.y() + line.height();
  }
  int lines(const QTextBlock& block) const { return block.layout() ? block.layout()->lineCount() : 0; }
  // The first and last page that block's lines are on.
  int first_page(const QTextBlock& block) const { return lines(block) ? page_of(line_top(block, 0) + 0.5) : -1; }
  int last_page(const QTextBlock& block) const {
    return lines(block) ? page_of(line_bottom(block, lines(block) - 1) - 0.5) : -1;
  }

 private:
  // Where block's layout puts line y 0: the layout's position plus that of
  // the frames (table cells) around it, which is where the block's bounding
  // rectangle starts (lines moved down to the next page keep their own y).
  double origin(const QTextBlock& block) const { return doc_.documentLayout()->blockBoundingRect(block).top(); }
  QTextDocument& doc_;
  double page_height_;
};

void set_break_before(const QTextBlock& block, bool on = true) {
  QTextCursor cursor(block);
  QTextBlockFormat format = block.blockFormat();
  format.setPageBreakPolicy(on ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
  cursor.setBlockFormat(format);
}

bool breaks_before(const QTextBlock& block) {
  return block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
}

// Whether block is the first thing on its page.
bool starts_page(const QTextBlock& block, const Pages& pages) {
  for (QTextBlock b = block.previous(); b.isValid(); b = b.previous())
    if (pages.lines(b) > 0) return pages.last_page(b) < pages.first_page(block);
  return true;
}

// The next block with text lines after block in the same frame (the first
// block of a table that follows counts).
QTextBlock next_with_lines(const QTextBlock& block, const Pages& pages) {
  for (QTextBlock b = block.next(); b.isValid(); b = b.next())
    if (pages.lines(b) > 0 && !b.text().isEmpty()) return b;
  return {};
}

// Whether block is the caption of a code block (a line of text right before
// it).
bool is_caption(const QTextBlock& block) {
  if (is_code(block) || block.blockFormat().headingLevel() > 0) return false;
  return block.next().isValid() && is_code(block.next()) && !block.text().trimmed().isEmpty();
}

// The last line of the code block that starts with first.
QTextBlock code_run_end(const QTextBlock& first) {
  QTextBlock last = first;
  while (last.next().isValid() && is_code(last.next())) last = last.next();
  return last;
}

// The first line with text of the code block that starts with first.
QTextBlock first_printed(const QTextBlock& first) {
  for (QTextBlock b = first; b.isValid() && is_code(b); b = b.next())
    if (!b.text().trimmed().isEmpty()) return b;
  return first;
}

// Whether the code block that starts with first has a line that is only
// the "*" that marks a statement.
bool marks_statements(const QTextBlock& first) {
  for (QTextBlock b = first; b.isValid() && is_code(b); b = b.next())
    if (b.text().trimmed() == QStringLiteral("*")) return true;
  return false;
}

// The last block of the example whose program caption is caption: the
// program, then each "You type:" and "It prints..." that follows with its
// code, and a picture.
QTextBlock example_end(const QTextBlock& caption, const Pages& pages) {
  QTextBlock end = code_run_end(caption.next());
  for (;;) {
    const QTextBlock after = next_with_lines(end, pages);
    if (!after.isValid()) break;
    if (holds_picture(after)) {
      end = after;
      continue;
    }
    const QString text = after.text();
    if (text == "It prints nothing.") {
      end = after;
      continue;
    }
    if ((text == "You type:" || text.startsWith("It prints")) && is_caption(after)) {
      end = code_run_end(after.next());
      continue;
    }
    break;
  }
  return end;
}

// Moves the rows of table from row on into a new table that starts the next
// page, under a copy of the heading row.
void split_table(QTextTable* table, int row) {
  const int rows = table->rows(), columns = table->columns();
  std::vector<int> moved{0};
  for (int r = row; r < rows; ++r) moved.push_back(r);
  std::vector<QTextDocumentFragment> contents;
  for (int r : moved) {
    for (int c = 0; c < columns; ++c) {
      const QTextTableCell cell = table->cellAt(r, c);
      QTextCursor cursor = cell.firstCursorPosition();
      cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
      contents.push_back(cursor.selection());
    }
  }
  QTextTableFormat format = table->format();
  format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  QTextCursor after(table->document());
  after.setPosition(table->lastPosition() + 1);
  QTextTable* rest = after.insertTable(static_cast<int>(moved.size()), columns, format);
  for (std::size_t r = 0; r < moved.size(); ++r)
    for (int c = 0; c < columns; ++c)
      rest->cellAt(static_cast<int>(r), c).firstCursorPosition().insertFragment(contents[r * columns + c]);
  table->removeRows(row, rows - row);
  style_table(rest);
}

// The first place where the layout breaks one of its rules, mended by a page
// break; false when there is none. The rules: a heading, or the line just
// before a code block (its caption), is not the last thing on its page, and
// a caption has at least two lines of its block under it; an example (a
// program with what is typed and what it prints, or a graph with its
// picture) shares a page when it fits on one; an output that marks
// statements with "*" is cut only between its groups of lines; a short code
// block is not cut; a table row is not cut; a short paragraph is not cut so
// that a single line stands alone on a page.
bool mend_first_break(QTextDocument& doc, const Pages& pages, bool& split) {
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    if (pages.lines(block) == 0) continue;
    const bool in_root = doc.frameAt(block.position()) == doc.rootFrame();
    const QTextBlock next = next_with_lines(block, pages);

    // A heading or caption left at the foot of its page (unless it already
    // starts its page), or apart from the first printed line of what it
    // heads: an output that starts with empty lines is headed by its first
    // line with text. When what follows was moved to the next page by an
    // earlier mend (its empty first line, maybe), the heading now takes it
    // along.
    if (in_root && next.isValid() && !breaks_before(block) &&
        (block.blockFormat().headingLevel() > 0 || (!is_code(block) && is_code(next)))) {
      const bool cut = pages.first_page(block) != pages.last_page(block);
      // A caption keeps at least two printed lines of its block (or all of
      // them) on its page.
      bool too_few = false;
      if (!is_code(block) && is_code(next) && block.blockFormat().headingLevel() == 0) {
        int printed = 0, with_caption = 0;
        for (QTextBlock b = block.next(); b.isValid() && is_code(b); b = b.next()) {
          if (b.text().trimmed().isEmpty() || pages.lines(b) == 0) continue;
          ++printed;
          if (pages.first_page(b) == pages.last_page(block)) ++with_caption;
        }
        too_few = with_caption < std::min(2, printed);
      }
      if ((cut || too_few || pages.first_page(next) > pages.last_page(block)) && !starts_page(block, pages)) {
        set_break_before(block);
        for (QTextBlock b = block.next(); b.isValid(); b = b.next()) {
          if (breaks_before(b)) set_break_before(b, false);
          if (b == next) break;
        }
        return true;
      }
    }

    // An example: a program's caption, its code, and what is typed and what
    // it prints, each under its caption, go to the next page together when
    // a page cuts them and they fit on one; a short sentence that leads into
    // the program (it ends in ":") goes along.
    if (in_root && is_caption(block) && block.text().startsWith("Program ")) {
      QTextBlock start = block;
      QTextBlock before = block.previous();
      while (before.isValid() && pages.lines(before) == 0) before = before.previous();
      if (before.isValid() && doc.frameAt(before.position()) == doc.rootFrame() && !is_code(before) &&
          before.blockFormat().headingLevel() == 0 && before.text().trimmed().endsWith(':') &&
          pages.lines(before) <= 3 && !holds_picture(before))
        start = before;
      const QTextBlock end = example_end(block, pages);
      if (end != code_run_end(next) && !breaks_before(start) && !starts_page(start, pages)) {
        const double height = pages.line_bottom(end, pages.lines(end) - 1) - pages.line_top(start, 0);
        if (pages.first_page(start) != pages.last_page(end) && height < pages.page_height() * group_page_share) {
          set_break_before(start);
          return true;
        }
      }
    }

    // An output that marks statements with "*" (an error, a trace) is cut
    // only between its groups of lines, a statement with its marker and its
    // result; a group that would be cut starts the next page (with its
    // caption when it is the first).
    if (in_root && is_caption(block) && block.text() == "It prints:" && marks_statements(block.next())) {
      QTextBlock group;  // the first line of the current group
      for (QTextBlock b = block.next(); b.isValid() && is_code(b); b = b.next()) {
        if (b.text().trimmed().isEmpty()) {
          group = QTextBlock();
          continue;
        }
        if (!group.isValid()) {
          group = b;
          continue;
        }
        if (pages.lines(b) == 0 || pages.first_page(b) == pages.first_page(group)) continue;
        const QTextBlock moved = group == first_printed(block.next()) ? block : group;
        if (breaks_before(moved) || starts_page(moved, pages)) break;
        set_break_before(moved);
        return true;
      }
    }

    // A picture away from its program: the group runs from the caption
    // before the code to the picture.
    if (in_root && holds_picture(block)) {
      QTextBlock start = block.previous();
      while (start.isValid() && (is_code(start) || pages.lines(start) == 0 || start.text().trimmed().isEmpty()))
        start = start.previous();
      if (start.isValid() && !breaks_before(start) && pages.first_page(start) != pages.last_page(block)) {
        const double height = pages.line_bottom(block, pages.lines(block) - 1) - pages.line_top(start, 0);
        if (height < pages.page_height() * group_page_share) {
          set_break_before(start);
          return true;
        }
      }
    }

    // A short code block cut by the foot of a page moves to the next page
    // whole (its caption follows it by the rule above).
    if (in_root && is_code(block) && !is_code(block.previous()) && !breaks_before(block)) {
      QTextBlock last = block;
      while (last.next().isValid() && is_code(last.next())) last = last.next();
      const double height = pages.line_bottom(last, pages.lines(last) - 1) - pages.line_top(block, 0);
      if (pages.first_page(block) != pages.last_page(last) && height < pages.page_height() * short_code_share &&
          !starts_page(block, pages)) {
        set_break_before(block);
        return true;
      }
    }

    // A short paragraph cut so that one line stands alone.
    if (in_root && !is_code(block) && block.blockFormat().headingLevel() == 0 && !breaks_before(block)) {
      const int n = pages.lines(block);
      if (n >= 2 && n <= 6 && pages.first_page(block) != pages.last_page(block)) {
        const int first = pages.first_page(block);
        int on_first = 0;
        for (int i = 0; i < n; ++i)
          if (pages.page_of(pages.line_top(block, i) + 0.5) == first) ++on_first;
        if (on_first == 1 || n - on_first == 1) {
          set_break_before(block);
          return true;
        }
      }
    }
  }

  // A table row cut by the foot of a page: the table is split there, and
  // the rows from it on go to the next page under a copy of the heading row.
  for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
    auto* table = qobject_cast<QTextTable*>(frame);
    if (!table) continue;
    for (int row = 2; row < table->rows(); ++row) {
      int top_page = -1, bottom_page = -1;
      for (int column = 0; column < table->columns(); ++column) {
        const QTextTableCell cell = table->cellAt(row, column);
        const QTextBlock first = cell.firstCursorPosition().block();
        const QTextBlock last = cell.lastCursorPosition().block();
        if (pages.lines(first) == 0) continue;
        const int top = pages.first_page(first), bottom = pages.last_page(last);
        top_page = top_page < 0 ? top : std::min(top_page, top);
        bottom_page = std::max(bottom_page, bottom);
      }
      if (top_page < 0 || top_page == bottom_page) continue;
      split_table(table, row);
      split = true;
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------- contents and index

// A link found in the text: a rectangle (document coordinates of the
// writer) that leads to target, or to another document.
struct text_link {
  QRectF rect;
  QTextBlock target;  // in this document
  QString file;       // another document's PDF; then target is unused
  QString anchor;     // in another document: the named destination led to; empty: its first page
};

// The rectangles, one a line, that the characters from..to of block take up.
std::vector<QRectF> text_rects(QTextDocument& doc, const QTextBlock& block, int from, int to) {
  std::vector<QRectF> out;
  QTextLayout* layout = block.layout();
  if (!layout) return out;
  const QPointF origin = doc.documentLayout()->blockBoundingRect(block).topLeft();
  for (int i = 0; i < layout->lineCount(); ++i) {
    const QTextLine line = layout->lineAt(i);
    const int start = std::max(from, line.textStart());
    const int end = std::min(to, line.textStart() + line.textLength());
    if (start >= end) continue;
    const double left = line.cursorToX(start), right = line.cursorToX(end);
    out.push_back(QRectF(origin.x() + left, origin.y() + line.y(), right - left, line.height()));
  }
  return out;
}

struct heading {
  QTextBlock block;
  int level = 0;
};

std::vector<heading> headings_of(QTextDocument& doc) {
  std::vector<heading> out;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    const int level = block.blockFormat().headingLevel();
    if (level > 0 && doc.frameAt(block.position()) == doc.rootFrame()) out.push_back({block, level});
  }
  return out;
}

// A list of the document's sections with their pages, after its title.
class Contents {
 public:
  Contents(QTextDocument& doc, const std::vector<heading>& headings) {
    for (const heading& h : headings)
      if (h.level == 2) entries_.push_back(h.block);
    if (entries_.empty()) return;
    QTextCursor cursor(doc.begin());
    cursor.movePosition(QTextCursor::EndOfBlock);
    QTextBlockFormat label_format;
    label_format.setTopMargin(6);
    label_format.setBottomMargin(2);
    QTextCharFormat label_text;
    label_text.setFontWeight(QFont::Bold);
    cursor.insertBlock(label_format, label_text);
    cursor.insertText("Contents");
    QTextTableFormat format;
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(1);
    format.setMargin(0);
    format.setBottomMargin(10);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 92),
                                      QTextLength(QTextLength::PercentageLength, 8)});
    table_ = cursor.insertTable(static_cast<int>(entries_.size()), 2, format);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      QTextCursor cell = table_->cellAt(static_cast<int>(i), 0).firstCursorPosition();
      cell.insertText(entries_[i].text());
      QTextCursor number = table_->cellAt(static_cast<int>(i), 1).firstCursorPosition();
      QTextBlockFormat right;
      right.setAlignment(Qt::AlignRight);
      number.setBlockFormat(right);
    }
  }
  // Writes each section's page number; true when one changed.
  bool update(const Pages& pages) {
    bool changed = false;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const QString page = QString::number(pages.first_page(entries_[i]) + 1);
      const QTextTableCell cell = table_->cellAt(static_cast<int>(i), 1);
      QTextCursor cursor = cell.firstCursorPosition();
      cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
      if (cursor.selectedText() == page) continue;
      cursor.insertText(page);
      changed = true;
    }
    return changed;
  }

  // Each row leads to its section: the row from the title to the page.
  void links(QTextDocument& doc, std::vector<text_link>& out) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const QTextBlock title = table_->cellAt(static_cast<int>(i), 0).firstCursorPosition().block();
      const QTextBlock page = table_->cellAt(static_cast<int>(i), 1).firstCursorPosition().block();
      QRectF row;
      for (const QRectF& r : text_rects(doc, title, 0, title.length() - 1)) row = row.united(r);
      for (const QRectF& r : text_rects(doc, page, 0, page.length() - 1)) row = row.united(r);
      if (!row.isEmpty()) out.push_back({row, entries_[i], {}, {}});
    }
  }

 private:
  std::vector<QTextBlock> entries_;
  QTextTable* table_ = nullptr;
};

// The index of a reference: the paragraphs of its "Index" section that read
// "Kind: NAME, NAME, ...". Each NAME is followed by the page where it is
// described: the first heading that names it, the first table row that
// starts with it, or the first paragraph that names it, searched in an
// order that suits the kind (a function is looked for as "NAME(" first).
class Index {
 public:
  struct entry {
    QString name;
    QString kind;
    QTextBlock target;
  };

  Index(QTextDocument& doc, const std::vector<heading>& headings) {
    // The index section, and the part of the document it points into:
    // everything after it except sections whose title begins with "Index".
    QTextBlock index_heading, index_end;
    for (std::size_t i = 0; i < headings.size(); ++i) {
      if (headings[i].level == 2 && headings[i].block.text() == "Index") {
        index_heading = headings[i].block;
        for (std::size_t j = i + 1; j < headings.size(); ++j)
          if (headings[j].level <= 2) {
            index_end = headings[j].block;
            break;
          }
        break;
      }
    }
    if (!index_heading.isValid() || !index_end.isValid()) return;
    index_end_ = index_end;
    collect_targets(doc, index_end);
    static const QRegularExpression paragraph(QStringLiteral("^([A-Z][a-z]+(?: [a-z]+)*): "));
    for (QTextBlock b = index_heading.next(); b.isValid() && b != index_end; b = b.next()) {
      const QRegularExpressionMatch kind = paragraph.match(b.text());
      if (!kind.hasMatch() || kind.captured(1) == "Operators") continue;
      QTextCursor at(b);
      at.movePosition(QTextCursor::NextCharacter);
      paragraph_ p{b, b.text(), at.charFormat(), {}};
      static const QRegularExpression name(QStringLiteral("(?<![A-Za-z0-9$])(LINE INPUT|[A-Z][A-Z0-9]*\\$*)(?=[,.;]|$)"));
      for (auto it = name.globalMatch(p.text, kind.capturedLength()); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        entry e{m.captured(1), kind.captured(1), find(m.captured(1), kind.captured(1))};
        if (!e.target.isValid()) std::fprintf(stderr, "warning: the index names %s, which the document does not describe\n", qPrintable(e.name));
        p.names.push_back({static_cast<int>(m.capturedEnd(1)), entries_.size()});
        entries_.push_back(e);
      }
      paragraphs_.push_back(p);
    }
  }
  const std::vector<entry>& entries() const { return entries_; }
  // The place that describes name, or none.
  QTextBlock target_of(const QString& name) const {
    for (const entry& e : entries_)
      if (e.name == name) return e.target;
    return {};
  }

  // Finds every name's place again: after a table was split, the blocks of
  // its moved rows are new ones.
  void find_again(QTextDocument& doc) {
    if (!index_end_.isValid()) return;
    headings_.clear();
    cells_.clear();
    paragraphs_text_.clear();
    collect_targets(doc, index_end_);
    for (entry& e : entries_) e.target = find(e.name, e.kind);
  }

  // Writes each name's page after it; true when the text changed.
  bool update(const Pages& pages) {
    bool changed = false;
    for (paragraph_& p : paragraphs_) {
      QString text = p.text;
      for (auto it = p.names.rbegin(); it != p.names.rend(); ++it) {
        const entry& e = entries_[it->second];
        // A no-break space keeps the page with its name.
        text.insert(it->first, e.target.isValid() ? QString(QChar(0xa0)) + QString::number(pages.first_page(e.target) + 1)
                                                  : QString());
      }
      if (p.block.text() == text) continue;
      QTextCursor cursor(p.block);
      cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
      cursor.insertText(text, p.format);
      changed = true;
    }
    return changed;
  }

  // Each name with its page leads to the place that describes it.
  void links(QTextDocument& doc, std::vector<text_link>& out) const {
    for (const paragraph_& p : paragraphs_) {
      int shift = 0;  // what the pages inserted before a name add
      for (const auto& [end, which] : p.names) {
        const entry& e = entries_[which];
        if (!e.target.isValid()) continue;
        const int start = end - static_cast<int>(e.name.size()) + shift;
        const QTextBlock target = e.target;
        const int page_length = 1 + static_cast<int>(page_text(p.block, end + shift).size());
        shift += page_length;
        for (const QRectF& r : text_rects(doc, p.block, start, end + shift)) out.push_back({r, target, {}, {}});
      }
    }
  }

 private:
  // The page number written in block's text from position at on.
  static QString page_text(const QTextBlock& block, int at) {
    const QString text = block.text();
    int end = at + 1;  // after the no-break space
    while (end < text.size() && text[end].isDigit()) ++end;
    return text.mid(at + 1, end - at - 1);
  }

  struct paragraph_ {
    QTextBlock block;
    QString text;            // as the document has it, without pages
    QTextCharFormat format;
    std::vector<std::pair<int, std::size_t>> names;  // where each name ends, its entry
  };
  struct place {
    QTextBlock block;
    QString text;
  };

  void collect_targets(QTextDocument& doc, const QTextBlock& from) {
    bool skipping = false;
    for (QTextBlock b = from; b.isValid(); b = b.next()) {
      const int level = b.blockFormat().headingLevel();
      QTextFrame* frame = doc.frameAt(b.position());
      if (level > 0 && frame == doc.rootFrame()) {
        skipping = b.text().startsWith("Index");
        if (!skipping) headings_.push_back({b, b.text()});
        continue;
      }
      if (skipping || b.text().isEmpty() || is_code(b)) continue;
      if (auto* table = qobject_cast<QTextTable*>(frame)) {
        const QTextTableCell cell = table->cellAt(b.position());
        if (cell.column() == 0 && cell.row() > 0 && cell.firstCursorPosition().block() == b) cells_.push_back({b, b.text()});
        continue;
      }
      paragraphs_text_.push_back({b, b.text()});
    }
  }

  // How a place may name what it describes.
  enum class form { word, call, start, any_case };
  static QTextBlock first(const std::vector<place>& places, const QString& name, form how) {
    const QString word = QRegularExpression::escape(name);
    QString pattern = "(?<![A-Za-z0-9$])" + word + "(?![A-Za-z0-9$])";
    if (how == form::call) pattern = "(?<![A-Za-z0-9$])" + word + "\\(";
    if (how == form::start) pattern = "^(?:[A-Za-z]+ = )?" + word + "(?![A-Za-z0-9$])";
    const QRegularExpression re(pattern, how == form::any_case ? QRegularExpression::CaseInsensitiveOption
                                                              : QRegularExpression::NoPatternOption);
    for (const place& p : places)
      if (p.text.contains(name, how == form::any_case ? Qt::CaseInsensitive : Qt::CaseSensitive) &&
          re.match(p.text).hasMatch())
        return p.block;
    return {};
  }

  QTextBlock find(const QString& name, const QString& kind) const {
    struct step {
      const std::vector<place>* places;
      form how;
    };
    std::vector<step> order;
    if (kind == "Functions")
      order = {{&cells_, form::call}, {&headings_, form::word}, {&paragraphs_text_, form::start}, {&cells_, form::word},
               {&paragraphs_text_, form::call}};
    else if (kind == "Commands" || kind == "Statements")
      order = {{&headings_, form::word}, {&paragraphs_text_, form::start}, {&cells_, form::word}};
    else
      order = {{&cells_, form::word}, {&headings_, form::word}, {&paragraphs_text_, form::start}};
    order.push_back({&paragraphs_text_, form::word});
    order.push_back({&paragraphs_text_, form::any_case});
    for (const step& s : order) {
      const QTextBlock found = first(*s.places, name, s.how);
      if (found.isValid()) return found;
    }
    return {};
  }

  QTextBlock index_end_;  // the heading after the index section
  std::vector<place> headings_, cells_, paragraphs_text_;
  std::vector<entry> entries_;
  std::vector<paragraph_> paragraphs_;
};

// ---------------------------------------------------------------- references

// The name of the destination a heading's section has in its PDF, so that
// another document can lead there: "section-" and the heading's words, in
// small letters, joined by "-".
QString section_destination(const QString& heading) {
  QString out = QStringLiteral("section");
  bool gap = true;
  for (const QChar c : heading) {
    if (c.isLetterOrNumber() && c.unicode() < 128) {
      if (gap) out += '-';
      out += c.toLower();
      gap = false;
    } else {
      gap = true;
    }
  }
  return out;
}

// Another help document beside this one.
struct sibling {
  QString title;
  QString pdf;                // the name of its PDF
  QStringList headings;       // its sections' headings (levels 2 and 3), as the page shows them
};

// A heading's text as the page shows it: without the Markdown marks.
QString shown_heading(QString text) {
  static const QRegularExpression escaped(QStringLiteral("\\\\(.)"));
  text.remove('`');
  text.remove('*');
  text.replace(escaped, QStringLiteral("\\1"));
  return text.simplified();
}

// The other help documents beside markdown_path (NN_name.md is
// tovarelle_help_NN.pdf, sizes.md tovarelle_size_settings.pdf).
std::vector<sibling> sibling_documents(const QString& markdown_path) {
  std::vector<sibling> out;
  const QFileInfo self(markdown_path);
  static const QRegularExpression numbered(QStringLiteral("^(\\d\\d)_.*\\.md$"));
  static const QRegularExpression heading(QStringLiteral("^#{2,3} +(.*)$"));
  for (const QFileInfo& other : self.dir().entryInfoList({"*.md"}, QDir::Files, QDir::Name)) {
    if (other.canonicalFilePath() == self.canonicalFilePath()) continue;
    QString pdf;
    const QRegularExpressionMatch m = numbered.match(other.fileName());
    if (m.hasMatch()) pdf = "tovarelle_help_" + m.captured(1) + ".pdf";
    else if (other.fileName() == "sizes.md") pdf = "tovarelle_size_settings.pdf";
    if (pdf.isEmpty()) continue;
    QFile file(other.filePath());
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    if (lines.isEmpty() || !lines[0].startsWith("# ")) continue;
    sibling d{shown_heading(lines[0].mid(2)), pdf, {}};
    bool fenced = false;
    for (const QString& line : lines) {
      if (line.startsWith("```")) fenced = !fenced;
      if (fenced) continue;
      const QRegularExpressionMatch h = heading.match(line);
      if (h.hasMatch()) d.headings.push_back(shown_heading(h.captured(1)));
    }
    out.push_back(d);
  }
  return out;
}

// Names the documents go by in the text besides their titles, each linked
// wherever it stands.
const std::pair<const char*, const char*> document_phrases[] = {
    {"size-settings document", "tovarelle_size_settings.pdf"},
    {"document on the size settings", "tovarelle_size_settings.pdf"},
    {"Number Representation", "tovarelle_help_08.pdf"},
};

// The graphics documents, named together as "Beginning, Intermediate and
// Advanced Graphics": each word leads to its own.
const std::pair<const char*, const char*> graphics_documents[] = {
    {"Beginning", "tovarelle_help_11.pdf"},
    {"Intermediate", "tovarelle_help_12.pdf"},
    {"Advanced", "tovarelle_help_13.pdf"},
};

// The text of a table cell.
QString cell_text(const QTextTableCell& cell) {
  QTextCursor cursor = cell.firstCursorPosition();
  cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
  return cursor.selectedText();
}

QString help_pdf_name(int n) { return QString("tovarelle_help_%1.pdf").arg(n, 2, 10, QChar('0')); }

// The spans of block's text in double quotes (error messages, texts of the
// system), outside code: [from, to) with the quotes.
std::vector<std::pair<int, int>> quoted_spans(const QTextBlock& block) {
  std::vector<std::pair<int, int>> out;
  int open = -1;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    const QTextCharFormat format = fragment.charFormat();
    if (format.fontFixedPitch() || format.fontFamilies().toStringList().join(' ').contains("Mono")) continue;
    const QString text = fragment.text();
    for (qsizetype j = 0; j < text.size(); ++j) {
      if (text[j] != '"') continue;
      const int at = fragment.position() - block.position() + static_cast<int>(j);
      if (open < 0) {
        open = at;
      } else {
        out.emplace_back(open, at + 1);
        open = -1;
      }
    }
  }
  return out;
}

// The references of the text, made links. Every mention of another help
// document leads to it: its title (quoted or not; a one-word title only
// when quoted, followed by "document" or after "see"), "HELP n" (and the m
// of "HELP n to m"), the other names it goes by, each word of "Beginning,
// Intermediate and Advanced Graphics", and the rows of a table of documents
// (a table with a "HELP" column); "Section (Title)" leads to that section of
// the other document. After "see" (or "see also", "see the"), a list of
// headings or index names of this document leads to each. A mention inside
// the quotes of an error message is none. Headings, code and the index
// itself are left alone.
class References {
 public:
  References(const QString& markdown_path, const std::vector<heading>& headings, const Index& index)
      : documents_(sibling_documents(markdown_path)), index_(index) {
    for (const heading& h : headings)
      if (h.level >= 2 && h.block.text() != "Index" && h.block.text() != "Contents")
        headings_.emplace_back(h.block.text(), h.block);
    // The longest first, so that "LINE INPUT" wins over "INPUT".
    std::sort(headings_.begin(), headings_.end(),
              [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    std::sort(documents_.begin(), documents_.end(),
              [](const sibling& a, const sibling& b) { return a.title.size() > b.title.size(); });
  }

  void links(QTextDocument& doc, const QTextBlock& skip_from, const QTextBlock& skip_to,
             std::vector<text_link>& out) const {
    bool skipping = false;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
      if (b == skip_from) skipping = true;
      if (b == skip_to) skipping = false;
      if (skipping || is_code(b) || b.blockFormat().headingLevel() > 0 || b.text().isEmpty()) continue;
      links_in(doc, b, out);
    }
  }

 private:
  bool is_sibling(const QString& pdf) const {
    return std::any_of(documents_.begin(), documents_.end(), [&](const sibling& d) { return d.pdf == pdf; });
  }

  void links_in(QTextDocument& doc, const QTextBlock& b, std::vector<text_link>& out) const {
    const QString text = b.text();
    const std::vector<std::pair<int, int>> quotes = quoted_spans(b);
    std::vector<std::pair<int, int>> taken;  // what is linked already
    auto add = [&](int from, int to, const QTextBlock& target, const QString& file, const QString& anchor = {}) {
      if (from >= to) return;
      for (const auto& [f, t] : taken)
        if (f < to && from < t) return;
      taken.emplace_back(from, to);
      for (const QRectF& r : text_rects(doc, b, from, to)) out.push_back({r, target, file, anchor});
    };
    // Inside the quotes of a message that is not the title itself.
    auto quoted_apart = [&](int from, int to) {
      return std::any_of(quotes.begin(), quotes.end(), [&](const auto& q) {
        return q.first <= from && to <= q.second && !(q.first == from - 1 && q.second == to + 1);
      });
    };
    auto word_at = [&](qsizetype from, qsizetype to) {
      auto word_char = [&](qsizetype i) { return text[i].isLetterOrNumber() || text[i] == '-' || text[i] == '_'; };
      return (from == 0 || !word_char(from - 1)) && (to >= text.size() || !word_char(to));
    };

    // A table of documents: the numbers of its "HELP" column, and the
    // document each row names.
    if (auto* table = qobject_cast<QTextTable*>(doc.frameAt(b.position()))) {
      const QTextTableCell cell = table->cellAt(b.position());
      int help_column = -1;
      for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell head = table->cellAt(0, c);
        if (cell_text(head).trimmed() == "HELP") help_column = c;
      }
      if (help_column >= 0 && cell.row() > 0) {
        const QString help_text = cell_text(table->cellAt(cell.row(), help_column));
        static const QRegularExpression number(QStringLiteral("\\b(\\d{1,2})\\b"));
        std::vector<int> numbers;
        for (auto it = number.globalMatch(help_text); it.hasNext();) {
          const QRegularExpressionMatch m = it.next();
          const int n = m.captured(1).toInt();
          if (n < 1 || n > 15 || !is_sibling(help_pdf_name(n))) continue;
          numbers.push_back(n);
          if (cell.column() == help_column)
            add(static_cast<int>(m.capturedStart(1)), static_cast<int>(m.capturedEnd(1)), {}, help_pdf_name(n));
        }
        const int name_column = help_column == 0 ? 1 : 0;
        if (cell.column() == name_column && numbers.size() == 1)
          add(0, static_cast<int>(text.size()), {}, help_pdf_name(numbers[0]));
      }
    }

    // A section of another document: "Section (Title)".
    for (const sibling& d : documents_) {
      for (const QString& section : d.headings) {
        const QString phrase = section + " (" + d.title + ")";
        for (qsizetype at = text.indexOf(phrase); at >= 0; at = text.indexOf(phrase, at + 1))
          if (word_at(at, at + phrase.size()))
            add(static_cast<int>(at), static_cast<int>(at + phrase.size()), {}, d.pdf, section_destination(section));
      }
    }
    static const QRegularExpression help(QStringLiteral("\\bHELP (\\d{1,2})(?: to (\\d{1,2}))?\\b"));
    for (auto it = help.globalMatch(text); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      for (int part : {1, 2}) {
        if (m.captured(part).isEmpty()) continue;
        const int n = m.captured(part).toInt();
        if (n < 1 || n > 15 || !is_sibling(help_pdf_name(n))) continue;
        add(static_cast<int>(part == 1 ? m.capturedStart() : m.capturedStart(part)),
            static_cast<int>(m.capturedEnd(part)), {}, help_pdf_name(n));
      }
    }
    for (const sibling& d : documents_) {
      const bool one_word = !d.title.contains(' ');
      for (qsizetype at = text.indexOf(d.title); at >= 0; at = text.indexOf(d.title, at + 1)) {
        const int from = static_cast<int>(at), to = static_cast<int>(at + d.title.size());
        if (!word_at(from, to) || quoted_apart(from, to)) continue;
        if (one_word) {
          // A word that is also a subject is the document only so named.
          static const QRegularExpression see(QStringLiteral("\\b[Ss]ee (?:also:? )?(?:the )?$"));
          const bool quoted = std::any_of(quotes.begin(), quotes.end(),
                                          [&](const auto& q) { return q.first == from - 1 && q.second == to + 1; });
          if (!quoted && text.mid(to, 9) != " document" && !see.match(text.left(from)).hasMatch()) continue;
        }
        add(from, to, {}, d.pdf);
      }
    }
    for (const auto& [phrase_text, pdf] : document_phrases) {
      const QString phrase = QString::fromLatin1(phrase_text);
      if (!is_sibling(QString::fromLatin1(pdf))) continue;  // the document itself
      for (qsizetype at = text.indexOf(phrase); at >= 0; at = text.indexOf(phrase, at + 1))
        if (word_at(at, at + phrase.size()) && !quoted_apart(static_cast<int>(at), static_cast<int>(at + phrase.size())))
          add(static_cast<int>(at), static_cast<int>(at + phrase.size()), {}, QString::fromLatin1(pdf));
    }
    static const QRegularExpression graphics(
        QStringLiteral("\\b((?:Beginning|Intermediate|Advanced)(?:(?:, | and )(?:Beginning|Intermediate|Advanced))*) Graphics\\b"));
    for (auto it = graphics.globalMatch(text); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      if (quoted_apart(static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedEnd()))) continue;
      for (const auto& [word_text, pdf] : graphics_documents) {
        const QString word = QString::fromLatin1(word_text);
        const qsizetype at = m.captured(1).indexOf(word);
        if (at < 0 || !is_sibling(QString::fromLatin1(pdf))) continue;
        const int from = static_cast<int>(m.capturedStart(1) + at);
        const bool last = at + word.size() == m.captured(1).size();
        add(from, last ? static_cast<int>(m.capturedEnd()) : from + static_cast<int>(word.size()), {},
            QString::fromLatin1(pdf));
      }
    }
    static const QRegularExpression see(QStringLiteral("\\b[Ss]ee (?:also:? )?(?:the )?"));
    std::vector<int> lists;  // where a list of places starts
    // A cell of a table's "see" column (the index of error messages) is
    // such a list, its parts also parted by "; ".
    bool see_cell = false;
    if (auto* table = qobject_cast<QTextTable*>(doc.frameAt(b.position()))) {
      const QTextTableCell cell = table->cellAt(b.position());
      see_cell = cell.row() > 0 && cell_text(table->cellAt(0, cell.column())).trimmed() == "see";
      if (see_cell) lists.push_back(0);
    }
    for (auto it = see.globalMatch(text); it.hasNext();) lists.push_back(static_cast<int>(it.next().capturedEnd()));
    for (int at : lists) {
      // A list: "A, B and C".
      for (;;) {
        const int length = match_at(text, at, [&](const QString& name, const QTextBlock& target, const QString& file) {
          add(at, at + static_cast<int>(name.size()), target, file);
        });
        if (length == 0) break;
        at += length;
        if (text.mid(at, 2) == ", ") at += 2;
        else if (text.mid(at, 5) == " and ") at += 5;
        else if (text.mid(at, 4) == " or ") at += 4;
        else if (see_cell && text.mid(at, 2) == "; ") at += 2;
        else break;
        if (text.mid(at, 4) == "the ") at += 4;
      }
    }
  }

  // The title, heading or index name at text[at] (ended by a character that
  // cannot go on a name), handed to found; its length, or 0.
  template <typename Found>
  int match_at(const QString& text, int at, Found found) const {
    auto ends_at = [&](int end) {
      return end >= text.size() || !(text[end].isLetterOrNumber() || text[end] == '$' || text[end] == '_');
    };
    for (const sibling& d : documents_)
      if (text.mid(at, d.title.size()) == d.title && ends_at(at + static_cast<int>(d.title.size()))) {
        found(d.title, QTextBlock(), d.pdf);
        return static_cast<int>(d.title.size());
      }
    for (const auto& [name, block] : headings_)
      if (text.mid(at, name.size()) == name && ends_at(at + static_cast<int>(name.size()))) {
        found(name, block, QString());
        return static_cast<int>(name.size());
      }
    static const QRegularExpression word(QStringLiteral("(?:LINE INPUT|[A-Z][A-Z0-9]*\\$*)(?: #)?"));
    const QRegularExpressionMatch m = word.match(text, at, QRegularExpression::NormalMatch,
                                                 QRegularExpression::AnchorAtOffsetMatchOption);
    if (m.hasMatch() && ends_at(static_cast<int>(m.capturedEnd()))) {
      QString name = m.captured();
      if (name.endsWith(" #")) name.chop(2);
      const QTextBlock target = index_.target_of(name);
      if (target.isValid()) {
        found(m.captured(), target, QString());
        return static_cast<int>(m.capturedLength());
      }
    }
    return 0;
  }

  std::vector<sibling> documents_;
  std::vector<std::pair<QString, QTextBlock>> headings_;
  const Index& index_;
};

// ---------------------------------------------------------------- the PDF

int build_pdf(const QString& markdown_path, const QString& pdf_path) {
  QFile in(markdown_path);
  if (!in.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", qPrintable(markdown_path));
    return 1;
  }
  const QStringList lines = QString::fromUtf8(in.readAll()).split('\n');
  if (lines.isEmpty() || !lines[0].startsWith("# ")) {
    std::fprintf(stderr, "%s: the first line must be \"# Title\"\n", qPrintable(markdown_path));
    return 1;
  }
  const QString title = lines[0].mid(2).trimmed();

  QTemporaryDir work;
  if (!work.isValid()) return 1;
  QStringList text = lines;
  int failures = 0;
  // Captions and pictures go in around their blocks, from the last one up,
  // so that earlier line numbers stay true.
  std::vector<std::pair<int, QString>> inserts;
  std::vector<picture> pictures;  // added after setMarkdown, which clears resources
  const std::vector<fence> fences = fences_of(lines);
  for (std::size_t i = 0; i < fences.size(); ++i) {
    const fence& f = fences[i];
    const fence* next_to = i + 1 < fences.size() && adjacent(lines, f, fences[i + 1]) ? &fences[i + 1] : nullptr;
    const fence* previous = i > 0 && adjacent(lines, fences[i - 1], f) ? &fences[i - 1] : nullptr;
    QString caption = caption_of(f, next_to);
    // A file headed by the line of the empty output above it.
    if (f.kind == "file" && previous && previous->kind == "output" && is_blank(previous->body)) caption.clear();
    if (f.kind == "output" && is_blank(f.body)) {
      // Nothing to show: the caption stands alone, as a sentence.
      for (int line = f.start_line; line <= f.end_line && line < text.size(); ++line) text[line].clear();
    }
    if (!caption.isEmpty()) inserts.emplace_back(f.start_line - 1, "\n*" + caption + "*\n");
    if ((f.kind == "basic" || f.kind == "text" || f.kind == "graph") && !f.arg.isEmpty()) {
      const QString name = f.arg.section(' ', 0, 0);
      if (!write_file(work.filePath(name), f.body)) ++failures;
      if (f.kind != "graph") continue;
      const QString png = work.filePath(QString(".picture%1.png").arg(pictures.size() + 1));
      QProcess child;
      child.setWorkingDirectory(work.path());
      child.setProcessChannelMode(QProcess::ForwardedChannels);
      child.start(QCoreApplication::applicationFilePath(), {"render", name, png});
      if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        // The document is still built (without the picture); the examples'
        // test fails on the same program.
        std::fprintf(stderr, "warning: %s: the graph example %s did not draw\n", qPrintable(markdown_path),
                     qPrintable(name));
        continue;
      }
      picture p;
      p.resource = QString("picture%1.png").arg(pictures.size() + 1);
      p.image = QImage(png);
      p.smallest_text_px = p.image.text(png_text_key).toInt();
      p.window_range = numbers_of(p.image.text(png_window_range_key));
      p.picture_range = numbers_of(p.image.text(png_picture_range_key));
      pictures.push_back(p);
      inserts.emplace_back(f.end_line, "\n![graph](" + p.resource + ")\n");
    }
  }
  std::stable_sort(inserts.begin(), inserts.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto it = inserts.rbegin(); it != inserts.rend(); ++it) text.insert(it->first + 1, it->second);
  escape_stray_block_markers(text);
  escape_angle_brackets(text);

  // The page, and the layout on it: device pixels of the PDF writer.
  const QString qt_pdf_path = work.filePath(".qt.pdf");  // Qt's PDF, before the outline
  QPdfWriter writer(qt_pdf_path);
  writer.setTitle(title);
  writer.setCreator("Tovarelle");
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  const double device_per_mm = writer.logicalDpiX() / 25.4;
  const double doc_per_mm = 96.0 / 25.4;  // frame margins are in 1/96 inch
  const QSizeF page(writer.width(), writer.height());

  QTextDocument doc;
  QFont body("DejaVu Serif", 10);
  // No ligatures: a PDF viewer's search and pdftotext then find "fi" as two
  // letters.
  body.setStyleStrategy(QFont::PreferNoShaping);
  doc.setDefaultFont(body);
  doc.setDefaultStyleSheet("");
  doc.setMarkdown(text.join('\n'), QTextDocument::MarkdownDialectGitHub);
  doc.setMetaInformation(QTextDocument::DocumentTitle, title);
  QTextFrameFormat root = doc.rootFrame()->frameFormat();
  root.setLeftMargin(margin_side_mm * doc_per_mm);
  root.setRightMargin(margin_side_mm * doc_per_mm);
  root.setTopMargin(margin_top_mm * doc_per_mm);
  root.setBottomMargin(margin_bottom_mm * doc_per_mm);
  doc.rootFrame()->setFrameFormat(root);
  for (const picture& p : pictures) doc.addResource(QTextDocument::ImageResource, QUrl(p.resource), p.image);
  size_pictures(doc);
  style_code(doc, &writer, page.width() - 2 * margin_side_mm * device_per_mm);
  style_tables(doc);
  // Laid out only now: every change of a format above would lay it out again.
  doc.documentLayout()->setPaintDevice(&writer);
  doc.setPageSize(page);

  const std::vector<heading> headings = headings_of(doc);
  const Pages pages(doc, page.height());
  Index index(doc, headings);
  std::unique_ptr<Contents> contents;
  if (doc.pageCount() > contents_after_pages) contents = std::make_unique<Contents>(doc, headings);
  int corrections = 0;
  for (;;) {
    doc.pageCount();  // lays the whole document out (Qt otherwise does it piece by piece)
    bool changed = index.update(pages);
    if (contents && contents->update(pages)) changed = true;
    bool split = false;
    if (!changed && !mend_first_break(doc, pages, split)) break;
    if (split) index.find_again(doc);
    if (++corrections > max_corrections) {
      std::fprintf(stderr, "%s: the page layout did not settle\n", qPrintable(markdown_path));
      return 1;
    }
  }
  // HELP_PDF_DEBUG=1 shows where each name of the index was found.
  if (qEnvironmentVariableIsSet("HELP_PDF_DEBUG")) {
    std::fprintf(stderr, "%d layout corrections\n", corrections);
    for (const Index::entry& e : index.entries())
      std::fprintf(stderr, "index %s -> %s\n", qPrintable(e.name), qPrintable(e.target.text().left(70)));
  }

  // The pages, each with its number at the foot.
  QPainter painter;
  if (!painter.begin(&writer)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(qt_pdf_path));
    return 1;
  }
  const int page_count = doc.pageCount();
  QFont number_font("DejaVu Serif", 9);
  for (int i = 0; i < page_count; ++i) {
    if (i > 0) writer.newPage();
    painter.save();
    const QRectF view(0, i * page.height(), page.width(), page.height());
    painter.translate(0, -view.top());
    painter.setClipRect(view);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = view;
    context.palette.setColor(QPalette::Text, Qt::black);
    doc.documentLayout()->draw(&painter, context);
    painter.restore();
    painter.setFont(QFont(number_font, &writer));
    painter.setPen(Qt::black);
    const QRectF foot(0, page.height() - margin_bottom_mm * device_per_mm * 0.6, page.width(),
                      margin_bottom_mm * device_per_mm * 0.3);
    painter.drawText(foot, Qt::AlignCenter, QString::number(i + 1));
  }
  painter.end();

  // The outline: the headings, and in an indexed document every name of the
  // index under the heading of its section, in the order of the document.
  const double points_per_device = 72.0 / writer.logicalDpiY();
  std::vector<std::pair<int, outline_entry>> marks;  // document position, entry
  auto mark = [&](const QTextBlock& block, int level, const QString& name) {
    const double top = pages.line_top(block, 0);
    const int on = pages.page_of(top + 0.5);
    marks.push_back({block.position(), {level, name.toStdString(), on, (top - on * page.height()) * points_per_device}});
  };
  for (const heading& h : headings) mark(h.block, h.level, h.block.text());
  for (const Index::entry& e : index.entries()) {
    if (!e.target.isValid() || e.target.blockFormat().headingLevel() > 0) continue;
    // The name's level: one under the heading it stands under.
    int level = 2;
    for (const heading& h : headings)
      if (h.block.position() < e.target.position()) level = h.level + 1;
    mark(e.target, level, e.name);
  }
  std::stable_sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<outline_entry> outline;
  for (auto& m : marks) outline.push_back(m.second);

  // The links: the contents rows, the index names, the references.
  std::vector<text_link> found;
  if (contents) contents->links(doc, found);
  index.links(doc, found);
  QTextBlock index_from, index_to;
  for (std::size_t i = 0; i < headings.size(); ++i)
    if (headings[i].level == 2 && headings[i].block.text() == "Index") {
      index_from = headings[i].block;
      for (std::size_t j = i + 1; j < headings.size() && !index_to.isValid(); ++j)
        if (headings[j].level <= 2) index_to = headings[j].block;
    }
  References(markdown_path, headings, index).links(doc, index_from, index_to, found);
  std::vector<link_entry> links;
  for (const text_link& l : found) {
    const int on = pages.page_of(l.rect.center().y());
    const double page_top = on * page.height();
    link_entry e;
    e.page = on;
    e.left_pt = l.rect.left() * points_per_device;
    e.right_pt = l.rect.right() * points_per_device;
    e.top_pt = (l.rect.top() - page_top) * points_per_device;
    e.bottom_pt = (l.rect.bottom() - page_top) * points_per_device;
    if (!l.file.isEmpty()) {
      e.file = l.file.toStdString();
      e.dest_name = l.anchor.toStdString();
    } else {
      const double top = pages.line_top(l.target, 0);
      e.dest_page = pages.page_of(top + 0.5);
      e.dest_top_pt = (top - e.dest_page * page.height()) * points_per_device;
    }
    links.push_back(e);
  }

  // Each section can be led to by name from another document.
  std::vector<named_destination> destinations;
  for (const heading& h : headings) {
    if (h.level < 2) continue;
    const double top = pages.line_top(h.block, 0);
    const int on = pages.page_of(top + 0.5);
    const std::string name = section_destination(h.block.text()).toStdString();
    if (std::none_of(destinations.begin(), destinations.end(), [&](const named_destination& d) { return d.name == name; }))
      destinations.push_back({name, on, (top - on * page.height()) * points_per_device});
  }

  std::vector<picture_entry> placed;
  for (const picture& p : pictures)
    placed.push_back({p.image.width(), p.image.height(), p.smallest_text_px, p.window_range, p.picture_range});
  const std::string problem =
      finish_help_pdf(qt_pdf_path.toStdString(), pdf_path.toStdString(), outline, links, destinations, placed);
  QFile::remove(qt_pdf_path);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(pdf_path), problem.c_str());
    QFile::remove(pdf_path);
    return 1;
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::string(argv[1]) != "pdf" && std::string(argv[1]) != "render")) {
    std::fprintf(stderr, "usage: help_pdf pdf <document.md> <out.pdf>\n       help_pdf render <program.bas> <out.png>\n");
    return 2;
  }
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Builds and tests often run without a session: a runtime folder of our
  // own keeps Qt from warning about the missing one.
  std::string runtime_folder;
  if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
    char pattern[] = "/tmp/help_pdf-XXXXXX";
    if (mkdtemp(pattern)) {
      runtime_folder = pattern;
      qputenv("XDG_RUNTIME_DIR", runtime_folder.c_str());
    }
  }
  int result = 0;
  {
    QGuiApplication app(argc, argv);
    if (std::string(argv[1]) == "render") result = render_program(argv[2], argv[3]);
    else result = build_pdf(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  }
  if (!runtime_folder.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(runtime_folder, ignored);
  }
  return result;
}
