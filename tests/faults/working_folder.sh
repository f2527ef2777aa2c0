#!/usr/bin/env bash
# CHDIR typed at the console: relative names, ".", ".." and trailing
# separators give the full path; a folder that may not be entered is refused
# with its path, and the current folder stays the old one.
#   working_folder.sh <tovarelle>
set -u
exe=$1
work=$(mktemp -d)
trap 'chmod 700 "$work/locked" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" || exit 2
work=$(pwd -P)
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config TZ=UTC
mkdir -p "$XDG_CONFIG_HOME" d1/d2 locked
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Types the lines at the console, then ends it; the output in out.txt.
console() {
  { printf '%s\n' "$@"; printf '\n\n'; } | timeout 20 "${run[@]}" "$exe" /c >out.txt 2>&1
}
run=()

# typed folder | where it leads (from the start folder, or after "d1/d2")
while IFS='|' read -r typed expected; do
  [ -n "$typed" ] || continue
  case $typed in
    ../*|..) console 'chdir "d1/d2"' "chdir \"$typed\"" 'print workingdir$' ;;
    *) console "chdir \"$typed\"" 'print workingdir$' ;;
  esac
  tail_lines=$(grep -E '^(Current directory is: |/)' out.txt | tail -2)
  [ "$tail_lines" = "$(printf 'Current directory is: %s\n%s' "$work$expected" "$work$expected")" ] ||
    fail "chdir \"$typed\": $(cat out.txt)"
  grep -q ERROR out.txt && fail "chdir \"$typed\": an error: $(cat out.txt)"
done <<'TABLE'
d1/|/d1
d1|/d1
d1//|/d1
./d1/.|/d1
.|
d1/../d1/d2/|/d1/d2
..|/d1
../..|
TABLE

# The locked folder: root enters any folder, so it runs without the
# capabilities that let it.
if [ "$(id -u)" -eq 0 ]; then
  run=(setpriv --bounding-set=-dac_override,-dac_read_search)
  "${run[@]}" true 2>/dev/null || run=(skip)
fi
if [ "${run[0]:-}" = skip ]; then
  echo "skipped: the locked folder needs a user who may not enter it (setpriv could not drop the capabilities)"
else
  chmod 000 locked
  console 'chdir "d1"' 'chdir "../locked/"' 'print workingdir$' 'debug dir'
  chmod 700 locked
  grep -qxF "ERROR - Directory $work/locked cannot be used (Permission denied)." out.txt ||
    fail "locked: no refusal naming the folder: $(cat out.txt)"
  [ "$(grep -c "^Current directory is: $work/d1\$" out.txt)" -eq 2 ] || fail "locked: the folder changed: $(cat out.txt)"
  grep -qx "$work/d1" out.txt || fail "locked: workingdir\$ is not the old folder: $(cat out.txt)"
  grep -qx "CWD *= $work/d1" out.txt || fail "locked: DEBUG DIR shows another folder: $(cat out.txt)"
fi

[ "$failures" -eq 0 ] || exit 1
echo "working folder checks passed"
