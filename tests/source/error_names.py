#!/usr/bin/env python3
"""Checks that the graph and long-number code name every error it reports.

    error_names.py <source root>

In graph/ and rizozira/ an error code is written by its name: err_... of
interpreter/errors.h in graph/, long_errors::err_... of rizozira/long_errors.h
in rizozira/. Fails, naming file and line, where the code (comments and
string literals left out) has
  - a call of a function whose name contains "error" with a number as its
    code (report_error(263), long_host_report_error(159), scan_error(148, r),
    report_error_at(col, 263)), or
  - a negative number of two or more digits returned or compared
    (return -252;  r == -263).
"""
import pathlib
import re
import sys

FOLDERS = ("graph", "rizozira")
SUFFIXES = (".cpp", ".h")

RULES = (
    ("error code by number", re.compile(r"\b(?!report_error_at\b)\w*error\w*\s*\(\s*-?\s*\d")),
    ("error code by number", re.compile(r"\breport_error_at\s*\([^,()]*,\s*-?\s*\d")),
    ("negative code by number", re.compile(r"\breturn\s+-\s*\d{2,}\b")),
    ("negative code by number", re.compile(r"(?<![<>=!])(?:==|!=)\s*-\s*\d{2,}\b")),
)

# Comments and string or character literals; each is blanked out, newlines kept.
NOT_CODE = re.compile(r"""//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|(?<![0-9A-Za-z_])'(?:\\.|[^'\\\n])*'""", re.S)


def code_only(text):
    return NOT_CODE.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def findings(text):
    """(line number, rule, line) for each offending line of one file's text."""
    found = []
    lines = text.split("\n")
    for number, line in enumerate(code_only(text).split("\n"), 1):
        for rule, pattern in RULES:
            if pattern.search(line):
                found.append((number, rule, lines[number - 1].strip()))
                break
    return found


# The rules themselves, so that a pattern that stops matching fails here
# instead of letting every number through.
CAUGHT = (
    "  if (!plot) return report_error(257);",
    "    report_error_no_echo(262);",
    "  if (c) return report_error_here(251);",
    "  return report_error_at(item.column, 70);",
    "  return long_host_report_error(159);",
    "  if (d == 0) return scan_error(150, report);",
    "  if (graph_expect_equals() < 0) return -251;",
    "  if (r == -263) return 0;",
    "  if (r != - 263) return 0;",
)
PASSED = (
    "  if (!plot) return report_error(err_graph_not_active_use_graph);",
    "  return long_host_report_error(long_errors::err_rizozira_memory_allocation_failed);",
    "  if (r < 0) return report_error(invalid_code);",
    "  if (graph_expect_equals() < 0) return -err_missing_sign;",
    "  return -1;",
    "  if (i == -2 || i == -3) return 0;",
    "  while (E <= -100) {",
    "  if (exponent >= -10 && exponent <= 10) {",
    "  return report_error(err_x);  // was report_error(263)",
    '  print_text("report_error(263)");',
    "  /* return -263; */",
)


def rules_hold():
    ok = True
    for line in CAUGHT:
        if not findings(line):
            print(f"FAILED: the check lets through: {line.strip()}")
            ok = False
    for line in PASSED:
        if findings(line):
            print(f"FAILED: the check refuses: {line.strip()}")
            ok = False
    return ok


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip())
        return 2
    root = pathlib.Path(sys.argv[1])
    if not rules_hold():
        return 1
    failures = 0
    files = 0
    for folder in FOLDERS:
        paths = sorted(p for p in (root / folder).rglob("*") if p.suffix in SUFFIXES and p.is_file())
        if not paths:
            print(f"FAILED: no sources found in {root / folder}")
            failures += 1
        for path in paths:
            files += 1
            for number, rule, line in findings(path.read_text(encoding="utf-8", errors="replace")):
                print(f"{path.relative_to(root)}:{number}: {rule}: {line}")
                failures += 1
    if failures:
        print(f"FAILED: {failures} place(s) above give an error by number; write its name "
              "(interpreter/errors.h in graph/, rizozira/long_errors.h in rizozira/)")
        return 1
    print(f"OK: {files} files in {', '.join(FOLDERS)} give their errors by name")
    return 0


if __name__ == "__main__":
    sys.exit(main())
