// The keep-together rules of a help document's pages (see
// help_pdf_layout.h). Each rule looks at one block and names the group of
// blocks that must go to the next page; one place moves it there, with a
// page break before its first block, and clears every break that an
// earlier mend set inside it, so that the group moves as one.
#include "tools/help_pdf_layout.h"

#include <QTextCursor>
#include <QTextFrame>
#include <QTextList>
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
// A code block shorter than this share of a page is never cut; a console
// session is never cut when it fits on a page (this share of it).
constexpr double short_code_share = 0.3;
// A page holds at least this many lines when the document goes on after it,
// and a last page with fewer holds more than one piece of the text.
constexpr int least_page_lines = 10;
// A paragraph that leads into a block keeps at least this many of its last
// lines on the block's page; a longer one than long_lead_in_lines is parted
// there rather than moved whole.
constexpr int lead_in_kept_lines = 2;
constexpr int long_lead_in_lines = 6;
// A list of up to this many items is never cut by a page foot.
constexpr int short_list_items = 6;
// A table cut by a page foot keeps at least this many rows (under its
// heading row) on each page.
constexpr int least_table_rows = 3;

void set_break_before(const QTextBlock& block, bool on = true) {
  QTextCursor cursor(block);
  QTextBlockFormat format = block.blockFormat();
  format.setPageBreakPolicy(on ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
  cursor.setBlockFormat(format);
}

// Whether each mend is told on standard error (HELP_PDF_DEBUG set).
bool debugging() {
  static const bool on = qEnvironmentVariableIsSet("HELP_PDF_DEBUG");
  return on;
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
// program, then each "You type:", "It prints..." and console session that
// follows with its code, and a picture.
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
    if ((text == "You type:" || text.startsWith("It prints") || text.startsWith("In a terminal")) &&
        is_caption(after)) {
      end = code_run_end(after.next());
      continue;
    }
    break;
  }
  return end;
}

// ---------------------------------------------------------------- the rules

// What a rule looks at: the document and where its lines fall.
struct layout_view {
  QTextDocument& doc;
  const Pages& pages;
  bool in_root(const QTextBlock& block) const { return doc.frameAt(block.position()) == doc.rootFrame(); }
};

// A group of blocks that goes to the next page: a page break is set before
// start, and every break inside it (after start, up to end) is cleared, so
// that the group moves as one. With from_line > 0, start is a paragraph
// whose lines from that one on go, parted from the lines before.
struct kept_group {
  QTextBlock start, end;
  int from_line = 0;
};

// The height the blocks from first to last take on the page.
double height_of(const Pages& pages, const QTextBlock& first, const QTextBlock& last) {
  return pages.line_bottom(last, pages.lines(last) - 1) - pages.line_top(first, 0);
}

// The height the blocks from first to last take when no page foot stands
// between them: their lines and margins, without the space a page foot
// leaves when it sends a block over.
double natural_height(const Pages& pages, const QTextBlock& first, const QTextBlock& last) {
  double height = 0;
  for (QTextBlock b = first; b.isValid(); b = b.next()) {
    for (int i = 0; i < pages.lines(b); ++i) height += b.layout()->lineAt(i).height();
    if (pages.lines(b) > 0) height += b.blockFormat().topMargin() + b.blockFormat().bottomMargin();
    if (b == last) break;
  }
  return height;
}

// How many lines of block stand on page.
int lines_on(const Pages& pages, const QTextBlock& block, int page) {
  int n = 0;
  for (int i = 0; i < pages.lines(block); ++i)
    if (pages.page_of(pages.line_top(block, i) + 0.5) == page) ++n;
  return n;
}

// Whether block is a paragraph of text: not a heading, code, caption or
// picture.
bool is_paragraph(const QTextBlock& block) {
  return !is_code(block) && block.blockFormat().headingLevel() == 0 && !holds_picture(block) &&
         !block.text().trimmed().isEmpty();
}

// Whether a paragraph may be parted between its lines: not a list item (its
// second part would be an item of its own) and not a paragraph of the index,
// whose names and pages (joined by no-break spaces) are written again whole
// while the pages settle.
bool may_part(const QTextBlock& block) { return !block.textList() && !block.text().contains(QChar(0xa0)); }

// The last block of what starts with first: an example or code block under
// its caption, or first itself.
QTextBlock block_end(const QTextBlock& first, const Pages& pages) {
  if (is_caption(first)) return example_end(first, pages);
  if (is_code(first)) return code_run_end(first);
  return first;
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
  if (!heading) {  // a caption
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
// cuts them and they fit on one; a short paragraph right before the program
// (it leads into it, or says what it shows) goes along.
bool example_whole(const layout_view& v, const QTextBlock& block, kept_group& group) {
  const Pages& pages = v.pages;
  if (!v.in_root(block) || !is_caption(block) || !block.text().startsWith("Program ")) return false;
  QTextBlock start = block;
  QTextBlock before = block.previous();
  while (before.isValid() && pages.lines(before) == 0) before = before.previous();
  if (before.isValid() && v.in_root(before) && is_paragraph(before) && !before.text().startsWith("It prints") &&
      pages.lines(before) <= 3)
    start = before;
  const QTextBlock end = example_end(block, pages);
  if (end == code_run_end(next_with_lines(block, pages)) || breaks_before(start) || starts_page(start, pages))
    return false;
  if (pages.first_page(start) == pages.last_page(end) ||
      height_of(pages, start, end) >= pages.page_height() * group_page_share)
    return false;
  group = {start, end};
  return true;
}

// A paragraph that ends in ":" leads into what follows it, whatever that is
// (a program, an output, a console session, a file, a table, a list): at
// least its last two lines (or all of it) stand on the page where that
// begins. A short one goes to the next page whole, a long one is parted
// before its last two lines.
bool lead_in_with_block(const layout_view& v, const QTextBlock& block, kept_group& group) {
  const Pages& pages = v.pages;
  if (!v.in_root(block) || !is_paragraph(block) || is_caption(block) || !block.text().trimmed().endsWith(':'))
    return false;
  const QTextBlock next = next_with_lines(block, pages);
  if (!next.isValid() || next.blockFormat().headingLevel() > 0) return false;
  const int n = pages.lines(block);
  const int kept = std::min(lead_in_kept_lines, n);
  if (lines_on(pages, block, pages.first_page(next)) >= kept) return false;
  const QTextBlock end = block_end(next, pages);
  if (n > long_lead_in_lines && may_part(block)) {
    group = {block, end, n - kept};
    return true;
  }
  if (breaks_before(block) || starts_page(block, pages)) return false;
  group = {block, end};
  return true;
}

// A paragraph whose line at the foot of a page ends in ":" (it leads into
// the rest of the paragraph, a list of messages, say) sends that line over
// with what it leads into.
bool colon_line_with_rest(const layout_view& v, const QTextBlock& block, kept_group& group) {
  const Pages& pages = v.pages;
  if (!v.in_root(block) || !is_paragraph(block) || !may_part(block)) return false;
  const QTextLayout* layout = block.layout();
  for (int i = 1; i + 1 < pages.lines(block); ++i) {
    const int page = pages.page_of(pages.line_top(block, i) + 0.5);
    if (pages.page_of(pages.line_top(block, i + 1) + 0.5) == page) continue;
    const QTextLine line = layout->lineAt(i);
    if (!block.text().mid(line.textStart(), line.textLength()).trimmed().endsWith(':')) continue;
    group = {block, block, i};
    return true;
  }
  return false;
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
    group = {moved, b};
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
  if (natural_height(pages, start, block) >= pages.page_height() * group_page_share) return false;
  group = {start, block};
  return true;
}

// A short code block cut by the foot of a page moves to the next page whole
// (its caption follows it by the heading rule), and so does a console
// session that fits on a page.
bool short_code_whole(const layout_view& v, const QTextBlock& block, kept_group& group) {
  const Pages& pages = v.pages;
  if (!v.in_root(block) || !is_code(block) || is_code(block.previous()) || breaks_before(block)) return false;
  const QTextBlock last = code_run_end(block);
  const bool session = block.previous().isValid() && block.previous().text().startsWith("In a terminal");
  const double fits = pages.page_height() * (session ? group_page_share : short_code_share);
  if (pages.first_page(block) == pages.last_page(last) || height_of(pages, block, last) >= fits ||
      starts_page(block, pages))
    return false;
  group = {block, last};
  return true;
}

// A short list (up to short_list_items items) cut by the foot of a page
// goes to the next page whole; the paragraph that leads into it follows by
// the lead-in rule.
bool short_list_whole(const layout_view& v, const QTextBlock& block, kept_group& group) {
  const Pages& pages = v.pages;
  QTextList* list = block.textList();
  if (!v.in_root(block) || !list || list->itemNumber(block) != 0 || list->count() > short_list_items) return false;
  const QTextBlock last = list->item(list->count() - 1);
  if (pages.first_page(block) == pages.last_page(last) || breaks_before(block) || starts_page(block, pages))
    return false;
  if (height_of(pages, block, last) >= pages.page_height() * group_page_share) return false;
  group = {block, last};
  return true;
}

// A short paragraph cut so that one line stands alone on a page.
bool short_paragraph_whole(const layout_view& v, const QTextBlock& block, kept_group& group) {
  const Pages& pages = v.pages;
  if (!v.in_root(block) || is_code(block) || block.blockFormat().headingLevel() > 0 || breaks_before(block))
    return false;
  const int n = pages.lines(block);
  if (n < 2 || n > 6 || pages.first_page(block) == pages.last_page(block)) return false;
  const int on_first = lines_on(pages, block, pages.first_page(block));
  if (on_first != 1 && n - on_first != 1) return false;
  group = {block, block};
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
    {"lead-in with its block", lead_in_with_block},
    {"line ending in a colon with the rest", colon_line_with_rest},
    {"marked output in groups", marked_output_groups},
    {"picture with its program", picture_with_program},
    {"short code block whole", short_code_whole},
    {"short list whole", short_list_whole},
    {"short paragraph whole", short_paragraph_whole},
};

// Parts paragraph before its line from_line: the lines from there on become
// a paragraph of their own, set as close under the first part as they stood
// (no margin between the two, no indent). Returns the second part.
QTextBlock part_paragraph(const QTextBlock& paragraph, int from_line) {
  const int at = paragraph.position() + paragraph.layout()->lineAt(from_line).textStart();
  QTextBlockFormat first = paragraph.blockFormat(), rest = paragraph.blockFormat();
  first.setBottomMargin(0);
  rest.setTopMargin(0);
  rest.setTextIndent(0);
  QTextCursor cursor(paragraph);
  cursor.setPosition(at);
  const QTextCharFormat chars = cursor.charFormat();
  // The space the line was broken at goes.
  if (at > paragraph.position() && paragraph.document()->characterAt(at - 1) == QLatin1Char(' ')) {
    cursor.setPosition(at - 1);
    cursor.deleteChar();
  }
  cursor.insertBlock(rest, chars);
  QTextCursor(paragraph).setBlockFormat(first);
  return cursor.block();
}

// Sends group to the next page as one; true when a paragraph was parted
// (its second part is a new block).
bool move_to_next_page(const kept_group& group) {
  const QTextBlock start = group.from_line > 0 ? part_paragraph(group.start, group.from_line) : group.start;
  set_break_before(start);
  for (QTextBlock b = start.next(); b.isValid() && group.end.isValid() && b.position() <= group.end.position();
       b = b.next())
    if (breaks_before(b)) set_break_before(b, false);
  return group.from_line > 0;
}

// The pages a table row's cells stand on: the first and the last, or -1
// when the row has no lines.
struct row_span {
  int top = -1, bottom = -1;
};
row_span pages_of_row(const Pages& pages, QTextTable* table, int row) {
  row_span span;
  for (int column = 0; column < table->columns(); ++column) {
    const QTextTableCell cell = table->cellAt(row, column);
    const QTextBlock first = cell.firstCursorPosition().block();
    const QTextBlock last = cell.lastCursorPosition().block();
    if (pages.lines(first) == 0) continue;
    const int top = pages.first_page(first), bottom = pages.last_page(last);
    span.top = span.top < 0 ? top : std::min(span.top, top);
    span.bottom = std::max(span.bottom, bottom);
  }
  return span;
}

// Sends table to the next page whole, with the short paragraph before it,
// or the last lines of a long one that leads into it; false when it starts
// its page already.
bool table_to_next_page(const layout_view& v, QTextTable* table, bool& split) {
  const Pages& pages = v.pages;
  const QTextBlock first = table->cellAt(0, 0).firstCursorPosition().block();
  QTextBlock before = first.previous();
  while (before.isValid() && pages.lines(before) == 0) before = before.previous();
  if (before.isValid() && v.in_root(before) && before.blockFormat().headingLevel() > 0 && !breaks_before(before) &&
      !starts_page(before, pages)) {
    move_to_next_page({before, first});  // the heading right over it goes along
    return true;
  }
  if (before.isValid() && v.in_root(before) && is_paragraph(before) && !breaks_before(before)) {
    const int n = pages.lines(before);
    if (n <= long_lead_in_lines && !starts_page(before, pages)) {
      move_to_next_page({before, first});
      return true;
    }
    if (before.text().trimmed().endsWith(':') && may_part(before)) {
      split = move_to_next_page({before, first, n - lead_in_kept_lines});
      return true;
    }
  }
  QTextTableFormat format = table->format();
  if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) return false;
  format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  table->setFormat(format);
  return true;
}

// A table row cut by the foot of a page: the table is split there, and the
// rows from it on go to the next page under a copy of the heading row. Each
// page keeps at least least_table_rows rows of a table: a short last part
// takes rows from the part before it, and a table whose first page would
// hold fewer goes over whole (unless it starts its page already).
bool split_cut_row(const layout_view& v, bool& split) {
  const Pages& pages = v.pages;
  for (QTextFrame* frame : v.doc.rootFrame()->childFrames()) {
    auto* table = qobject_cast<QTextTable*>(frame);
    if (!table) continue;
    const int rows = table->rows();
    const bool on_new_page = table->format().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
    std::vector<row_span> spans(static_cast<std::size_t>(rows));
    for (int row = 1; row < rows; ++row) spans[static_cast<std::size_t>(row)] = pages_of_row(pages, table, row);
    auto on_page = [&](int page, int below) {  // the rows under below that start on page
      int n = 0;
      for (int row = 1; row < below; ++row) n += spans[static_cast<std::size_t>(row)].top == page;
      return n;
    };
    // The first row of a later page, or the first a page foot cuts.
    auto is_cut = [&](int r) {
      return spans[static_cast<std::size_t>(r)].top >= 0 &&
             spans[static_cast<std::size_t>(r)].top != spans[static_cast<std::size_t>(r)].bottom;
    };
    int row = 1;
    while (row < rows && !is_cut(row) &&
           (spans[static_cast<std::size_t>(row)].top < 0 ||
            spans[static_cast<std::size_t>(row)].top == spans[1].top))
      ++row;
    if (row >= rows) continue;
    const int first_page_rows = row - 1;  // the rows before it, on the table's first page
    if (first_page_rows < least_table_rows && !on_new_page) {
      if (debugging()) std::fprintf(stderr, "table whole: page %d, row %d\n", spans[1].top + 1, row);
      if (table_to_next_page(v, table, split)) return true;
      continue;
    }
    int cut_row = row;
    while (cut_row < rows && !is_cut(cut_row)) ++cut_row;
    if (cut_row < rows && cut_row >= 2) {
      // Split at the cut row, or earlier so that the rest has rows enough.
      const int at = std::min(cut_row, rows - least_table_rows);
      if (debugging()) std::fprintf(stderr, "table row whole: page %d, row %d\n", spans[1].top + 1, cut_row);
      split_table(table, at - 1 >= least_table_rows ? at : cut_row);
      split = true;
      return true;
    }
    // The rows went over to the next page between two rows: the last page
    // of the table holds least_table_rows of them at least.
    const int last_page = spans[static_cast<std::size_t>(rows - 1)].top;
    int on_last = 0;
    for (int r = 1; r < rows; ++r) on_last += spans[static_cast<std::size_t>(r)].top == last_page;
    if (on_last >= least_table_rows) continue;
    const int at = rows - least_table_rows;
    if (at < 2 || on_page(spans[static_cast<std::size_t>(at - 1)].top, at) < least_table_rows) continue;
    if (debugging()) std::fprintf(stderr, "table tail whole: page %d, row %d\n", last_page + 1, at);
    split_table(table, at);
    split = true;
    return true;
  }
  return false;
}

// The block with lines before block, or none.
QTextBlock previous_with_lines(const QTextBlock& block, const Pages& pages) {
  for (QTextBlock b = block.previous(); b.isValid(); b = b.previous())
    if (pages.lines(b) > 0 && !b.text().isEmpty()) return b;
  return {};
}

// Whether block starts a piece of the text that a reader takes as one: a
// heading, a paragraph, a list, a table, or an example (a program with
// what it prints and its picture); what a paragraph ending in ":" leads
// into belongs to that paragraph's piece.
bool starts_piece(const layout_view& v, const QTextBlock& block) {
  const Pages& pages = v.pages;
  if (pages.lines(block) == 0 || block.text().isEmpty()) return false;
  if (!v.in_root(block)) {
    auto* table = qobject_cast<QTextTable*>(v.doc.frameAt(block.position()));
    if (!table || table->cellAt(0, 0).firstCursorPosition().block() != block) return false;
  }
  if (block.blockFormat().headingLevel() > 0) return true;
  const QTextBlock before = previous_with_lines(block, pages);
  if (!before.isValid()) return true;
  if (holds_picture(block) || block.text().startsWith("It prints nothing")) return false;
  if (v.in_root(before) && is_paragraph(before) && before.text().trimmed().endsWith(':')) return false;
  if (is_code(block) && (is_code(before) || is_caption(before))) return false;
  if (is_caption(block) && v.in_root(before) && (is_code(before) || holds_picture(before))) return false;
  if (block.textList() && block.textList()->itemNumber(block) > 0) return false;
  return true;
}

// The last page when it is short: it holds fewer than least_page_lines
// lines, it is not the first, and no picture fills it.
struct short_last_page {
  bool found = false;
  int number = 0;  // from 0
  int lines = 0;
  QTextBlock first_block, last_block;  // the first and last block with lines on it
};
short_last_page find_short_last_page(const Pages& pages, const QTextDocument& doc) {
  short_last_page page;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    if (pages.lines(b) > 0) page.last_block = b;
  if (!page.last_block.isValid()) return page;
  page.number = pages.last_page(page.last_block);
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    if (holds_picture(b) && pages.last_page(b) == page.number) return page;  // the picture fills the page
    const int n = lines_on(pages, b, page.number);
    if (n > 0 && !page.first_block.isValid()) page.first_block = b;
    page.lines += n;
  }
  page.found = page.number > 0 && page.lines < least_page_lines;
  return page;
}

// A last page that holds only a piece of the text, or a part of one, and
// no picture: the piece before it comes over, when it stands on the page
// before, fits with the rest and leaves that page lines enough.
bool last_page_pieces(const layout_view& v, kept_group& group) {
  const Pages& pages = v.pages;
  const short_last_page page = find_short_last_page(pages, v.doc);
  if (!page.found) return false;
  std::vector<QTextBlock> starts;
  for (QTextBlock b = v.doc.begin(); b.isValid(); b = b.next())
    if (starts_piece(v, b)) starts.push_back(b);
  if (starts.size() < 2) return false;
  const int last = page.number;
  const QTextBlock last_block = page.last_block;
  const QTextBlock final_piece = starts.back();
  if (pages.first_page(final_piece) == last && !starts_page(final_piece, pages)) return false;
  // The last piece itself cut by the page foot goes over whole; else the
  // piece before it comes over too.
  const bool cut = pages.first_page(final_piece) == last - 1;
  const QTextBlock start = cut ? final_piece : starts[starts.size() - 2];
  if (!v.in_root(start) || pages.first_page(start) != last - 1 || breaks_before(start) || starts_page(start, pages))
    return false;
  int kept = 0;  // the lines that stay on the page before
  for (QTextBlock b = v.doc.begin(); b.isValid() && b != start; b = b.next()) kept += lines_on(pages, b, last - 1);
  if (kept < least_page_lines || height_of(pages, start, last_block) >= pages.page_height() * group_page_share)
    return false;
  group = {start, last_block};
  return true;
}

// The lines of a table's row: those of its tallest cell.
int row_lines(const Pages& pages, QTextTable* table, int row) {
  int most = 0;
  for (int column = 0; column < table->columns(); ++column) {
    const QTextTableCell cell = table->cellAt(row, column);
    int lines = 0;
    for (QTextBlock b = cell.firstCursorPosition().block(); b.isValid(); b = b.next()) {
      lines += pages.lines(b);
      if (b == cell.lastCursorPosition().block()) break;
    }
    most = std::max(most, lines);
  }
  return most;
}

// A short last page that starts after a long table: the table's last rows
// come over (under a copy of its heading row), so that the page holds more
// than the one piece and the page before keeps lines enough.
bool pull_table_tail(const layout_view& v, bool& split) {
  const Pages& pages = v.pages;
  const short_last_page page = find_short_last_page(pages, v.doc);
  if (!page.found || !v.in_root(page.first_block)) return false;
  const int last = page.number, lines = page.lines;
  const QTextBlock first_on_last = page.first_block;
  QTextBlock before = first_on_last.previous();
  while (before.isValid() && v.in_root(before) && (pages.lines(before) == 0 || before.text().isEmpty()))
    before = before.previous();
  if (!before.isValid()) return false;
  auto* table = qobject_cast<QTextTable*>(v.doc.frameAt(before.position()));
  if (!table || table->parentFrame() != v.doc.rootFrame()) return false;
  int row = table->rows(), moved = 0;
  while (row > 2 && (lines + moved < least_page_lines || table->rows() - row < least_table_rows))
    moved += row_lines(pages, table, --row);
  if (lines + moved < least_page_lines || row - 1 < least_table_rows) return false;
  int kept = 0;  // the lines that stay on the page before
  for (QTextBlock b = v.doc.begin(); b.isValid(); b = b.next()) kept += lines_on(pages, b, last - 1);
  const QTextBlock first_moved = table->cellAt(row, 0).firstCursorPosition().block();
  if (kept - moved < least_page_lines || pages.first_page(first_moved) != last - 1) return false;
  if (debugging())
    std::fprintf(stderr, "table tail to the last page: page %d, row %d\n", last, row);
  set_break_before(first_on_last, false);
  split_table(table, row);
  split = true;
  return true;
}

}  // namespace

bool mend_first_break(QTextDocument& doc, const Pages& pages, bool& split) {
  const layout_view view{doc, pages};
  auto mend = [&](const char* name, const kept_group& group) {
    if (debugging())
      std::fprintf(stderr, "%s: page %d, \"%s\"\n", name, pages.first_page(group.start) + 1,
                   qPrintable(group.start.text().left(50)));
    if (move_to_next_page(group)) split = true;
    return true;
  };
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    if (pages.lines(block) == 0) continue;
    for (const keep_rule& rule : keep_rules) {
      kept_group group;
      if (rule.broken(view, block, group)) return mend(rule.name, group);
    }
  }
  if (split_cut_row(view, split)) return true;
  kept_group group;
  if (last_page_pieces(view, group)) return mend("last page with two pieces", group);
  return pull_table_tail(view, split);
}

}  // namespace help_pdf
