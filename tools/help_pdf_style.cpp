// How a help document looks: code, tables and pictures (see
// help_pdf_style.h).
#include "tools/help_pdf_style.h"

#include <QFontMetricsF>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/help_pdf_picture.h"

namespace help_pdf {
namespace {

// Code: a monospace face this size, smaller (down to the least) where a
// block's longest line would not fit the width of the text; a line that
// still does not fit goes on in a line of its own that starts with the mark.
constexpr double code_pt = 8.5, least_code_pt = 7.0;
const QString continued_mark = QStringLiteral("\u21aa ");

}  // namespace

// Each picture of doc at the size it was drawn for (picture_ppi), in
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

QTextCursor whole_cell(const QTextTableCell& cell) {
  QTextCursor cursor = cell.firstCursorPosition();
  cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
  return cursor;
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
      QTextCursor cursor = whole_cell(table->cellAt(row, column));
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

// Moves the rows from row on into a new table, styled so, that starts the
// next page under a copy of the heading row.
void split_table(QTextTable* table, int row) {
  const int rows = table->rows(), columns = table->columns();
  std::vector<int> moved{0};
  for (int r = row; r < rows; ++r) moved.push_back(r);
  std::vector<QTextDocumentFragment> contents;
  for (int r : moved)
    for (int c = 0; c < columns; ++c) contents.push_back(whole_cell(table->cellAt(r, c)).selection());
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

}  // namespace help_pdf
