"""What the help PDF checks read: the Markdown source (its paragraphs
outside code, headings and example blocks), the words of the PDF's pages
with where they stand, and the PDF's links."""
import json
import re
import subprocess
import xml.etree.ElementTree as ET

MM = 72 / 25.4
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


def text_words(pages):
    """The words of the pages in reading order, without the page numbers."""
    return [w for number, (_, _, lines) in enumerate(pages, start=1) for line in lines
            if line_text(line) != str(number) or line is not max(lines, key=lambda l: l[0].y_min)
            for w in line]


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
