#!/usr/bin/env bash
# The check of the built help PDFs must see each kind of fault. Each fixture
# is a small Markdown document with the PDF an earlier help_pdf built from
# it; the check must fail on that PDF with the messages listed for it, and
# pass the PDF today's help_pdf builds from the same source.
#
#   pdf_faults      built when Qt's Markdown reader and page layout were used
#                   as they come (its picture's text size recorded afterwards,
#                   with qpdf, as drawn): a paragraph line read as a numbered
#                   list and one read as a bullet, a heading at a page foot, a
#                   code line past the margin, a picture with text under 7
#                   points, no outline, no contents and an index without pages.
#   caption_faults  built when an output's empty first line stood for the
#                   block: its caption "It prints:" alone on a page.
#   link_faults     built before the PDFs had links: contents rows and index
#                   entries that show their pages but do not lead there.
#   picture_faults  built when a picture was drawn on a device of the
#                   picture's size (the ranges recorded as drawn): a graph
#                   with scales fixed per inch shows a corner of what the
#                   window shows, and a fitted one a wider range.
#
#   pdf_check_catches_faults.sh <help_pdf>
set -u
here=$(cd "$(dirname "$0")" && pwd)
renderer=$1
failures=0; checked=0
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

expect_faults() {  # fixture expected-message...
  local fixture=$1 out status; shift
  out=$(python3 "$here/check_help_pdf.py" "$here/$fixture.pdf" "$here/$fixture.md")
  status=$?
  checked=$((checked + 1))
  if [ "$status" -ne 1 ]; then echo "FAILED: the check passed $fixture.pdf (status $status)"; failures=$((failures + 1)); fi
  for expected in "$@"; do
    checked=$((checked + 1))
    if ! grep -qF -- "$expected" <<< "$out"; then
      echo "FAILED: the check did not report on $fixture.pdf: $expected"; failures=$((failures + 1))
    fi
  done
  checked=$((checked + 1))
  if ! (cd "$work" && QT_QPA_PLATFORM=offscreen TZ=UTC "$renderer" pdf "$here/$fixture.md" "$work/$fixture.pdf") > "$work/log" 2>&1; then
    echo "FAILED: help_pdf could not build $fixture.md"; cat "$work/log"; failures=$((failures + 1))
  elif ! python3 "$here/check_help_pdf.py" "$work/$fixture.pdf" "$here/$fixture.md"; then
    echo "FAILED: help_pdf left faults in $fixture.md's PDF"; failures=$((failures + 1))
  fi
}

expect_faults pdf_faults 'paragraph line "1. A loop' 'paragraph line "- number out of range' \
  'ends with the heading "Last words"' 'runs past the right margin' 'shows text of 5.8 points' 'has no outline' \
  'no list of contents' 'the index gives no page for FOR'
expect_faults caption_faults 'page 2: the caption "It prints:" is not on the page of its block'"'"'s first line'
expect_faults picture_faults 'the picture on page 1 shows x from 2 to 6.093, the window from 2 to 11.97' \
  'the picture on page 1 shows y from -1 to 0.53, the window from -1 to 2.734'
expect_faults link_faults 'the contents row "GOTO" is no link to page 2' 'the index entry ABS is no link to page 3'

echo "$((checked - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
