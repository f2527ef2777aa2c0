#!/usr/bin/env bash
# Runs every row of the "Errors of files" table of the files document: the
# last code span of a row's cause is a program line, run after the lines
# that set up what the cause's words name (a file open, a FIELD), and the
# first message it gives must be the row's message.
#   file_errors_table.sh <tovarelle> <10_files.md>
set -u
exe=$(realpath "$1"); document=$2
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home"
: > "$work/empty.txt"

# What each cause's words ask for before its line runs, by the row's message.
setup_for() {
  case "$1" in
    "File number is in use."|"File was opened with a different mode."|"File not open for input.")
      echo 'open "output", 1, "out.txt"' ;;
    "End of File on input.")
      echo 'open "input", 1, "empty.txt"' ;;
    "Invalid record number.")
      echo 'open "random", 1, "records.dat", 10' ;;
    "Attempt to read/write beyond RANDOM record length.")
      echo 'open "random", 1, "records.dat", 10' ;;
    "Field definition file number is not open.")
      printf '%s\n' 'open "random", 1, "records.dat", 10' 'field #1, 5 as a$' 'close 1' ;;
  esac
}

# The table's rows: "message<TAB>cause", from the heading to the first line
# that is no row.
rows=$(awk '
  /^## Errors of files/ { inside = 1; next }
  inside && /^\|/ { print; next }
  inside && /^```/ { exit }
' "$document" | tail -n +3 |
  sed -E 's/^\| *"?([^|]*[^"| ])"? *\| *(.*[^ |]) *\|$/\1\t\2/')

failures=0; checked=0
while IFS=$'\t' read -r message cause; do
  [ -z "$message" ] && continue
  checked=$((checked + 1))
  line=$(grep -o '`[^`]*`' <<< "$cause" | tail -n 1 | sed 's/^`//; s/`$//')
  if [ -z "$line" ]; then
    echo "FAILED: the row \"$message\" gives no program line as its cause: $cause"
    failures=$((failures + 1)); continue
  fi
  { setup_for "$message"; printf '%s\n' "$line"; } > "$work/row.bas"
  (cd "$work" && printf 'run row.bas\n\n\n' | HOME="$work/home" timeout 60 "$exe" /c) > "$work/out" 2>&1
  first=$(grep -m 1 '^ERROR - ' "$work/out" | sed 's/^ERROR - //')
  if [ "$first" != "$message" ]; then
    echo "FAILED: $line gives \"${first:-no error}\", the table says \"$message\""
    sed 's/^/    /' "$work/out"
    failures=$((failures + 1))
  fi
done <<< "$rows"

if [ "$checked" -lt 10 ]; then echo "FAILED: the table was not found in $document ($checked rows)"; exit 1; fi
echo "$checked rows checked, $failures failed"
[ "$failures" -eq 0 ]
