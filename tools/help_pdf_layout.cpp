// The keep-together rules of a help document's pages (see
// help_pdf_layout.h). Each rule looks at one block and names the group of
// blocks that must go to the next page; one place moves it there, with a
// page break before its first block, and clears every break that an
// earlier mend set inside it, so that the group moves as one.
#include "tools/help_pdf_layout.h"

#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "tools/help_pdf_style.h"

namespace help_pdf {
namespace {

// A graph's caption, program and picture go to the next page together when
// they take less than this share of a page (the text takes 0.88 of it).
constexpr double group_page_share = 0.86;
// A code block shorter than this share of a page is never cut.
constexpr double short_code_share = 0.3;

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

// ---------------------------------------------------------------- the rules

// What a rule looks at: the document and where its lines fall.
struct layout_view {
  QTextDocument& doc;
  const Pages& pages;
  bool in_root(const QTextBlock& block) const { return doc.frameAt(block.position()) == doc.rootFrame(); }
};

// A group of blocks that goes to the next page: a page break is set before
// start, and every break inside it (after start, up to end) is cleared.
// An invalid end clears none.
struct kept_group {
  QTextBlock start, end;
};

// The height the blocks from first to last take on the page.
double height_of(const Pages& pages, const QTextBlock& first, const QTextBlock& last) {
  return pages.line_bottom(last, pages.lines(last) - 1) - pages.line_top(first, 0);
}

// A heading or caption left at the foot of its page (unless it already
// starts its page), or apart from the first printed line of what it heads:
// an output that starts with empty lines is headed by its first line with
// text. A caption keeps at least two printed lines of its block (or all of
// them) on its page. When what follows was moved to the next page by an
// earlier mend (its empty first line, maybe), the heading now takes it
// along.
bool heading_with_text(const layout_view& v, const QTextBlock& block, kept_group& group) {
  const Pages& pages = v.pages;
  const QTextBlock next = next_with_lines(block, pages);
  if (!v.in_root(block) || !next.isValid() || breaks_before(block)) return false;
  const bool heading = block.blockFormat().headingLevel() > 0;
  if (!heading && !(!is_code(block) && is_code(next))) return false;
  const bool cut = pages.first_page(block) != pages.last_page(block);
  bool too_few = false;
  if (!heading && !is_code(block) && is_code(next)) {
    int printed = 0, with_caption = 0;
    for (QTextBlock b = block.next(); b.isValid() && is_code(b); b = b.next()) {
      if (b.text().trimmed().isEmpty() || pages.lines(b) == 0) continue;
      ++printed;
      if (pages.first_page(b) == pages.last_page(block)) ++with_caption;
    }
    too_few = with_caption < std::min(2, printed);
  }
  if (!(cut || too_few || pages.first_page(next) > pages.last_page(block)) || starts_page(block, pages)) return false;
  group = {block, next};
  return true;
}

// An example: a program's caption, its code, and what is typed and what it
// prints, each under its caption, go to the next page together when a page
// cuts them and they fit on one; a short sentence that leads into the
// program (it ends in ":") goes along.
bool example_whole(const layout_view& v, const QTextBlock& block, kept_group& group) {
  const Pages& pages = v.pages;
  if (!v.in_root(block) || !is_caption(block) || !block.text().startsWith("Program ")) return false;
  QTextBlock start = block;
  QTextBlock before = block.previous();
  while (before.isValid() && pages.lines(before) == 0) before = before.previous();
  if (before.isValid() && v.in_root(before) && !is_code(before) && before.blockFormat().headingLevel() == 0 &&
      before.text().trimmed().endsWith(':') && pages.lines(before) <= 3 && !holds_picture(before))
    start = before;
  const QTextBlock end = example_end(block, pages);
  if (end == code_run_end(next_with_lines(block, pages)) || breaks_before(start) || starts_page(start, pages))
    return false;
  if (pages.first_page(start) == pages.last_page(end) ||
      height_of(pages, start, end) >= pages.page_height() * group_page_share)
    return false;
  group = {start, {}};
  return true;
}

// An output that marks statements with "*" (an error, a trace) is cut only
// between its groups of lines, a statement with its marker and its result;
// a group that would be cut starts the next page (with its caption when it
// is the first).
bool marked_output_groups(const layout_view& v, const QTextBlock& block, kept_group& group) {
  const Pages& pages = v.pages;
  if (!v.in_root(block) || !is_caption(block) || block.text() != "It prints:" || !marks_statements(block.next()))
    return false;
  QTextBlock first;  // the first line of the current group
  for (QTextBlock b = block.next(); b.isValid() && is_code(b); b = b.next()) {
    if (b.text().trimmed().isEmpty()) {
      first = QTextBlock();
      continue;
    }
    if (!first.isValid()) {
      first = b;
      continue;
    }
    if (pages.lines(b) == 0 || pages.first_page(b) == pages.first_page(first)) continue;
    const QTextBlock moved = first == first_printed(block.next()) ? block : first;
    if (breaks_before(moved) || starts_page(moved, pages)) return false;
    group = {moved, {}};
    return true;
  }
  return false;
}

// A picture away from its program: the group runs from the caption before
// the code to the picture.
bool picture_with_program(const layout_view& v, const QTextBlock& block, kept_group& group) {
  const Pages& pages = v.pages;
  if (!v.in_root(block) || !holds_picture(block)) return false;
  QTextBlock start = block.previous();
  while (start.isValid() && (is_code(start) || pages.lines(start) == 0 || start.text().trimmed().isEmpty()))
    start = start.previous();
  if (!start.isValid() || breaks_before(start) || pages.first_page(start) == pages.last_page(block)) return false;
  if (height_of(pages, start, block) >= pages.page_height() * group_page_share) return false;
  group = {start, {}};
  return true;
}

// A short code block cut by the foot of a page moves to the next page whole
// (its caption follows it by the heading rule).
bool short_code_whole(const layout_view& v, const QTextBlock& block, kept_group& group) {
  const Pages& pages = v.pages;
  if (!v.in_root(block) || !is_code(block) || is_code(block.previous()) || breaks_before(block)) return false;
  const QTextBlock last = code_run_end(block);
  if (pages.first_page(block) == pages.last_page(last) ||
      height_of(pages, block, last) >= pages.page_height() * short_code_share || starts_page(block, pages))
    return false;
  group = {block, {}};
  return true;
}

// A short paragraph cut so that one line stands alone on a page.
bool short_paragraph_whole(const layout_view& v, const QTextBlock& block, kept_group& group) {
  const Pages& pages = v.pages;
  if (!v.in_root(block) || is_code(block) || block.blockFormat().headingLevel() > 0 || breaks_before(block))
    return false;
  const int n = pages.lines(block);
  if (n < 2 || n > 6 || pages.first_page(block) == pages.last_page(block)) return false;
  const int first = pages.first_page(block);
  int on_first = 0;
  for (int i = 0; i < n; ++i)
    if (pages.page_of(pages.line_top(block, i) + 0.5) == first) ++on_first;
  if (on_first != 1 && n - on_first != 1) return false;
  group = {block, {}};
  return true;
}

// The rules, in the order they are tried on each block: the first block
// that breaks one is mended first.
struct keep_rule {
  const char* name;
  bool (*broken)(const layout_view&, const QTextBlock&, kept_group&);
};
const keep_rule keep_rules[] = {
    {"heading with its text", heading_with_text},
    {"example whole", example_whole},
    {"marked output in groups", marked_output_groups},
    {"picture with its program", picture_with_program},
    {"short code block whole", short_code_whole},
    {"short paragraph whole", short_paragraph_whole},
};

// Sends group to the next page as one.
void move_to_next_page(const kept_group& group) {
  set_break_before(group.start);
  if (!group.end.isValid()) return;
  for (QTextBlock b = group.start.next(); b.isValid() && b.position() <= group.end.position(); b = b.next())
    if (breaks_before(b)) set_break_before(b, false);
}

// A table row cut by the foot of a page: the table is split there, and the
// rows from it on go to the next page under a copy of the heading row.
bool split_cut_row(QTextDocument& doc, const Pages& pages) {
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
      return true;
    }
  }
  return false;
}

}  // namespace

bool mend_first_break(QTextDocument& doc, const Pages& pages, bool& split) {
  const layout_view view{doc, pages};
  static const bool debug = qEnvironmentVariableIsSet("HELP_PDF_DEBUG");
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    if (pages.lines(block) == 0) continue;
    for (const keep_rule& rule : keep_rules) {
      kept_group group;
      if (!rule.broken(view, block, group)) continue;
      if (debug)
        std::fprintf(stderr, "%s: page %d, \"%s\"\n", rule.name, pages.first_page(group.start) + 1,
                     qPrintable(group.start.text().left(50)));
      move_to_next_page(group);
      return true;
    }
  }
  if (!split_cut_row(doc, pages)) return false;
  split = true;
  return true;
}

}  // namespace help_pdf
