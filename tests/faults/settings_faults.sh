#!/usr/bin/env bash
# Console mode with a settings file that is not one, or that cannot be
# written: start-up never blocks, says why on standard error, and runs on.
#   settings_faults.sh <tovarelle>
set -u
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config TZ=UTC
settings=$XDG_CONFIG_HOME/tovarelle/settings
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs console mode with one PRINT; stdout in out.txt, stderr in err.txt.
run() {
  printf 'print 6 * 7\n\n\n' | timeout 20 "$exe" /c >out.txt 2>err.txt
  status=$?
}
fresh() { rm -rf "$HOME"; mkdir -p "$(dirname "$settings")"; }

for kind in fifo zero huge; do
  fresh
  case $kind in
    fifo) mkfifo "$settings" ;;
    zero) ln -s /dev/zero "$settings" ;;
    huge) truncate -s 1G "$settings" ;;
  esac
  run
  [ "$status" -ne 124 ] || { fail "$kind: start-up hung"; continue; }
  [ "$status" -eq 0 ] || fail "$kind: exit status $status"
  grep -q '^ *42' out.txt || fail "$kind: the program did not run: $(cat out.txt)"
  grep -q "The settings file was not read ($settings: .*); the defaults are used" err.txt ||
    fail "$kind: no reason on standard error: $(cat err.txt)"
done

# A save that fails half-way (a full disk; here a file size limit): said on
# standard error, the old file left whole.
fresh
printf '# kept\nNumVariables=n:5\n' > "$settings"
# (Output and errors go through pipes, which the limit does not touch.)
{ printf 'print 6 * 7\n\n\n' | ( trap '' XFSZ; ulimit -f 0; exec timeout 20 "$exe" /c ) 2>&1 >&3 | cat >err.txt; } 3>&1 |
  cat >out.txt
grep -q '^ *42' out.txt || fail "full: the program did not run: $(cat out.txt)"
grep -q "The settings could not be saved ($settings: File too large)" err.txt ||
  fail "full: no reason on standard error: $(cat err.txt)"
[ "$(cat "$settings")" = "$(printf '# kept\nNumVariables=n:5')" ] || fail "full: the old file changed"
[ -z "$(find "$(dirname "$settings")" -name 'settings.*')" ] || fail "full: a temporary file was left"

# The same start with room: the comment stays, the bad value is mended in its line.
run
[ -s err.txt ] && fail "room: unexpected standard error: $(cat err.txt)"
[ "$(head -2 "$settings")" = "$(printf '# kept\nNumVariables=n:200')" ] || fail "room: $(head -3 "$settings")"

# Hand-edited settings files: the number of files each gives must be in
# force (with 2, file 3 cannot be opened) at this start and the next, and the
# file is written back without a byte-order mark, each setting named once.
files_in_force() {
  printf 'open "output", 2, "f2.txt"\nopen "output", 3, "f3.txt"\n\n\n' |
    timeout 20 "$exe" /c >out.txt 2>err.txt
  status=$?
  if grep -q '^ERROR' out.txt; then in_force=2; else in_force=5; fi
}
long_value=$(head -c 10000 /dev/zero | tr '\0' x)
bom=$'\xEF\xBB\xBF'
# name | the file (printf format) | files in force | a line the rewrite keeps as it stands
while IFS='|' read -r name content files kept; do
  [ -n "$name" ] || continue
  fresh
  printf "$content" > "$settings"
  [ "$name" = "bom, nothing else to write" ] && { files_in_force; printf '%s' "$bom" | cat - "$settings" > s.tmp && mv s.tmp "$settings"; }
  files_in_force
  first=$in_force
  [ "$status" -eq 0 ] || fail "$name: exit status $status"
  [ -s err.txt ] && fail "$name: unexpected standard error: $(cat err.txt)"
  cp "$settings" after_first
  files_in_force
  second=$in_force
  [ "$first $second" = "$files $files" ] || fail "$name: files in force $first, then $second (not $files)"
  [ "$(head -c 3 "$settings")" = "$bom" ] && fail "$name: the byte-order mark was written back"
  cmp -s after_first "$settings" || fail "$name: the second start changed the file again"
  for setting in NumberOfFiles ScreenSize NumVariables; do
    [ "$(grep -aci "^$setting=" "$settings")" -eq 1 ] || [ "$name" = duplicates ] ||
      fail "$name: $setting is not named once: $(grep -ai "^$setting=" "$settings" | cut -c1-40)"
  done
  [ -z "$kept" ] || grep -aqxF "$(printf "$kept")" "$settings" || fail "$name: the line $kept was not kept"
  [ "$name" != "nul byte" ] || grep -aqP '^Note=s:a\x00b$' "$settings" || fail "$name: the line with the NUL was not kept"
done <<TABLE
bom|${bom}NumberOfFiles=n:2\n|2|NumberOfFiles=n:2
bom and comment|${bom}# mine\nNumberOfFiles=n:2\n|2|# mine
bom and crlf|${bom}NumberOfFiles=n:2\r\nNumVariables=n:300\r\n|2|NumVariables=n:300\r
bom alone|${bom}|5|
bom, nothing else to write|NumberOfFiles=n:2\n|2|NumberOfFiles=n:2
comment first|# mine\nNumberOfFiles=n:2\n|2|# mine
crlf throughout|# mine\r\nNumVariables=n:300\r\nNumberOfFiles=n:2\r\n|2|NumberOfFiles=n:2\r
duplicates|NumberOfFiles=n:7\nNumberOfFiles=n:2\n|2|NumberOfFiles=n:2
mixed case|numberOFfiles=n:2\nSCREENSIZE=n:1\n|2|numberOFfiles=n:2
long value|Note=s:${long_value}\nNumberOfFiles=n:2\n|2|Note=s:${long_value}
nul byte|Note=s:a\0b\nNumberOfFiles=n:2\n|2|
no final line end|# mine\nNumberOfFiles=n:2|2|NumberOfFiles=n:2
TABLE

[ "$failures" -eq 0 ] || exit 1
echo "all settings faults handled"
