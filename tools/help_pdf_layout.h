// The pages of a help document: where each line of the laid-out document
// falls, and the rules that keep together what a reader reads together (a
// heading with its text, an example whole, a table row whole), each mended
// by a page break before the group it keeps.
#pragma once
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

namespace help_pdf {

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

// The first place where the layout breaks one of the keep-together rules,
// mended by a page break before the group the rule keeps (every break an
// earlier mend set inside the group is cleared, so that it moves as one);
// false when there is none. The rules, tried block by block in this order:
// a heading or caption with what it heads; an example whole, with a short
// lead-in; a paragraph ending in ":" with at least its last two lines on the
// page of what it leads into (a long one is parted there); a line ending in
// ":" at a page foot with the rest of its paragraph; an output marked with
// "*" cut only between its groups; a picture with its program; a short
// code block, or a console session that fits on a page, whole; a list of up
// to six items whole; a short paragraph not cut to one line. Then a table
// row is never cut (the table is split there, or goes over whole when fewer
// than three rows would stay on its first page; a split leaves at least
// three rows on each page), and a short last page takes the piece of text
// before it. split is set when a
// table or a paragraph was split (its second part is a new block). Called
// until it gives false, with the document laid out again in between.
bool mend_first_break(QTextDocument& doc, const Pages& pages, bool& split);

}  // namespace help_pdf
