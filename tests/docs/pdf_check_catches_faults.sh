#!/usr/bin/env bash
# The check of the built help PDFs must see each kind of fault. pdf_faults.pdf
# is pdf_faults.md as help_pdf built it when Qt's Markdown reader and page
# layout were used as they come (its picture's text size recorded afterwards,
# with qpdf, as drawn): it has a paragraph line read as a numbered list and
# one read as a bullet, a heading at a page foot, a code line past the
# margin, a picture with text under 7 points, no outline, no contents and an
# index without pages. The same source built by today's help_pdf must pass.
#   pdf_check_catches_faults.sh <help_pdf>
set -u
here=$(cd "$(dirname "$0")" && pwd)
renderer=$1
failures=0; checked=0
out=$(python3 "$here/check_help_pdf.py" "$here/pdf_faults.pdf" "$here/pdf_faults.md")
status=$?
checked=$((checked + 1))
if [ "$status" -ne 1 ]; then echo "FAILED: the check passed pdf_faults.pdf (status $status)"; failures=$((failures + 1)); fi
for expected in 'paragraph line "1. A loop' 'paragraph line "- number out of range' 'ends with the heading "Last words"' \
                'runs past the right margin' 'shows text of 5.8 points' 'has no outline' 'no list of contents' \
                'the index gives no page for FOR'; do
  checked=$((checked + 1))
  if ! grep -qF -- "$expected" <<< "$out"; then
    echo "FAILED: the check did not report: $expected"; failures=$((failures + 1))
  fi
done

work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
checked=$((checked + 1))
if ! (cd "$work" && QT_QPA_PLATFORM=offscreen TZ=UTC "$renderer" pdf "$here/pdf_faults.md" "$work/built.pdf") > "$work/log" 2>&1; then
  echo "FAILED: help_pdf could not build pdf_faults.md"; cat "$work/log"; failures=$((failures + 1))
elif ! python3 "$here/check_help_pdf.py" "$work/built.pdf" "$here/pdf_faults.md"; then
  echo "FAILED: help_pdf left faults in pdf_faults.md's PDF"; failures=$((failures + 1))
fi
echo "$((checked - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
