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
  cut by a page foot;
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
fault and exits 1 when there is any.
"""
import json
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

MM = 72 / 25.4
RIGHT_MARGIN = 18 * MM       # the pages' right margin, in points
SMALLEST_PICTURE_TEXT = 7.0  # points
TEXT_SIZE_KEY = "/TovSmallestTextPx"
WINDOW_RANGE_KEY = "/TovWindowRange"
PICTURE_RANGE_KEY = "/TovPictureRange"
RANGE_TOLERANCE = 0.01       # of the window's span on each axis
BLOCK_START = re.compile(r"^(?:[-*+] |\d{1,9}[.)](?: |$)|>|#{1,6}(?: |$))")
LIST_MARKER = re.compile(r"^(?:[-*+]|\d{1,9}[.)])(?: |$)")


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def plain(text):
    """Markdown inline text as the page shows it."""
    text = re.sub(r"\\(.)", r"\1", text)
    text = text.replace("`", "").replace("**", "").replace("*", "")
    return " ".join(text.split())


def read_source(path):
    """The source's lines outside fenced blocks (None stands for a fenced
    line) and its headings (level, text)."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    outside, headings, fenced = [], [], False
    for line in lines:
        if line.startswith("```"):
            fenced = not fenced
            outside.append(None)
            continue
        outside.append(None if fenced else line)
        m = re.match(r"^(#{1,6}) +(.*)$", line) if not fenced else None
        if m:
            headings.append((len(m.group(1)), plain(m.group(2))))
    return outside, headings


def stray_markers(outside):
    """Lines that continue a paragraph (the line before is paragraph text at
    the same indentation, not a list item's first line) and begin with a
    block marker: (the line before, the line)."""
    found = []
    for i in range(1, len(outside)):
        line, previous = outside[i], outside[i - 1]
        if line is None or previous is None:
            continue
        previous_text = previous.lstrip(" ")
        if not previous_text or previous_text[0] in "|#>" or previous_text.startswith("```"):
            continue
        if LIST_MARKER.match(previous_text):
            continue  # a marker after an item's first line starts a nested list
        indent = len(line) - len(line.lstrip(" "))
        if indent == len(previous) - len(previous_text) and BLOCK_START.match(line[indent:]):
            found.append((previous, line))
    return found


def caption_of(info, body=None, next_info=None):
    """The caption the PDF shows over a fenced block with this info string
    (body: its lines; next_info: the info string of the block right after
    it, when nothing stands between them)."""
    kind, _, arg = info.partition(" ")
    name = arg.strip().split(" ")[0].split("/")[-1]
    if kind in ("basic", "graph") and name:
        return f"Program {name}:"
    if kind == "text" and name:
        return f"File {name}:"
    if kind == "output" and body is not None and not any(b.strip() for b in body):
        next_kind, _, next_arg = (next_info or "").partition(" ")
        if next_kind == "file" and next_arg.strip():
            return f"It prints nothing; {next_arg.strip()} then holds:"
        return "It prints nothing."
    if kind == "file" and name:
        return f"{name} then holds:"
    return {"input": "You type:", "output": "It prints:",
            "console": "In a terminal (a line that starts with $ is a command you type; "
                       "the other lines are what it prints):"}.get(kind)


class Block:
    """A fenced block of the source: its info string, kind, lines and the
    caption the PDF shows over it (None: no caption of its own)."""
    def __init__(self, info, body, follows_previous):
        self.info = info
        self.kind = info.partition(" ")[0]
        self.name = info.partition(" ")[2].strip().split(" ")[0].split("/")[-1]
        self.body = body
        self.follows_previous = follows_previous  # only blank lines since the block before
        self.caption = None


def read_blocks(path):
    """The source's fenced blocks in order, each with its caption."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    blocks, info, body, gap = [], None, [], False
    for line in lines:
        if not line.startswith("```"):
            if info is not None:
                body.append(line)
            elif line.strip():
                gap = True
            continue
        if info is None:
            info, body = line[3:].strip(), []
            continue
        blocks.append(Block(info, body, bool(blocks) and not gap))
        info, gap = None, False
    for i, b in enumerate(blocks):
        after = blocks[i + 1] if i + 1 < len(blocks) and blocks[i + 1].follows_previous else None
        b.caption = caption_of(b.info, b.body, after.info if after else None)
        if b.kind == "file" and i > 0 and blocks[i - 1].caption and blocks[i - 1].caption.startswith("It prints nothing;"):
            # The caption of the output that prints nothing heads the file.
            b.caption, blocks[i - 1].caption = blocks[i - 1].caption, None
    return blocks


class Word:
    def __init__(self, element, page, line):
        self.text = element.text or ""
        self.page = page
        self.line = line
        self.x_min = float(element.get("xMin"))
        self.x_max = float(element.get("xMax"))
        self.y_min = float(element.get("yMin"))


def read_pages(pdf):
    """Per page: its width and its lines, each a list of Words, in reading order."""
    root = ET.fromstring(re.sub(r'\sxmlns="[^"]+"', "", run("pdftotext", "-bbox-layout", pdf, "-"), count=1))
    pages = []
    for number, page in enumerate(root.iter("page"), start=1):
        lines = []
        for line in page.iter("line"):
            words = []
            for w in line.iter("word"):
                # A no-break space joins two words in one box: they count apart.
                for part in (w.text or "").split("\u00a0"):
                    if part:
                        words.append(Word(w, number, len(lines)))
                        words[-1].text = part
            if words:
                lines.append(words)
        # pdftotext groups lines in flows of its own; the page is read from
        # its top down, a line from the left.
        lines.sort(key=lambda l: l[0].y_min)
        row, row_top = [], None
        for line in lines:
            # Lines less than 2 points apart stand on one row of the page.
            if row_top is None or line[0].y_min - row_top >= 2:
                row_top = line[0].y_min
            row.append(row_top)
        order = sorted(range(len(lines)), key=lambda k: (row[k], lines[k][0].x_min))
        lines = [lines[k] for k in order]
        for number_, line in enumerate(lines):
            for w in line:
                w.line = number_
        pages.append((float(page.get("width")), float(page.get("height")), lines))
    return pages


def line_text(words):
    return " ".join(w.text for w in words)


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


def text_words(pages):
    """The words of the pages in reading order, without the page numbers."""
    return [w for number, (_, _, lines) in enumerate(pages, start=1) for line in lines
            if line_text(line) != str(number) or line is not max(lines, key=lambda l: l[0].y_min)
            for w in line]


def check_captions(blocks, pages, pictured, faults):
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
        for cells in rows[1:]:
            parts = max(cells, key=lambda c: len(c.split())).split()
            if len(parts) < 2:
                continue
            # The cell's first word may also stand in a row above it ("the
            # number as text" before "the number at the start"): of the
            # places that follow one another nearby, the tightest is the cell.
            places = None
            for k in range(at, len(texts)):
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
                continue
            at = places[0] + 1
            on = sorted({words[k].page for k in places})
            if len(on) > 1:
                faults.append(f'page {on[0]}: the table row "{" ".join(cells[0].split()[:6])}" is cut by the '
                              f"page foot")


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


def read_links(pdf, page_count):
    """Per page number: its link annotations as (x_min, y_min, x_max, y_max)
    in the page's top-down points, and the page number the link leads to in
    this document, or ("file", name, destination) for a link to another
    document (None for any other destination)."""
    data = json.loads(run("qpdf", "--json=2", "--json-key=pages", "--json-key=qpdf", pdf))
    objects = data["qpdf"][1]
    value = lambda ref: objects.get(f"obj:{ref}", {}).get("value")
    numbers = {p["object"]: n for n, p in enumerate(data["pages"], start=1)}
    links = {n: [] for n in range(1, page_count + 1)}
    for page in data["pages"]:
        number = numbers[page["object"]]
        page_value = value(page["object"]) or {}
        box = page_value.get("/MediaBox") or [0, 0, 0, 842]
        height = float(box[3])
        annotations = page_value.get("/Annots", [])
        if isinstance(annotations, str):
            annotations = value(annotations) or []
        for ref in annotations:
            a = value(ref) or {}
            if a.get("/Subtype") != "/Link" or not isinstance(a.get("/Rect"), list):
                continue
            x0, y0, x1, y1 = (float(v) for v in a["/Rect"])
            dest = a.get("/Dest")
            action = a.get("/A")
            if isinstance(action, str):
                action = value(action)
            if dest is None and isinstance(action, dict) and action.get("/S") == "/GoTo":
                dest = action.get("/D")
            target = numbers.get(dest[0]) if isinstance(dest, list) and dest else None
            if isinstance(action, dict) and action.get("/S") == "/GoToR":
                # Another document: its file and the place in it.
                name = action.get("/F")
                target = ("file", name[2:] if isinstance(name, str) and name.startswith("u:") else name,
                          action.get("/D"))
            links[number].append(((min(x0, x1), height - max(y0, y1), max(x0, x1), height - min(y0, y1)), target))
    return links


def leads_to(links, words, page):
    """Whether a link covers every word and leads to page."""
    for (x0, y0, x1, y1), target in links.get(words[0].page, []):
        if target == page and all(x0 - 1 <= (w.x_min + w.x_max) / 2 <= x1 + 1 and y0 - 1 <= w.y_min + 2 <= y1 + 1
                                  for w in words):
            return True
    return False


def flatten(outlines, out):
    for item in outlines:
        out.append(item)
        flatten(item.get("kids", []), out)
    return out


def check_outline(pdf, headings, faults):
    items = flatten(json.loads(run("qpdf", "--json=2", "--json-key=outlines", pdf))["outlines"], [])
    if not items:
        faults.append("the PDF has no outline")
        return
    titles = [(" ".join(i["title"].split()), i.get("destpageposfrom1")) for i in items]
    position = 0
    for _, text in headings:
        at = next((k for k in range(position, len(titles)) if titles[k][0] == text), None)
        if at is None:
            faults.append(f'the outline lacks the heading "{text}"')
            continue
        if not titles[at][1]:
            faults.append(f'the outline entry "{text}" leads to no page')
        position = at + 1


def page_texts(pages):
    return [" ".join(line_text(l) for l in lines) for _, _, lines in pages]


def number_after(words, i):
    """The page number right after words[i], or None."""
    if i + 1 < len(words):
        m = re.fullmatch(r"(\d+)[,.;]?", words[i + 1].text)
        if m:
            return int(m.group(1))
    return None


def check_contents(headings, pages, links, faults):
    if len(pages) <= 4:
        return
    texts = page_texts(pages)
    first = [(number, line) for number, (_, _, lines) in enumerate(pages[:3], start=1) for line in lines]
    if not any(line_text(line) == "Contents" for _, line in first):
        faults.append(f"the document has {len(pages)} pages and no list of contents")
        return
    for level, text in headings:
        if level != 2:
            continue
        page = row = None
        for number, line in first:
            if line_text(line) != text:
                continue
            # The page number stands to the right on the same line.
            number_word = next((w for _, other in first if _ == number for w in other
                                if re.fullmatch(r"\d+", w.text) and abs(w.y_min - line[0].y_min) < 2
                                and w.x_min > line[-1].x_max), None)
            if number_word:
                page, row = int(number_word.text), line + [number_word]
            break
        if page is None:
            faults.append(f'the contents do not give the page of "{text}"')
        elif not (1 <= page <= len(pages)) or text not in texts[page - 1]:
            faults.append(f'the contents give page {page} for "{text}", which is not there')
        elif not leads_to(links, row, page):
            faults.append(f'the contents row "{text}" is no link to page {page}')


def check_index(outside, pages, links, faults):
    lines = [l for l in outside if l is not None]
    if "## Index" not in lines:
        return
    start = lines.index("## Index") + 1
    end = next((k for k in range(start, len(lines)) if lines[k].startswith("#")), len(lines))
    section = " ".join(lines[start:end])
    names = []
    for m in re.finditer(r"(?:^|(?<=\s))([A-Z][a-z]+(?: [a-z]+)*): (.*?)(?=\s[A-Z][a-z]+(?: [a-z]+)*: |$)", section):
        if m.group(1) != "Operators":
            names += re.findall(r"(?<![A-Za-z0-9$])(LINE INPUT|[A-Z][A-Z0-9]*\$*)(?=[,.;]|$)", m.group(2))
    texts = [t.lower() for t in page_texts(pages)]
    words = [w for _, _, lines_ in pages for line in lines_ for w in line]
    flat = [w.text for w in words]
    for name in names:
        parts = name.split()
        at = next((i for i in range(len(flat) - len(parts) + 1) if flat[i:i + len(parts)] == parts
                   and number_after(words, i + len(parts) - 1) is not None), None)
        if at is None:
            faults.append(f"the index gives no page for {name}")
            continue
        page = number_after(words, at + len(parts) - 1)
        if not (1 <= page <= len(pages)) or name.lower() not in texts[page - 1]:
            faults.append(f"the index gives page {page} for {name}, which does not name it")
        elif not leads_to(links, words[at:at + len(parts) + 1], page):
            faults.append(f"the index entry {name} is no link to page {page}")


# ------------------------------------------------------------ mentions

GRAPHICS_LIST = re.compile(r"\b((?:Beginning|Intermediate|Advanced)(?:(?:, | and )(?:Beginning|Intermediate|Advanced))*)"
                           r" Graphics\b")
GRAPHICS_DOCUMENTS = {"Beginning": "11", "Intermediate": "12", "Advanced": "13"}
# Names the documents go by besides their titles.
DOCUMENT_PHRASES = {"size-settings document": "tovarelle_size_settings.pdf",
                    "document on the size settings": "tovarelle_size_settings.pdf",
                    "Number Representation": "tovarelle_help_08.pdf"}


def help_pdf_name(number):
    return f"tovarelle_help_{int(number):02d}.pdf"


def sibling_documents(source):
    """The other help documents beside source: PDF name -> (title, headings)."""
    folder = os.path.dirname(os.path.abspath(source))
    out = {}
    for name in sorted(os.listdir(folder)):
        m = re.match(r"(\d\d)_.*\.md$", name)
        pdf = help_pdf_name(m.group(1)) if m else "tovarelle_size_settings.pdf" if name == "sizes.md" else None
        path = os.path.join(folder, name)
        if pdf is None or os.path.samefile(path, source):
            continue
        with open(path, encoding="utf-8") as f:
            first = f.readline()
        if not first.startswith("# "):
            continue
        _, headings = read_source(path)
        out[pdf] = (plain(first[2:]), [text for level, text in headings if level >= 2])
    return out


def plain_with_quotes(text):
    """Markdown inline text as the page shows it, and the spans of it in
    double quotes outside code."""
    out, quotes, code, opened = [], [], False, None
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\" and not code and i + 1 < len(text):
            out.append(text[i + 1])
            i += 2
            continue
        if c == "`":
            code = not code
        elif c == "*" and not code:
            pass
        elif c.isspace():
            if out and out[-1] != " ":
                out.append(" ")
        else:
            if c == '"' and not code:
                if opened is None:
                    opened = len(out)
                else:
                    quotes.append((opened, len(out) + 1))
                    opened = None
            out.append(c)
        i += 1
    return "".join(out).strip(), quotes


def source_units(path):
    """The text of the source outside code blocks and headings: paragraphs
    (their lines joined) and table rows, in order; a table row comes with the
    table's heading row."""
    outside, _ = read_source(path)
    units, paragraph, header = [], [], None
    for line in outside + [None]:
        if line is None or not line.strip() or line.startswith("#") or line.lstrip().startswith("|"):
            if paragraph:
                units.append((" ".join(paragraph), None))
                paragraph = []
            if line is not None and line.lstrip().startswith("|"):
                cells = [c.strip() for c in re.split(r"(?<!\\)\|", line.strip())[1:-1]]
                if all(re.fullmatch(r":?-+:?", c) for c in cells):
                    continue
                if header is None:
                    header = cells
                else:
                    units.append((cells, header))
            elif line is None or not line.lstrip().startswith("|"):
                header = None
            continue
        paragraph.append(line.strip())
    return units


def mentions_in(text, quotes, documents):
    """The mentions of other documents in a paragraph's text: (start, end,
    PDF name, section or None)."""
    found = []

    def add(start, end, pdf, section=None):
        if pdf in documents and not any(s < end and start < e for s, e, _, _ in found):
            found.append((start, end, pdf, section))

    def quoted_apart(start, end):
        # Inside a quotation (an error message) that is not the title itself.
        return any(s <= start and end <= e and (s, e) != (start - 1, end + 1) for s, e in quotes)

    # A section of another document: "Section (Title)".
    for pdf, (title, headings) in documents.items():
        for heading in headings:
            for m in re.finditer(re.escape(heading) + r" \(" + re.escape(title) + r"\)", text):
                add(m.start(), m.end(), pdf, heading)
    for m in re.finditer(r"\bHELP (\d{1,2})(?: to (\d{1,2}))?\b", text):
        if 1 <= int(m.group(1)) <= 15:
            add(m.start(), m.end(1), help_pdf_name(m.group(1)))
        if m.group(2) and 1 <= int(m.group(2)) <= 15:
            add(m.start(2), m.end(2), help_pdf_name(m.group(2)))
    for pdf, (title, _) in sorted(documents.items(), key=lambda d: -len(d[1][0])):
        for m in re.finditer(r"(?<![\w-])" + re.escape(title) + r"(?![\w-])", text):
            if quoted_apart(m.start(), m.end()):
                continue
            if " " not in title:
                # A one-word title is a mention when quoted, named a
                # document or after "see".
                quoted = (m.start() - 1, m.end() + 1) in quotes
                if not (quoted or text.startswith(" document", m.end()) or
                        re.search(r"\b[Ss]ee (?:the )?$", text[:m.start()])):
                    continue
            add(m.start(), m.end(), pdf)
    for phrase, pdf in DOCUMENT_PHRASES.items():
        for m in re.finditer(re.escape(phrase), text):
            if not quoted_apart(m.start(), m.end()):
                add(m.start(), m.end(), pdf)
    for m in GRAPHICS_LIST.finditer(text):
        for w in re.finditer(r"Beginning|Intermediate|Advanced", m.group(1)):
            end = m.end() if w.end() == len(m.group(1)) else m.start(1) + w.end()
            add(m.start(1) + w.start(), end, help_pdf_name(GRAPHICS_DOCUMENTS[w.group()]))
    return sorted(found)


def with_context(text, found, context=2, in_table=False):
    """Each mention (start, end, pdf, section) of text as (the words before
    it, its words, the words after it, pdf, section, in_table): the words of the text
    (split at blanks) that it touches, and as many again around them as
    context says."""
    spans = [(m.start(), m.end()) for m in re.finditer(r"\S+", text)]
    out = []
    for s, e, pdf, section in found:
        touched = [k for k, (ws, we) in enumerate(spans) if ws < e and s < we]
        if not touched:
            continue
        first, last = touched[0], touched[-1]
        words = [text[ws:we] for ws, we in spans]
        out.append((words[max(0, first - context):first], words[first:last + 1], words[last + 1:last + 1 + context],
                    pdf, section, in_table))
    return out


def source_mentions(path, documents):
    """Every mention of another document in the source, in order: (words
    before, its words, words after, PDF name, section or None, whether it
    stands in a table)."""
    out = []
    for unit, header in source_units(path):
        if header is None:
            text, quotes = plain_with_quotes(unit)
            out += with_context(text, mentions_in(text, quotes, documents))
            continue
        cells = [plain_with_quotes(c) for c in unit]
        row = " ".join(text for text, _ in cells)
        offsets = [sum(len(text) + 1 for text, _ in cells[:i]) for i in range(len(cells))]
        help_column = next((i for i, h in enumerate(header) if plain(h) == "HELP"), None)
        numbers = []
        if help_column is not None and help_column < len(cells):
            numbers = [n for n in re.findall(r"\d+", cells[help_column][0]) if 1 <= int(n) <= 15]
        for i, (text, quotes) in enumerate(cells):
            shift = offsets[i]
            if i == help_column:
                # A table of documents: each number leads to its document.
                out += with_context(row, [(shift + m.start(), shift + m.end(), help_pdf_name(m.group()), None)
                                          for m in re.finditer(r"\d+", text)
                                          if m.group() in numbers and help_pdf_name(m.group()) in documents], 4, True)
                continue
            found = mentions_in(text, quotes, documents)
            if help_column is not None and len(numbers) == 1 and i < help_column or \
                    help_column is not None and len(numbers) == 1 and i == help_column + 1 and help_column == 0:
                # The row's document, by whatever name the table gives it.
                found = [(0, len(text), help_pdf_name(numbers[0]), None)]
                found = [f for f in found if f[2] in documents]
            out += with_context(row, [(shift + s, shift + e, pdf, section) for s, e, pdf, section in found], 4, True)
    return out


def bare(word):
    return word.strip('"\'()[],.;:')


def named_page(pdf, name):
    """The page (from 1) the named destination name of pdf leads to, or None."""
    try:
        data = json.loads(run("qpdf", "--json=2", "--json-key=pages", "--json-key=qpdf", pdf))
    except (subprocess.CalledProcessError, FileNotFoundError):
        return None
    objects = data["qpdf"][1]
    numbers = {p["object"]: n for n, p in enumerate(data["pages"], start=1)}
    trailer = objects.get("trailer", {}).get("value", {})
    root = objects.get(f"obj:{trailer.get('/Root')}", {}).get("value", {})
    dests = root.get("/Dests")
    if isinstance(dests, str):
        dests = objects.get(f"obj:{dests}", {}).get("value")
    if not isinstance(dests, dict):
        return None
    dest = dests.get(name)
    if isinstance(dest, str):
        dest = objects.get(f"obj:{dest}", {}).get("value")
    if isinstance(dest, dict):
        dest = dest.get("/D")
    return numbers.get(dest[0]) if isinstance(dest, list) and dest else None


def check_mentions(pdf, source, pages, links, faults):
    documents = sibling_documents(source)
    if not documents:
        return
    words = text_words(pages)
    flat = [bare(w.text) for w in words]
    folder = os.path.dirname(os.path.abspath(pdf))
    used = set()
    at = 0

    def spread_at(i, parts):
        """The places of parts from flat[i] on where the page shows them
        apart: the lines of a table cell, with those of the cells beside it
        between them (each further word a little ahead, on the same line or
        the next ones of the page); None where they are not there."""
        if not parts or flat[i] != parts[0]:
            return None
        places = [i]
        for part in parts[1:]:
            k = next((k for k in range(places[-1] + 1, min(places[-1] + 12, len(flat)))
                      if flat[k] == part and words[k].page == words[i].page
                      and 0 <= words[k].y_min - words[places[-1]].y_min < 30),
                     None)
            if k is None:
                return None
            places.append(k)
        return places

    def length_at(i, parts):
        """How many words from flat[i] show parts (a word broken after its
        hyphen at a line end counts as two), or 0."""
        k = i
        for part in parts:
            if k < len(flat) and flat[k] == part:
                k += 1
            elif k + 1 < len(flat) and flat[k].endswith("-") and flat[k] + flat[k + 1] == part:
                k += 2
            else:
                return 0
        return k - i

    for before, mention, after, target, section, in_table in source_mentions(source, documents):
        parts = [bare(p) for p in mention]
        before, after = [bare(p) for p in before if bare(p)], [bare(p) for p in after if bare(p)]
        parts = [p for p in parts if p]
        order = list(range(at, len(flat))) + list(range(0, min(at, len(flat))))
        # Where the page shows its words: first where the words around it
        # are there too, then anywhere (a table cell's lines interleave with
        # those of the cells beside it). Code shows the same words without a
        # link, so the first place with the right link counts; each place
        # counts for one mention.
        candidates, alone = [], False
        for b, a in ((before, after), (before, []), ([], after), ([], [])):
            if candidates and not in_table:
                break  # the places with the most words around them
            alone = not b and not a
            for k in order:
                if not flat[k]:
                    continue
                lb = length_at(k, b) if b else 0
                if b and not lb:
                    continue
                n = length_at(k + lb, parts)
                if n and (not a or length_at(k + lb + n, a)) and k + lb not in used and \
                        (k + lb, n) not in candidates:
                    candidates.append((k + lb, n))
        candidates = [list(range(i, i + n)) for i, n in candidates if not used.intersection(range(i, i + n))]
        if alone or in_table or not candidates:
            candidates += [p for p in (spread_at(k, parts) for k in order if k not in used)
                           if p and p not in candidates and not used.intersection(p)]
        text = " ".join(mention)
        if not candidates:
            faults.append(f'the mention "{text}" of {target} is not on any page')
            continue
        problems = []
        for places in candidates:
            problem = link_problem([words[k] for k in places], links, target, section, folder)
            if problem is None:
                used.update(places)
                at = places[-1] + 1
                break
            problems.append((places[0], problem))
        else:
            i, problem = problems[0]
            faults.append(f'page {words[i].page}: the mention "{text}" {problem}')


def check_sections_named(source, faults):
    """A mention "Section (Title)" names a section the other document has:
    else its link can only open the document at its first page."""
    documents = sibling_documents(source)
    names = [(title, pdf, headings) for pdf, (title, headings) in documents.items()]
    names += [(phrase, pdf, documents[pdf][1]) for phrase, pdf in DOCUMENT_PHRASES.items() if pdf in documents]
    for unit, header in source_units(source):
        for text, _ in [plain_with_quotes(unit)] if header is None else [plain_with_quotes(c) for c in unit]:
            for title, pdf, headings in names:
                for m in re.finditer(r"(?<=\w) \(" + re.escape(title) + r"\)", text):
                    before = text[:m.start()]
                    if any(re.search(r"(?:^|\W)" + re.escape(h) + r"$", before) for h in headings):
                        continue
                    # The words that name the section: back to the clause's start.
                    starts = [k.end() for k in re.finditer(r'^|[:;."]\s+|\b[Ss]ee\s+', before)]
                    section = before[max(starts):]
                    faults.append(f'the mention "{section} ({title})" names a section that {pdf} does not have')


def section_texts(path):
    """Each heading of the source: the text of its section as the page shows
    it (a section with its subsections), code left out; the first of a
    repeated heading."""
    outside, _ = read_source(path)
    heads = [(i, len(m.group(1)), plain(m.group(2))) for i, line in enumerate(outside)
             if line is not None for m in [re.match(r"^(#{1,6}) +(.*)$", line)] if m]
    out = {}
    for k, (i, level, text) in enumerate(heads):
        end = next((j for j, other, _ in heads[k + 1:] if other <= level), len(outside))
        body = " ".join(line for line in outside[i + 1:end] if line is not None)
        out.setdefault(text, plain_with_quotes(body)[0])
    return out


def check_messages_told(source, faults):
    """A row of an index of messages (a table with "message" and "see"
    columns) that names a section of another document, "Section (Title)",
    names one that tells its message."""
    documents = sibling_documents(source)
    folder = os.path.dirname(os.path.abspath(source))
    paths = {}
    for name in os.listdir(folder):
        m = re.match(r"(\d\d)_.*\.md$", name)
        if m and help_pdf_name(m.group(1)) in documents:
            paths[help_pdf_name(m.group(1))] = os.path.join(folder, name)
    texts = {}
    for unit, header in source_units(source):
        heads = [plain(h) for h in header] if header else []
        if "message" not in heads or "see" not in heads or len(unit) <= max(heads.index("message"), heads.index("see")):
            continue
        message = plain_with_quotes(unit[heads.index("message")])[0]
        see = plain_with_quotes(unit[heads.index("see")])[0]
        for pdf, (title, headings) in documents.items():
            for section in headings:
                if f"{section} ({title})" not in see or pdf not in paths:
                    continue
                if pdf not in texts:
                    texts[pdf] = section_texts(paths[pdf])
                if message not in texts[pdf].get(section, ""):
                    faults.append(f'the index row {message} names {section} ({title}), which does not tell it')


def own_heading_pages(pdf):
    """Each heading of the outline: the page it leads to (the first of a
    repeated title)."""
    out = {}
    for item in flatten(json.loads(run("qpdf", "--json=2", "--json-key=outlines", pdf))["outlines"], []):
        out.setdefault(" ".join(item["title"].split()), item.get("destpageposfrom1"))
    return out


def see_list(text, headings):
    """The headings a cell of a "see" column names as a list from its start:
    parted by ", ", " and ", " or " and "; "; the list ends at a part that is
    no heading."""
    found, at = [], 0
    by_length = sorted(headings, key=len, reverse=True)
    while True:
        name = next((h for h in by_length if text.startswith(h, at) and
                     not re.match(r"[\w$]", text[at + len(h):at + len(h) + 1])), None)
        if name is None:
            return found
        found.append(name)
        at += len(name)
        sep = re.match(r", |; | and | or ", text[at:])
        if not sep:
            return found
        at += sep.end()
        if text.startswith("the ", at):
            at += 4


def check_see_column(pdf, source, pages, links, faults):
    """In a table with a "see" column (the index of error messages), each
    section of this document that a cell names is a link to its page."""
    outside, headings = read_source(source)
    names = {text for level, text in headings if level >= 2 and text not in ("Index", "Contents")}
    wanted = {}
    for unit, header in source_units(source):
        if header is None or "see" not in [plain(h) for h in header]:
            continue
        column = [plain(h) for h in header].index("see")
        if column < len(unit):
            for name in see_list(plain_with_quotes(unit[column])[0], names):
                wanted[name] = wanted.get(name, 0) + 1
    if not wanted:
        return
    heading_pages = own_heading_pages(pdf)
    words = text_words(pages)
    flat = [bare(w.text) for w in words]
    for name, count in sorted(wanted.items()):
        page = heading_pages.get(name)
        parts = [bare(p) for p in name.split() if bare(p)]
        linked = 0
        for i in range(len(flat)):
            if flat[i] != parts[0]:
                continue
            # The name's words in order, a cell's lines apart on its page.
            places = [i]
            for part in parts[1:]:
                k = next((k for k in range(places[-1] + 1, min(places[-1] + 12, len(flat)))
                          if flat[k] == part and words[k].page == words[i].page
                          and 0 <= words[k].y_min - words[places[-1]].y_min < 30), None)
                if k is None:
                    break
                places.append(k)
            if len(places) == len(parts) and all(leads_to(links, [words[k]], page) for k in places):
                linked += 1
        if linked < count:
            faults.append(f'{count - linked} of the {count} cells of the "see" column that name "{name}" '
                          f'are no link to page {page}')


def link_problem(shown, links, target, section, folder):
    """What is wrong with the links over the words shown, which mention
    target (and its section): None when they lead there."""
    covering = []
    for w in shown:
        hit = [t for (x0, y0, x1, y1), t in links.get(w.page, [])
               if x0 - 1 <= (w.x_min + w.x_max) / 2 <= x1 + 1 and y0 - 1 <= w.y_min + 2 <= y1 + 1]
        covering.append(hit[0] if hit else None)
    if any(t is None for t in covering):
        return f"of {target} is no link"
    if any(not isinstance(t, tuple) or t[1] != target for t in covering):
        return f"leads elsewhere than {target}"
    if section:
        dest = covering[0][2]
        name = dest if isinstance(dest, str) and dest.startswith("/") else None
        other = os.path.join(folder, target)
        page = named_page(other, name) if name and os.path.exists(other) else None
        if page is None:
            return f'does not lead to the section "{section}" of {target}'
        shown_text = " ".join(run("pdftotext", "-f", str(page), "-l", str(page), other, "-").split())
        if section not in shown_text:
            return f'leads to page {page} of {target}, which does not hold the section "{section}"'
    return None


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: check_help_pdf.py <document.pdf> <document.md>")
    pdf, source = sys.argv[1], sys.argv[2]
    outside, headings = read_source(source)
    pages = read_pages(pdf)
    faults = []
    check_stray_markers(outside, pages, faults)
    check_heading_ends(headings, pages, faults)
    check_captions(read_blocks(source), pages, pages_with_pictures(pdf), faults)
    check_margins(pages, faults)
    items = read_items(source)
    check_short_pages(items, pages, pages_with_pictures(pdf), faults)
    check_lead_ins(items, pages, faults)
    check_table_rows(items, pages, faults)
    check_pictures(pdf, faults)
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
