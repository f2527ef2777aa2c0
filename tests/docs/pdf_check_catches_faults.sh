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
#   marker_faults   built when only a caption's first line had to share its
#                   page: "It prints:" at a page foot over one line of a
#                   trace, the statement parted from its "*", and the output
#                   parted from its program though the two fit on one page.
#   parted_faults   the same: the last page holds only "It prints:" and two
#                   lines, parted from their program on the page before.
#   empty_output_faults  built when an empty output was shown as a block:
#                   "It prints:" over nothing.
#   lead_in_faults  built when a short lead-in went over with its example but
#                   a break set earlier before the example's caption stayed:
#                   the lead-in alone on a page, the example a page further.
#   colon_faults    built when only a lead-in of up to three lines before a
#                   program went along: a line ending in ":" at a page foot
#                   with the rest of its paragraph overleaf, and a long
#                   lead-in at a page foot with its console session overleaf.
#   whole_faults    the same: a table's first row cut by the page foot, and
#                   a console session that fits on a page cut.
#   last_page_faults  the same: the last page holds one sentence.
#   list_faults     built when only a lead-in and a list's first item were
#                   kept together: a list of four items parted by the page
#                   foot after its first item.
#   table_rows_faults  built when a table could go over between any two
#                   rows: the last two rows of a table alone on a page.
#   graph_program_faults  built when the room a program and its picture
#                   take was measured with the space a page foot leaves
#                   under the program: the picture a page after its
#                   program, though the two fit on one page.
#   mention_faults/ built when only quoted titles, HELP n and lists after
#                   "see" were links: a document that names another one
#                   (tovarelle_help_02.pdf beside it) unquoted, by one of its
#                   sections, and in a table of documents.
#   see_faults      built when only a list after "see" led to this document's
#                   sections: the cells of the index of error messages'
#                   "see" column that name them are no links.
#   section_faults/ the right document but not the section: a mention
#                   "Section (Title)" of a section the other document does
#                   not have, and a row of an index of messages that names a
#                   section which does not tell its message. The faults are
#                   in the source, so the check must fail on the PDF today's
#                   help_pdf builds from it.
#
#   pdf_check_catches_faults.sh <help_pdf>
set -u
here=$(cd "$(dirname "$0")" && pwd)
renderer=$1
failures=0; checked=0
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

# Builds each document of the folder fixture (but skipped) in the work
# folder, under the name a PDF beside the others has.
build_folder() {  # fixture [skipped-document]
  local fixture=$1 skipped=${2:-} document
  mkdir -p "$work/$fixture"
  for document in "$here/$fixture"/*.md; do
    [ "$document" = "$skipped" ] && continue
    (cd "$work" && QT_QPA_PLATFORM=offscreen TZ=UTC "$renderer" pdf "$document" \
      "$work/$fixture/tovarelle_help_$(basename "$document" | cut -c1-2).pdf") > "$work/log" 2>&1 ||
      { echo "FAILED: help_pdf could not build $document"; cat "$work/log"; failures=$((failures + 1)); }
  done
}

# The check must fail on pdf (status 1) with each expected message; what it
# said is left in reported.
reported=
expect_reported() {  # name pdf source expected-message...
  local name=$1 pdf=$2 source=$3 status expected; shift 3
  reported=$(python3 "$here/check_help_pdf.py" "$pdf" "$source")
  status=$?
  checked=$((checked + 1))
  if [ "$status" -ne 1 ]; then echo "FAILED: the check passed $name (status $status)"; failures=$((failures + 1)); fi
  for expected in "$@"; do
    checked=$((checked + 1))
    if ! grep -qF -- "$expected" <<< "$reported"; then
      echo "FAILED: the check did not report on $name: $expected"; failures=$((failures + 1))
    fi
  done
}

expect_faults() {  # fixture expected-message...
  local fixture=$1; shift
  local pdf="$here/$fixture.pdf" source="$here/$fixture.md" built="$work/$fixture.pdf"
  if [ -d "$here/$fixture" ]; then
    # A folder of documents: the first is checked, the others are what it
    # mentions, each built beside it.
    source=$(ls "$here/$fixture"/*.md | head -n 1)
    pdf="$here/$fixture/tovarelle_help_$(basename "$source" | cut -c1-2).pdf"
    built="$work/$fixture/$(basename "$pdf")"
    build_folder "$fixture" "$source"
  fi
  expect_reported "$fixture.pdf" "$pdf" "$source" "$@"
  checked=$((checked + 1))
  if ! (cd "$work" && QT_QPA_PLATFORM=offscreen TZ=UTC "$renderer" pdf "$source" "$built") > "$work/log" 2>&1; then
    echo "FAILED: help_pdf could not build $fixture.md"; cat "$work/log"; failures=$((failures + 1))
  elif ! python3 "$here/check_help_pdf.py" "$built" "$source"; then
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
expect_faults marker_faults 'page 1: the caption "It prints:" stands at the page foot with 1 line of its block' \
  'page 1: the output of trace.bas is cut inside the group "for i = 1 to 3"' \
  'page 2: the output of trace.bas is parted from its program on page 1'
expect_faults parted_faults 'page 2: the output of booklet.bas is parted from its program on page 1'
expect_faults empty_output_faults 'page 1: the caption "It prints:" stands over nothing'
expect_faults lead_in_faults 'page 2 holds only 2 lines ("The backslash starts an escape' \
  'page 2: the lead-in "... it and ends in a colon:" stands at the page foot, what it leads into on page 3'
expect_faults colon_faults 'page 1 ends with "d so on and so on and so on and so on when called:"' \
  'page 2: the lead-in "... are read together on one page:" stands at the page foot'
expect_faults whole_faults 'page 2: the console session "$ printf' 'page 1: the table row "graph [keywords]" is cut'
expect_faults last_page_faults 'page 2, the last, holds only 1 lines of one piece ("Its last paragraph'
expect_faults list_faults 'page 1: the list "the first item ..." of 4 items is parted by the page foot'
expect_faults table_rows_faults 'page 2 holds only 2 rows of the table "word what it does"'
expect_faults graph_program_faults 'page 2: the picture of wave.bas is parted from its program on page 1'
expect_faults mention_faults 'the mention "Other Document" of tovarelle_help_02.pdf is no link' \
  'the mention "Second part (Other Document)" of tovarelle_help_02.pdf is no link' \
  'the mention "2" of tovarelle_help_02.pdf is no link'

expect_faults see_faults '3 of the 3 cells of the "see" column that name "Files" are no link to page 1' \
  '1 of the 1 cells of the "see" column that name "Flow of control" are no link to page 1'

# A fault of the source itself: the check must fail on today's PDF of it.
expect_source_faults() {  # fixture-folder expected-message...
  local fixture=$1 source; shift
  source=$(ls "$here/$fixture"/*.md | head -n 1)
  build_folder "$fixture"
  expect_reported "$fixture" "$work/$fixture/tovarelle_help_$(basename "$source" | cut -c1-2).pdf" "$source" "$@"
  checked=$((checked + 1))
  if grep -qF -e 'First part (Other Document)" names a section' -e '"Told in the first part." names' <<< "$reported"; then
    echo "FAILED: the check reported on what $fixture's other document has"; failures=$((failures + 1))
  fi
}

expect_source_faults section_faults \
  'the mention "its Third part (Other Document)" names a section that tovarelle_help_02.pdf does not have' \
  'the index row "Told nowhere." names First part (Other Document), which does not tell it'

echo "$((checked - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
