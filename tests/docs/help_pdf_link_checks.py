"""The checks of a help PDF's ways to its places: its outline, its list of
contents and its index, and the mentions of other help documents and of
sections that must be links (see check_help_pdf.py)."""
import json
import os
import re
import subprocess

from help_pdf_read import run, plain, read_source, line_text, text_words, leads_to, flatten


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
