// Builds the help documents: Markdown in, PDF out.
//
//   help_pdf pdf <document.md> <out.pdf>     the document as a PDF
//   help_pdf render <program.bas> <out.png>  one graph program as a picture
//
// "render" runs one program in the current folder; "pdf" runs each graph
// block as a "render" child, so every program starts from a fresh
// interpreter. The steps of "pdf", one file each:
//   help_pdf_markdown  captions, pictures (help_pdf_picture) and escapes;
//   help_pdf_style     code, tables and pictures as the page shows them;
//   help_pdf_layout    the pages, laid out here rather than by
//                      QTextDocument::print, so that a heading stays with
//                      what follows it, a table row stays whole and an
//                      example (a program with its output, or its picture)
//                      stays on one page;
//   help_pdf_contents  a document of more than four pages gets a list of
//                      contents with page numbers, and a document with an
//                      "Index" section of "Kind: NAME, NAME." paragraphs
//                      gets the page of each name;
//   help_pdf_links     the references to other documents and sections;
//   help_pdf_finish    the outline of the headings, the links and a named
//                      destination for each section, which links from the
//                      other documents lead to, added with qpdf.
// This file paints the pages and hands what they hold to the last step.
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tools/help_pdf_contents.h"
#include "tools/help_pdf_finish.h"
#include "tools/help_pdf_layout.h"
#include "tools/help_pdf_links.h"
#include "tools/help_pdf_markdown.h"
#include "tools/help_pdf_picture.h"
#include "tools/help_pdf_style.h"

namespace help_pdf {
namespace {

// The page: A4 with these margins (the page number stands in the bottom one).
constexpr double margin_side_mm = 18, margin_top_mm = 16, margin_bottom_mm = 20;
// A document longer than this many pages gets a list of contents.
constexpr int contents_after_pages = 4;
// Layout corrections (a heading moved to the next page...) stop after this
// many, in case they could not settle.
constexpr int max_corrections = 400;

// The source's lines and its title; false after a message.
bool read_source(const QString& markdown_path, QStringList& lines, QString& title) {
  QFile in(markdown_path);
  if (!in.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "cannot read %s\n", qPrintable(markdown_path));
    return false;
  }
  lines = QString::fromUtf8(in.readAll()).split('\n');
  if (lines.isEmpty() || !lines[0].startsWith("# ")) {
    std::fprintf(stderr, "%s: the first line must be \"# Title\"\n", qPrintable(markdown_path));
    return false;
  }
  title = lines[0].mid(2).trimmed();
  return true;
}

// The document read from the prepared Markdown and styled, laid out on
// pages of writer's size (device pixels of the writer).
void set_up_document(QTextDocument& doc, const prepared_markdown& source, const QString& title, QPdfWriter& writer) {
  const double device_per_mm = writer.logicalDpiX() / 25.4;
  const double doc_per_mm = 96.0 / 25.4;  // frame margins are in 1/96 inch
  const QSizeF page(writer.width(), writer.height());
  QFont body("DejaVu Serif", 10);
  // No ligatures: a PDF viewer's search and pdftotext then find "fi" as two
  // letters.
  body.setStyleStrategy(QFont::PreferNoShaping);
  doc.setDefaultFont(body);
  doc.setDefaultStyleSheet("");
  doc.setMarkdown(source.text.join('\n'), QTextDocument::MarkdownDialectGitHub);
  doc.setMetaInformation(QTextDocument::DocumentTitle, title);
  QTextFrameFormat root = doc.rootFrame()->frameFormat();
  root.setLeftMargin(margin_side_mm * doc_per_mm);
  root.setRightMargin(margin_side_mm * doc_per_mm);
  root.setTopMargin(margin_top_mm * doc_per_mm);
  root.setBottomMargin(margin_bottom_mm * doc_per_mm);
  doc.rootFrame()->setFrameFormat(root);
  // Pictures go in after setMarkdown, which clears resources.
  for (const picture& p : source.pictures) doc.addResource(QTextDocument::ImageResource, QUrl(p.resource), p.image);
  size_pictures(doc);
  style_code(doc, &writer, page.width() - 2 * margin_side_mm * device_per_mm);
  style_tables(doc);
  // Laid out only now: every change of a format above would lay it out again.
  doc.documentLayout()->setPaintDevice(&writer);
  doc.setPageSize(page);
}

// Writes the pages of the contents and the index and mends the layout until
// nothing changes; false after a message when it does not settle.
bool settle_pages(QTextDocument& doc, const Pages& pages, Index& index, Contents* contents,
                  const QString& markdown_path) {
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
      return false;
    }
  }
  // HELP_PDF_DEBUG=1 shows where each name of the index was found.
  if (qEnvironmentVariableIsSet("HELP_PDF_DEBUG")) {
    std::fprintf(stderr, "%d layout corrections\n", corrections);
    for (const Index::entry& e : index.entries())
      std::fprintf(stderr, "index %s -> %s\n", qPrintable(e.name), qPrintable(e.target.text().left(70)));
  }
  return true;
}

// The pages, each with its number at the foot; false after a message.
bool paint_pages(QTextDocument& doc, QPdfWriter& writer, const QString& qt_pdf_path) {
  const double device_per_mm = writer.logicalDpiX() / 25.4;
  const QSizeF page(writer.width(), writer.height());
  QPainter painter;
  if (!painter.begin(&writer)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(qt_pdf_path));
    return false;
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
  return true;
}

// Where a block starts: its page and its top in points from the page's top.
struct page_place {
  int page = 0;
  double top_pt = 0;
};
page_place place_of(const Pages& pages, const QTextBlock& block, double points_per_device) {
  const double top = pages.line_top(block, 0);
  const int on = pages.page_of(top + 0.5);
  return {on, (top - on * pages.page_height()) * points_per_device};
}

// The outline: the headings, and in an indexed document every name of the
// index under the heading of its section, in the order of the document.
std::vector<outline_entry> outline_of(const Pages& pages, const std::vector<heading>& headings, const Index& index,
                                      double points_per_device) {
  std::vector<std::pair<int, outline_entry>> marks;  // document position, entry
  auto mark = [&](const QTextBlock& block, int level, const QString& name) {
    const page_place at = place_of(pages, block, points_per_device);
    marks.push_back({block.position(), {level, name.toStdString(), at.page, at.top_pt}});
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
  return outline;
}

// The links of the pages: the contents rows, the index names, the
// references.
std::vector<link_entry> links_of(QTextDocument& doc, const Pages& pages, const std::vector<heading>& headings,
                                 const Index& index, const Contents* contents, const QString& markdown_path,
                                 double points_per_device) {
  std::vector<text_link> found;
  if (contents) contents->links(doc, found);
  index.links(doc, found);
  const auto [index_from, index_to] = index_section(headings);
  References(markdown_path, headings, index).links(doc, index_from, index_to, found);
  std::vector<link_entry> links;
  for (const text_link& l : found) {
    const int on = pages.page_of(l.rect.center().y());
    const double page_top = on * pages.page_height();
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
      const page_place at = place_of(pages, l.target, points_per_device);
      e.dest_page = at.page;
      e.dest_top_pt = at.top_pt;
    }
    links.push_back(e);
  }
  return links;
}

// Each section can be led to by name from another document.
std::vector<named_destination> destinations_of(const Pages& pages, const std::vector<heading>& headings,
                                               double points_per_device) {
  std::vector<named_destination> destinations;
  for (const heading& h : headings) {
    if (h.level < 2) continue;
    const page_place at = place_of(pages, h.block, points_per_device);
    const std::string name = section_destination(h.block.text()).toStdString();
    if (std::none_of(destinations.begin(), destinations.end(), [&](const named_destination& d) { return d.name == name; }))
      destinations.push_back({name, at.page, at.top_pt});
  }
  return destinations;
}

int build_pdf(const QString& markdown_path, const QString& pdf_path) {
  QStringList lines;
  QString title;
  if (!read_source(markdown_path, lines, title)) return 1;
  QTemporaryDir work;
  if (!work.isValid()) return 1;
  const prepared_markdown source = prepare_markdown(lines, work.path(), markdown_path);

  // The page, and the layout on it: device pixels of the PDF writer.
  const QString qt_pdf_path = work.filePath(".qt.pdf");  // Qt's PDF, before the outline
  QPdfWriter writer(qt_pdf_path);
  writer.setTitle(title);
  writer.setCreator("Tovarelle");
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  // Laid out once more, from the start and with its contents, when the
  // mends of the layout made a short document longer than
  // contents_after_pages.
  std::unique_ptr<QTextDocument> laid_out;
  std::vector<heading> headings;
  std::unique_ptr<Pages> laid_pages;
  std::unique_ptr<Index> laid_index;
  std::unique_ptr<Contents> contents;
  for (bool contents_wanted = false;;) {
    laid_out = std::make_unique<QTextDocument>();
    set_up_document(*laid_out, source, title, writer);
    headings = headings_of(*laid_out);
    laid_pages = std::make_unique<Pages>(*laid_out, writer.height());
    laid_index = std::make_unique<Index>(*laid_out, headings);
    contents.reset();
    // pageCount() lays the whole document out first.
    if (laid_out->pageCount() > contents_after_pages || contents_wanted)
      contents = std::make_unique<Contents>(*laid_out, headings);
    if (!settle_pages(*laid_out, *laid_pages, *laid_index, contents.get(), markdown_path)) return 1;
    if (contents || laid_out->pageCount() <= contents_after_pages) break;
    contents_wanted = true;
  }
  QTextDocument& doc = *laid_out;

  const Pages& pages = *laid_pages;
  const Index& index = *laid_index;
  if (!paint_pages(doc, writer, qt_pdf_path)) return 1;

  const double points_per_device = 72.0 / writer.logicalDpiY();
  std::vector<picture_entry> placed;
  for (const picture& p : source.pictures)
    placed.push_back({p.image.width(), p.image.height(), p.smallest_text_px, p.window_range, p.picture_range});
  const std::string problem = finish_help_pdf(
      qt_pdf_path.toStdString(), pdf_path.toStdString(), outline_of(pages, headings, index, points_per_device),
      links_of(doc, pages, headings, index, contents.get(), markdown_path, points_per_device),
      destinations_of(pages, headings, points_per_device), placed);
  QFile::remove(qt_pdf_path);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(pdf_path), problem.c_str());
    QFile::remove(pdf_path);
    return 1;
  }
  return source.failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace help_pdf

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
    if (std::string(argv[1]) == "render") result = help_pdf::render_program(argv[2], argv[3]);
    else result = help_pdf::build_pdf(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  }
  if (!runtime_folder.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(runtime_folder, ignored);
  }
  return result;
}
