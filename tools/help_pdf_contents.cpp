// The contents and the index of a help document (see help_pdf_contents.h).
#include "tools/help_pdf_contents.h"

#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextLayout>

#include <algorithm>
#include <cstdio>

#include "tools/help_pdf_style.h"

namespace help_pdf {

// The rectangles, one a line, that the characters from..to of block take up.
std::vector<QRectF> text_rects(QTextDocument& doc, const QTextBlock& block, int from, int to) {
  // Line positions come from the block's QTextLayout relative to the block, so each rectangle is
  // moved by the block's bounding rectangle into document coordinates; a block with no layout
  // yields no rectangles.
  std::vector<QRectF> out;
  QTextLayout* layout = block.layout();
  if (!layout) return out;
  const QPointF origin = doc.documentLayout()->blockBoundingRect(block).topLeft();
  for (int i = 0; i < layout->lineCount(); ++i) {
    const QTextLine line = layout->lineAt(i);
    // The range is clamped to each line and lines it does not reach are skipped, so a range
    // wrapped over two lines gives two rectangles.
    const int start = std::max(from, line.textStart());
    const int end = std::min(to, line.textStart() + line.textLength());
    if (start >= end) continue;
    const double left = line.cursorToX(start), right = line.cursorToX(end);
    out.push_back(QRectF(origin.x() + left, origin.y() + line.y(), right - left, line.height()));
  }
  return out;
}

std::vector<heading> headings_of(QTextDocument& doc) {
  std::vector<heading> out;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    const int level = block.blockFormat().headingLevel();
    // Only headings in the root frame count, so heading-formatted blocks inside a table or other
    // frame are left out.
    if (level > 0 && doc.frameAt(block.position()) == doc.rootFrame()) out.push_back({block, level});
  }
  return out;
}

std::pair<QTextBlock, QTextBlock> index_section(const std::vector<heading>& headings) {
  // The first level-2 heading titled exactly "Index" starts the section and the next heading of
  // level 1 or 2 ends it; the end is an invalid block when nothing follows, and both are invalid
  // when there is no such heading.
  for (std::size_t i = 0; i < headings.size(); ++i) {
    if (headings[i].level != 2 || headings[i].block.text() != "Index") continue;
    for (std::size_t j = i + 1; j < headings.size(); ++j)
      if (headings[j].level <= 2) return {headings[i].block, headings[j].block};
    return {headings[i].block, {}};
  }
  return {};
}

// ---------------------------------------------------------------- contents

Contents::Contents(QTextDocument& doc, const std::vector<heading>& headings) {
  // One row per level-2 heading; with none, no label or table is inserted.
  for (const heading& h : headings)
    if (h.level == 2) entries_.push_back(h.block);
  if (entries_.empty()) return;
  // The cursor goes to the end of the document's first block, so the "Contents" label and the
  // table follow it.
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
    // The page column is only right-aligned here and stays empty until update writes the numbers.
    QTextCursor number = table_->cellAt(static_cast<int>(i), 1).firstCursorPosition();
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    number.setBlockFormat(right);
  }
}

bool Contents::update(const Pages& pages) {
  bool changed = false;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // Pages counts from 0, so a heading on the first page shows "1". A cell is rewritten only when
    // its text differs, and the returned flag makes settle_pages lay the document out again.
    const QString page = QString::number(pages.first_page(entries_[i]) + 1);
    QTextCursor cursor = whole_cell(table_->cellAt(static_cast<int>(i), 1));
    if (cursor.selectedText() == page) continue;
    cursor.insertText(page);
    changed = true;
  }
  return changed;
}

void Contents::links(QTextDocument& doc, std::vector<text_link>& out) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const QTextBlock title = table_->cellAt(static_cast<int>(i), 0).firstCursorPosition().block();
    const QTextBlock page = table_->cellAt(static_cast<int>(i), 1).firstCursorPosition().block();
    QRectF row;
    // Each link covers the title and the page number together; length() - 1 leaves out the block's
    // end separator, and a row with no laid-out text adds nothing. Empty file and anchor make it a
    // link within the document.
    for (const QRectF& r : text_rects(doc, title, 0, title.length() - 1)) row = row.united(r);
    for (const QRectF& r : text_rects(doc, page, 0, page.length() - 1)) row = row.united(r);
    if (!row.isEmpty()) out.push_back({row, entries_[i], {}, {}});
  }
}

// ---------------------------------------------------------------- index

Index::Index(QTextDocument& doc, const std::vector<heading>& headings) {
  // The index section, and the part of the document it points into:
  // everything after it except sections whose title begins with "Index".
  const auto [index_heading, index_end] = index_section(headings);
  // With no heading after the Index section the index is not read at all, index_end_ stays invalid
  // and find_again does nothing.
  if (!index_heading.isValid() || !index_end.isValid()) return;
  index_end_ = index_end;
  // Targets are gathered from the end of the section on, so a name only leads to text after the
  // index.
  collect_targets(doc, index_end);
  // A paragraph starts with a capitalised kind of one or more words and ": ", such as "Functions:
  // "; "Operators" paragraphs are passed over.
  static const QRegularExpression paragraph(QStringLiteral("^([A-Z][a-z]+(?: [a-z]+)*): "));
  for (QTextBlock b = index_heading.next(); b.isValid() && b != index_end; b = b.next()) {
    const QRegularExpressionMatch kind = paragraph.match(b.text());
    if (!kind.hasMatch() || kind.captured(1) == "Operators") continue;
    read_paragraph(b, static_cast<int>(kind.capturedLength()), kind.captured(1));
  }
}

// The names of one paragraph of the index, of kind, from kind_length on.
void Index::read_paragraph(const QTextBlock& b, int kind_length, const QString& kind) {
  QTextCursor at(b);
  // charFormat gives the format of the character before the cursor, so stepping one character in
  // yields the first character's format, which update writes the text back in.
  at.movePosition(QTextCursor::NextCharacter);
  paragraph_ p{b, b.text(), at.charFormat(), {}};
  // A name is "LINE INPUT" or an upper-case word, possibly ending in $ signs, not joined to a
  // letter, digit or $ before it and followed by a comma, full stop, semicolon or the end;
  // matching starts after the kind so the kind word is never taken.
  static const QRegularExpression name(QStringLiteral("(?<![A-Za-z0-9$])(LINE INPUT|[A-Z][A-Z0-9]*\\$*)(?=[,.;]|$)"));
  for (auto it = name.globalMatch(p.text, kind_length); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    entry e{m.captured(1), kind, find(m.captured(1), kind)};
    if (!e.target.isValid())
      std::fprintf(stderr, "warning: the index names %s, which the document does not describe\n", qPrintable(e.name));
    // Each name keeps its end offset in the original text and its entry's index, which update and
    // links use to place its page number.
    p.names.push_back({static_cast<int>(m.capturedEnd(1)), entries_.size()});
    entries_.push_back(e);
  }
  paragraphs_.push_back(p);
}

QTextBlock Index::target_of(const QString& name) const {
  for (const entry& e : entries_)
    if (e.name == name) return e.target;
  return {};
}

void Index::find_again(QTextDocument& doc) {
  if (!index_end_.isValid()) return;
  // After a block is split, the stored blocks no longer match the text, so the place lists are
  // rebuilt from index_end_ and every name is looked up again.
  headings_.clear();
  cells_.clear();
  paragraphs_text_.clear();
  collect_targets(doc, index_end_);
  for (entry& e : entries_) e.target = find(e.name, e.kind);
}

bool Index::update(const Pages& pages) {
  bool changed = false;
  for (paragraph_& p : paragraphs_) {
    QString text = p.text;
    // The text is rebuilt from the original paragraph, inserting at the last name first so earlier
    // offsets stay valid: "Functions: ABS, CHR$." with pages 3 and 7 becomes "Functions: ABS 3,
    // CHR$ 7." with no-break spaces. Names without a target get nothing.
    for (auto it = p.names.rbegin(); it != p.names.rend(); ++it) {
      const entry& e = entries_[it->second];
      // A no-break space keeps the page with its name.
      text.insert(it->first, e.target.isValid() ? QString(QChar(0xa0)) + QString::number(pages.first_page(e.target) + 1)
                                                : QString());
    }
    if (p.block.text() == text) continue;
    // The whole block is selected and replaced, in the paragraph's own format, only when its text
    // differs.
    QTextCursor cursor(p.block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(text, p.format);
    changed = true;
  }
  return changed;
}

// The page number written in block's text from position at on.
static QString page_text(const QTextBlock& block, int at) {
  const QString text = block.text();
  // The digits after the no-break space at position at, stopping at the first non-digit.
  int end = at + 1;  // after the no-break space
  while (end < text.size() && text[end].isDigit()) ++end;
  return text.mid(at + 1, end - at - 1);
}

void Index::links(QTextDocument& doc, std::vector<text_link>& out) const {
  for (const paragraph_& p : paragraphs_) {
    int shift = 0;  // what the pages inserted before a name add
    for (const auto& [end, which] : p.names) {
      const entry& e = entries_[which];
      if (!e.target.isValid()) continue;
      const int start = end - static_cast<int>(e.name.size()) + shift;
      const QTextBlock target = e.target;
      const int page_length = 1 + static_cast<int>(page_text(p.block, end + shift).size());
      shift += page_length;
      // Each link covers the name and its page number, from start to end + shift.
      for (const QRectF& r : text_rects(doc, p.block, start, end + shift)) out.push_back({r, target, {}, {}});
    }
  }
}

void Index::collect_targets(QTextDocument& doc, const QTextBlock& from) {
  // From the given block to the end, root-frame headings switch skipping on for sections whose
  // title starts with "Index" and are otherwise places; empty and code blocks are dropped; in a
  // table only the first block of a column-0 cell below the header row counts; every other block
  // is a paragraph.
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

QTextBlock Index::first(const std::vector<place>& places, const QString& name, form how) {
  const QString word = QRegularExpression::escape(name);
  // word: the name not joined to a letter, digit or $; call: the name directly followed by "(";
  // start: the name at the paragraph start, optionally after one word and " = "; any_case: word
  // ignoring case. A plain substring test rules out most places before the regex runs, and the
  // first matching place in document order wins.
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

QTextBlock Index::find(const QString& name, const QString& kind) const {
  struct step {
    const std::vector<place>* places;
    form how;
  };
  std::vector<step> order;
  // Functions are looked for first as calls in table cells, Commands and Statements first in
  // headings, and other kinds first as words in table cells; every kind then ends with whole-word
  // and case-insensitive searches of the paragraphs. The first hit wins, and an invalid block is
  // returned when none hits.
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

}  // namespace help_pdf
