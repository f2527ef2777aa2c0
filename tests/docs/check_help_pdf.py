#!/usr/bin/env python3
"""Checks a built help PDF against its Markdown source for the faults a reader
meets on the page:

- a line of a paragraph that begins with "- ", "1. ", "> " or "# " in the
  source must stay in its paragraph: not turned into a list item (a bullet
  that swallows the marker, or a number set off from the text) or a quotation;
- no heading is the last line of its page;
- the caption over an example block ("It prints:", "Program x.bas:") is on
  the page of the block's first printed line with at least two lines of the
  block under it (or all of them), and stands over no empty block; no page is
  empty;
- an output that marks a statement with "*" (an error, a trace) is cut by a
  page only between its groups of lines (a statement with its marker and
  result), and a program with its output is not parted by a page when the
  two fit on one;
- every mention of another help document outside code, headings and error
  messages (its title, "HELP n", the names of the graphics documents in a
  list, a row of a table of documents) is a link to that document, and a
  mention of a section of it ("Section (Title)") leads to that section's page;
- a console session that fits on a page is on one page, and no table row is
  cut by a page foot; a page that holds rows of a table parted by pages holds
  at least three of them;
- a list of up to six items is not parted by a page;
- a graph's program and its picture are on one page when together they fit
  on one;
- a paragraph that ends in ":" stands on the page of what it leads into,
  with at least its last two lines (or all of it), and no page but the last
  ends with a line that ends in ":";
- no page inside a document holds fewer than 10 lines unless a picture fills
  it, and a short last page without a picture holds more than (a part of)
  one piece of the text: a paragraph, a list, a table or an example, with
  the paragraph that leads into it;
- no text runs past the right margin (18 mm) of the page;
- every picture records the size of its smallest text, and that text is at
  least 7 points at the size the page shows the picture;
- every picture records the range of the graph it shows and the range the
  graph window shows at the program's size, and the two are the same: the
  picture shows what the window shows, not a corner of it;
- the PDF has an outline holding every heading of the source, each with a
  page to go to;
- a document of more than four pages lists its contents, each section with the
  page it starts on, each row a link to that page;
- in a document with an "Index" section of "Kind: NAME, NAME." paragraphs,
  every NAME is followed by the page that describes it, and the two are a
  link to that page.

    check_help_pdf.py <document.pdf> <document.md>

Uses pdftotext and pdfimages (poppler-utils) and qpdf. Prints one line per
fault and exits 1 when there is any. The checks of the page layout are here;
help_pdf_read.py reads the source and the PDF, and help_pdf_link_checks.py
checks the outline, the contents, the index and the links.
"""
import json
import re
import sys

# The modules beside this script are read from the source tree, which the
# check leaves as it found it (no compiled copies).
sys.dont_write_bytecode = True
from help_pdf_read import (MM, LIST_MARKER, run, plain, read_source, stray_markers, read_blocks, read_pages,
                           line_text, text_words, read_links)
from help_pdf_link_checks import (check_outline, check_contents, check_index, check_mentions,
                                  check_sections_named, check_messages_told, check_see_column)

RIGHT_MARGIN = 18 * MM       # the pages' right margin, in points
SMALLEST_PICTURE_TEXT = 7.0  # points
TEXT_SIZE_KEY = "/TovSmallestTextPx"
WINDOW_RANGE_KEY = "/TovWindowRange"
PICTURE_RANGE_KEY = "/TovPictureRange"
RANGE_TOLERANCE = 0.01       # of the window's span on each axis


def check_stray_markers(outside, pages, faults):
    words = [w for _, _, lines in pages for line in lines for w in line]
    line_start = {}
    for _, _, lines in pages:
        for line in lines:
            for w in line:
                line_start[id(w)] = line[0]
    for previous, line in stray_markers(outside):
        before = plain(previous).split()[-3:]
        marker, *after = plain(line).split()
        after = after[:2]
        if not before or not after:
            continue
        ok = False
        span = len(before) + 1 + len(after)
        for i in range(len(words) - span + 1):
            texts = [w.text for w in words[i:i + span]]
            if texts[:len(before)] != before or texts[len(before)] != marker:
                continue
            if not all(t.startswith(a) for t, a in zip(texts[len(before) + 1:], after)):
                continue
            last, m = words[i + len(before) - 1], words[i + len(before)]
            # The marker stays on the line of the text before it, or starts
            # the next line where that line's text started (a plain wrap);
            # a list sets it off to the right, and a bullet replaces it.
            same_line = (m.page, m.line) == (last.page, last.line)
            wrapped = abs(m.x_min - line_start[id(last)].x_min) < 2
            if same_line or wrapped:
                ok = True
                break
        if not ok:
            faults.append(f'the paragraph line "{line.strip()[:50]}" is not shown as text of its paragraph '
                          "(it became a list item or a quotation)")


def check_heading_ends(headings, pages, faults):
    titles = {text for _, text in headings}
    # Headings start at the text's left edge; a table cell that happens to
    # hold a heading's word (a keyword in the second column) does not.
    left = min((l[0].x_min for _, _, lines in pages for l in lines), default=0)
    for number, (_, height, lines) in enumerate(pages, start=1):
        body = [l for l in lines if not re.fullmatch(r"\d+", line_text(l))]
        if number == len(pages) or not body:
            continue
        last_line = max(body, key=lambda l: l[0].y_min)
        if last_line[0].x_min > left + 2:
            continue
        last = line_text(last_line)
        # The heading, or the first line of one that goes on over the page.
        if last in titles or len(last) >= 8 and any(t.startswith(last + " ") for t in titles):
            faults.append(f'page {number} ends with the heading "{last}"')


def pages_with_pictures(pdf):
    rows = [r.split() for r in run("pdfimages", "-list", pdf).splitlines()[2:]]
    return {int(r[0]) for r in rows if len(r) >= 3 and r[2] == "image"}


CONTINUED_MARK = "\u21aa"  # starts the rest of a code line too long for the page
MARKER_LINE = re.compile(r"^\s*\*\s*$")
# A program and its output that take less than this share of a page together
# must not be parted by a page (the layout keeps them together below 0.86).
TOGETHER_PAGE_SHARE = 0.72
# A console session of up to this many lines fits on a page.
CONSOLE_FITS_LINES = 60
# A page inside a document holds at least this many lines (unless a picture
# fills it), and a last page with fewer holds more than one piece.
LEAST_PAGE_LINES = 10
# A list of up to this many items is on one page.
SHORT_LIST_ITEMS = 6
# A page that holds rows of a table parted by pages holds at least this many.
LEAST_TABLE_ROWS = 3
# A line of a program block, in points, and the room its caption takes.
CODE_LINE_PT = 12
CAPTION_PT = 20


def body_words(words, start, body):
    """The words of body's lines, matched in order from words[start] on (the
    continuation marks of long code lines skipped): per source line, the list
    of its Words, or None when the block's text is not found there."""
    out, at = [], start
    for line in body:
        found = []
        for part in line.split():
            while at < len(words) and words[at].text == CONTINUED_MARK:
                at += 1
            if at >= len(words) or words[at].text != part:
                return None
            found.append(words[at])
            at += 1
        out.append(found)
    return out


def check_captions(blocks, pages, pictured, faults, graphs=None):
    # The number at a page's foot is no block's line.
    words = text_words(pages)
    texts = [w.text for w in words]
    page_height = pages[0][1] if pages else 842
    at = 0
    program = None  # the last program block: (its name, its caption's first word)
    for block in blocks:
        printed = [line for line in block.body if line.strip()]
        if block.caption is None:
            continue
        if not printed:
            # A caption over an empty block stands over nothing: an output
            # that prints nothing must say so.
            parts = "It prints:".split()
            found = next((i for i in range(at, len(texts) - 1) if texts[i:i + 2] == parts), None)
            nxt = next((b for b in blocks[blocks.index(block) + 1:] if b.caption), None)
            limit = len(texts)
            if nxt is not None:
                limit = next((i for i in range(at, len(texts)) if texts[i:i + len(nxt.caption.split())] ==
                              nxt.caption.split()), len(texts))
            if found is not None and found < limit:
                faults.append(f'page {words[found].page}: the caption "It prints:" stands over nothing '
                              f'(the output of {program[0] if program else "a program"} is empty)')
            continue
        parts = block.caption.split()
        found = next((i for i in range(at, len(texts) - len(parts) + 1) if texts[i:i + len(parts)] == parts), None)
        if found is None:
            faults.append(f'the caption "{block.caption[:40]}" is missing')
            continue
        at = found + len(parts)
        last = words[at - 1]
        if at < len(words) and words[at].page != last.page:
            faults.append(f'page {last.page}: the caption "{block.caption[:40]}" is not on the page of its block\'s '
                          f'first line ("{words[at].text}", page {words[at].page})')
            continue
        lines = body_words(words, at, block.body)
        if lines is None:
            continue
        filled = [line for line in lines if line]
        # A console session that fits on a page is not cut.
        if block.kind == "console" and len(block.body) <= CONSOLE_FITS_LINES and \
                len({line[0].page for line in filled}) > 1:
            faults.append(f'page {filled[0][0].page}: the console session "{printed[0].strip()[:40]}" is cut by '
                          f'the page foot (it fits on one page)')
        # At least two lines of the block (or all of it) under its caption.
        under = sum(1 for line in filled if line[0].page == last.page)
        if under < min(2, len(filled)):
            faults.append(f'page {last.page}: the caption "{block.caption[:40]}" stands at the page foot with '
                          f'{under} line of its block')
        # An output with statements marked "*" is cut only between groups.
        if block.kind == "output" and any(MARKER_LINE.match(line) for line in block.body):
            group = []
            for source, line in zip(block.body + [""], lines + [[]]):
                if source.strip():
                    group.append((source, line))
                    continue
                group_pages = {w.page for _, l in group for w in l}
                if len(group_pages) > 1:
                    faults.append(f'page {min(group_pages)}: the output of {program[0] if program else "a program"} '
                                  f'is cut inside the group "{group[0][0].strip()[:40]}"')
                group = []
        if block.kind in ("basic", "graph"):
            program = (block.name, words[found], block.kind)
        if block.kind == "graph" and graphs is not None:
            graphs.append((block.name, words[found].page, len(block.body)))
        elif block.kind == "output" and program and program[2] == "basic" and block.follows_previous:
            # The program's caption to the output's last line.
            first, end = program[1], filled[-1][-1]
            if first.page != end.page:
                span = [w for w in words[words.index(first):words.index(end) + 1]]
                height = 0.0
                for page in {w.page for w in span}:
                    on = [w for w in span if w.page == page]
                    height += max(w.y_min for w in on) - min(w.y_min for w in on) + 12
                if height < TOGETHER_PAGE_SHARE * page_height:
                    faults.append(f'page {end.page}: the output of {program[0]} is parted from its program '
                                  f'on page {first.page} (together they fit on one page)')
        if block.kind not in ("basic", "graph") and not block.follows_previous:
            program = None  # text stands between the program and this block
        elif block.kind not in ("basic", "graph", "input", "output"):
            program = None
        at = words.index(filled[-1][-1]) + 1
    for number, (_, _, lines) in enumerate(pages, start=1):
        if number not in pictured and not [l for l in lines if not re.fullmatch(r"\d+", line_text(l))]:
            faults.append(f"page {number} is empty")


def check_margins(pages, faults):
    for number, (width, _, lines) in enumerate(pages, start=1):
        for line in lines:
            over = [w for w in line if w.x_max > width - RIGHT_MARGIN + 1]
            if over:
                faults.append(f'page {number}: "{line_text(line)[:60]}" runs past the right margin '
                              f"(to {over[-1].x_max:.0f} pt of {width - RIGHT_MARGIN:.0f})")


def read_items(path):
    """The source as a reader meets it, in order: ("heading", text),
    ("para", text), ("list", text of its items), ("table", rows of cells) and
    ("fence", Block), the texts as the page shows them."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    blocks = iter(read_blocks(path))
    items, gathered, kind, fenced = [], [], None, False

    def flush():
        nonlocal gathered, kind
        if gathered:
            items.append((kind, gathered if kind == "table" else plain(" ".join(gathered))))
        gathered, kind = [], None

    for line in lines:
        stripped = line.strip()
        if line.startswith("```"):
            if not fenced:
                flush()
                items.append(("fence", next(blocks)))
            fenced = not fenced
            continue
        if fenced:
            continue
        heading = re.match(r"^#{1,6} +(.*)$", line)
        if not stripped or heading:
            flush()
            if heading:
                items.append(("heading", plain(heading.group(1))))
            continue
        if stripped.startswith("|"):
            cells = [plain(c) for c in re.split(r"(?<!\\)\|", stripped)[1:-1]]
            if kind != "table":
                flush()
                kind = "table"
            if not all(re.fullmatch(r":?-+:?", c) for c in cells):
                gathered.append(cells)
            continue
        marker = LIST_MARKER.match(stripped)
        if marker and kind != "list":
            flush()
            kind = "list"
        kind = kind or "para"
        gathered.append(stripped[marker.end():] if marker else stripped)
    flush()
    return items


def item_words(item):
    """The words the page shows of a source item."""
    kind, payload = item
    if kind == "fence":
        caption = payload.caption.split() if payload.caption else []
        return caption + [w for line in payload.body for w in line.split()]
    if kind == "table":
        return [w for row in payload for cell in row for w in cell.split()]
    return payload.split()


def read_pieces(items):
    """The items in the pieces a reader takes together: a paragraph, a list,
    a table, a heading, or an example (blocks with only blank lines between
    them); a paragraph that ends in ":" goes with the piece after it."""
    pieces = []
    for i, item in enumerate(items):
        before = items[i - 1] if i else None
        joined = before is not None and (
            before[0] in ("para", "list") and before[1].endswith(":") and item[0] != "heading" or
            before[0] == item[0] == "list" or
            before[0] == item[0] == "fence" and item[1].follows_previous)
        if joined and pieces:
            pieces[-1].append(item)
        else:
            pieces.append([item])
    return pieces


def body_lines(height, lines):
    """The lines of a page without its number at the foot (in the bottom
    margin of 20 mm)."""
    return [l for l in lines if l[0].y_min < height - 15 * MM or not re.fullmatch(r"\d+", line_text(l))]


def check_short_pages(items, pages, pictured, faults):
    """No page inside a document holds fewer than LEAST_PAGE_LINES lines
    unless a picture fills it; a short last page without a picture holds
    more than a part of one piece (a whole paragraph and its neighbour, at
    least)."""
    for number, (_, height, lines) in enumerate(pages[:-1], start=1):
        body = body_lines(height, lines)
        if body and number not in pictured and len(body) < LEAST_PAGE_LINES:
            faults.append(f'page {number} holds only {len(body)} lines ("{line_text(body[0])[:50]}") '
                          f"and the document goes on")
    if len(pages) < 2 or len(pages) in pictured:
        return
    body = body_lines(pages[-1][1], pages[-1][2])
    shown = [w for line in body for w in line]
    pieces = read_pieces(items)
    if body and pieces and len(body) < LEAST_PAGE_LINES and \
            len(shown) <= sum(len(item_words(item)) for item in pieces[-1]):
        faults.append(f'page {len(pages)}, the last, holds only {len(body)} lines of one piece '
                      f'("{line_text(body[0])[:50]}")')


def find_words(texts, parts, start):
    """Where parts stand one after another in texts from start on, or None."""
    n = len(parts)
    return next((i for i in range(start, len(texts) - n + 1) if texts[i:i + n] == parts), None)


def check_lead_ins(items, pages, faults):
    """A paragraph that ends in ":" is on the page of what it leads into,
    with at least its last two lines (or all of it); no page but the last
    ends with a line that ends in ":"."""
    for number, (_, height, lines) in enumerate(pages[:-1], start=1):
        body = body_lines(height, lines)
        if body and line_text(body[-1]).endswith(":"):
            faults.append(f'page {number} ends with "{line_text(body[-1])[-50:]}", what it leads into overleaf')
    words = text_words(pages)
    texts = [w.text for w in words]
    at = 0
    for i, (kind, text) in enumerate(items[:-1]):
        if kind not in ("para", "list") or not text.endswith(":") or items[i + 1][0] == "heading":
            continue
        parts = text.split()
        tail = parts[-4:]
        k = find_words(texts, tail, at)
        if k is None:
            continue
        end = k + len(tail) - 1
        at = end + 1
        if end + 1 >= len(words):
            continue
        last, after = words[end], words[end + 1]
        start = end - len(parts) + 1
        shown = words[start:end + 1] if start >= 0 and texts[start:end + 1] == parts else [last]
        lines = sorted({(w.page, w.line) for w in shown})
        on_page = [l for l in lines if l[0] == after.page]
        quoted = " ".join(parts[-6:])
        if after.page != last.page:
            faults.append(f'page {last.page}: the lead-in "... {quoted}" stands at the page foot, '
                          f'what it leads into on page {after.page}')
        elif len(on_page) < min(2, len(lines)):
            faults.append(f'page {after.page}: only {len(on_page)} line of the lead-in "... {quoted}" is on the '
                          f"page of what it leads into")


def check_table_rows(items, pages, faults):
    """No table row is cut by a page foot: the words of its longest cell
    (between which the lines of the cells beside it stand) are on one page."""
    words = text_words(pages)
    texts = [w.text for w in words]
    at = 0
    for kind, rows in items:
        if kind != "table" or not rows:
            continue
        # The rows are looked for under the table's heading row.
        heading = find_words(texts, " ".join(rows[0]).split(), at)
        if heading is None:
            continue
        at = heading + 1
        row_pages = []  # the page each row starts on (None: not found)
        for cells in rows[1:]:
            parts = max(cells, key=lambda c: len(c.split())).split()
            if len(parts) < 2:
                # A row of one-word cells stands on one line, its cells in turn.
                parts = " ".join(cells).split()
                k = find_words(texts, parts, at)
                row_pages.append(words[k].page if k is not None and k < at + 120 else None)
                if k is not None and k < at + 120:
                    at = k + 1
                continue
            # The cell's first word may also stand in a row above it ("the
            # number as text" before "the number at the start"): of the
            # places that follow one another nearby, the tightest is the cell.
            # A cell on one line stands as it is; else, of the places that
            # follow one another nearby, the tightest is the cell.
            exact = find_words(texts, parts, at)
            places = list(range(exact, exact + len(parts))) if exact is not None and exact < at + 120 else None
            for k in range(at, len(texts) if places is None else at):
                if texts[k] != parts[0]:
                    continue
                if places and k > places[0] + 60:
                    break
                found = [k]
                for part in parts[1:]:
                    nxt = next((j for j in range(found[-1] + 1, min(found[-1] + 40, len(texts)))
                                if texts[j] == part), None)
                    if nxt is None:
                        found = None
                        break
                    found.append(nxt)
                if found and (not places or found[-1] - found[0] < places[-1] - places[0]):
                    places = found
                if places and places[-1] - places[0] < 2 * len(parts):
                    break
            if not places:
                row_pages.append(None)
                continue
            at = places[0] + 1
            on = sorted({words[k].page for k in places})
            row_pages.append(on[0])
            if len(on) > 1:
                faults.append(f'page {on[0]}: the table row "{" ".join(cells[0].split()[:6])}" is cut by the '
                              f"page foot")
        if None in row_pages or len(set(row_pages)) < 2:
            continue
        for page in sorted(set(row_pages)):
            n = row_pages.count(page)
            if n < LEAST_TABLE_ROWS:
                faults.append(f'page {page} holds only {n} rows of the table "{" ".join(rows[0])[:40]}" '
                              f"(it goes on over a page)")


def read_lists(path):
    """The lists of the source outside code: for each, the texts of its
    items as the page shows them."""
    outside, _ = read_source(path)
    lists, items, fenced = [], None, False
    for line in outside + [None]:
        stripped = line.strip() if line is not None else ""
        marker = LIST_MARKER.match(stripped) if line is not None else None
        if marker and not line.startswith(" "):
            items = items if items is not None else []
            items.append(stripped[marker.end():])
            continue
        if items is not None and line is not None and stripped and line.startswith(" "):
            items[-1] += " " + stripped
            continue
        if items:
            lists.append([plain(item) for item in items])
        items = None
    return lists


def check_short_lists(lists, pages, faults):
    """A list of up to SHORT_LIST_ITEMS items stands on one page."""
    words = text_words(pages)
    texts = [w.text for w in words]
    at = 0
    for items in lists:
        first, last = items[0].split(), items[-1].split()
        if not first or not last:
            continue
        k = find_words(texts, first, at)
        if k is None:
            continue
        end = find_words(texts, last, k)
        if end is None:
            continue
        at = end + 1
        start_page, end_page = words[k].page, words[end + len(last) - 1].page
        if len(items) <= SHORT_LIST_ITEMS and start_page != end_page:
            faults.append(f'page {start_page}: the list "{" ".join(first[:3])} ..." of {len(items)} items is parted by '
                          f"the page foot")


def check_pictures_with_programs(pdf, graphs, pages, faults):
    """A graph's program and its picture stand on one page when together
    they fit on one: graphs are (name, caption page, program lines) in order,
    and the pictures are theirs in the same order."""
    rows = [r.split() for r in run("pdfimages", "-list", pdf).splitlines()[2:]]
    images = [r for r in rows if len(r) >= 14 and r[2] == "image"]
    if len(images) != len(graphs) or not pages:
        return
    page_height = pages[0][1]
    for (name, caption_page, lines), image in zip(graphs, images):
        picture_page, height = int(image[0]), float(image[4]) * 72 / float(image[13])
        together = CAPTION_PT + lines * CODE_LINE_PT + height
        if picture_page != caption_page and together < TOGETHER_PAGE_SHARE * page_height:
            faults.append(f"page {picture_page}: the picture of {name} is parted from its program on page "
                          f"{caption_page} (together they fit on one page)")


def check_pictures(pdf, faults):
    rows = [r.split() for r in run("pdfimages", "-list", pdf).splitlines()[2:]]
    images = [r for r in rows if len(r) >= 14 and r[2] == "image"]
    if not images:
        return
    objects = json.loads(run("qpdf", "--json=2", "--json-key=qpdf", pdf))["qpdf"][1]
    for r in images:
        page, object_id, ppi = r[0], r[10], float(r[12])
        stream = objects.get(f"obj:{object_id} 0 R", {}).get("stream", {})
        px = stream.get("dict", {}).get(TEXT_SIZE_KEY)
        if not isinstance(px, int):
            faults.append(f"the picture on page {page} does not record the size of its text")
        elif px > 0 and px * 72 / ppi < SMALLEST_PICTURE_TEXT:
            faults.append(f"the picture on page {page} shows text of {px * 72 / ppi:.1f} points "
                          f"(under {SMALLEST_PICTURE_TEXT:.0f})")
        window = stream.get("dict", {}).get(WINDOW_RANGE_KEY)
        shown = stream.get("dict", {}).get(PICTURE_RANGE_KEY)
        if not (isinstance(window, list) and isinstance(shown, list) and len(window) == len(shown) == 4):
            faults.append(f"the picture on page {page} does not record what it shows and what the window shows")
            continue
        for axis, at in (("x", 0), ("y", 2)):
            w0, w1, p0, p1 = float(window[at]), float(window[at + 1]), float(shown[at]), float(shown[at + 1])
            if max(abs(p0 - w0), abs(p1 - w1)) > RANGE_TOLERANCE * abs(w1 - w0):
                faults.append(f"the picture on page {page} shows {axis} from {p0:.4g} to {p1:.4g}, "
                              f"the window from {w0:.4g} to {w1:.4g}")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: check_help_pdf.py <document.pdf> <document.md>")
    pdf, source = sys.argv[1], sys.argv[2]
    outside, headings = read_source(source)
    pages = read_pages(pdf)
    faults = []
    check_stray_markers(outside, pages, faults)
    check_heading_ends(headings, pages, faults)
    pictured = pages_with_pictures(pdf)
    graphs = []
    check_captions(read_blocks(source), pages, pictured, faults, graphs)
    check_margins(pages, faults)
    items = read_items(source)
    check_short_pages(items, pages, pictured, faults)
    check_lead_ins(items, pages, faults)
    check_table_rows(items, pages, faults)
    check_short_lists(read_lists(source), pages, faults)
    check_pictures(pdf, faults)
    check_pictures_with_programs(pdf, graphs, pages, faults)
    check_outline(pdf, headings, faults)
    links = read_links(pdf, len(pages))
    check_contents(headings, pages, links, faults)
    check_index(outside, pages, links, faults)
    check_mentions(pdf, source, pages, links, faults)
    check_sections_named(source, faults)
    check_messages_told(source, faults)
    check_see_column(pdf, source, pages, links, faults)
    for fault in faults:
        print(f"FAILED: {pdf}: {fault}")
    print(f"{pdf}: {len(pages)} pages checked, {len(faults)} faults")
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
