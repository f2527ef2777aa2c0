#!/usr/bin/env python3
"""Checks a built help PDF against its Markdown source for the faults a reader
meets on the page:

- a line of a paragraph that begins with "- ", "1. ", "> " or "# " in the
  source must stay in its paragraph: not turned into a list item (a bullet
  that swallows the marker, or a number set off from the text) or a quotation;
- no heading is the last line of its page;
- the caption over an example block ("It prints:", "Program x.bas:") is on
  the page of the block's first printed line, and no page is empty;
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


def caption_of(info):
    """The caption the PDF shows over a fenced block with this info string."""
    kind, _, arg = info.partition(" ")
    name = arg.strip().split(" ")[0].split("/")[-1]
    if kind in ("basic", "graph") and name:
        return f"Program {name}:"
    if kind == "text" and name:
        return f"File {name}:"
    return {"input": "You type:", "output": "It prints:",
            "console": "In a terminal (a line that starts with $ is a command you type; "
                       "the other lines are what it prints):"}.get(kind)


def read_captions(path):
    """The captions of the source's fenced blocks that print something, in
    order."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    captions, info, body = [], None, []
    for line in lines:
        if not line.startswith("```"):
            if info is not None:
                body.append(line)
            continue
        if info is None:
            info, body = line[3:].strip(), []
            continue
        caption = caption_of(info)
        if caption and any(b.strip() for b in body):
            captions.append(caption)
        info = None
    return captions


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


def check_captions(captions, pages, pictured, faults):
    # The number at a page's foot is no block's line.
    words = [w for number, (_, _, lines) in enumerate(pages, start=1) for line in lines
             if line_text(line) != str(number) or line is not max(lines, key=lambda l: l[0].y_min)
             for w in line]
    texts = [w.text for w in words]
    at = 0
    for caption in captions:
        parts = caption.split()
        found = next((i for i in range(at, len(texts) - len(parts) + 1) if texts[i:i + len(parts)] == parts), None)
        if found is None:
            faults.append(f'the caption "{caption[:40]}" is missing')
            continue
        at = found + len(parts)
        last = words[at - 1]
        if at < len(words) and words[at].page != last.page:
            faults.append(f'page {last.page}: the caption "{caption[:40]}" is not on the page of its block\'s '
                          f'first line ("{words[at].text}", page {words[at].page})')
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
    this document (None for any other destination)."""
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
            if dest is None and isinstance(a.get("/A"), dict) and a["/A"].get("/S") == "/GoTo":
                dest = a["/A"].get("/D")
            target = numbers.get(dest[0]) if isinstance(dest, list) and dest else None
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


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: check_help_pdf.py <document.pdf> <document.md>")
    pdf, source = sys.argv[1], sys.argv[2]
    outside, headings = read_source(source)
    pages = read_pages(pdf)
    faults = []
    check_stray_markers(outside, pages, faults)
    check_heading_ends(headings, pages, faults)
    check_captions(read_captions(source), pages, pages_with_pictures(pdf), faults)
    check_margins(pages, faults)
    check_pictures(pdf, faults)
    check_outline(pdf, headings, faults)
    links = read_links(pdf, len(pages))
    check_contents(headings, pages, links, faults)
    check_index(outside, pages, links, faults)
    for fault in faults:
        print(f"FAILED: {pdf}: {fault}")
    print(f"{pdf}: {len(pages)} pages checked, {len(faults)} faults")
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
