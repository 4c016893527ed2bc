#!/usr/bin/env python3
"""Check an interface language file (data/data/lng_*.dat).

    check-language-file.py FILE [OTHER] [--menu-table PATH] [--any-encoding]
    check-language-file.py --all FOLDER

FILE is checked on its own:
  - it holds at least 951 lines (lines 0 to 950);
  - every line ends with CR LF (a missing end on the last line counts as well);
  - its encoding: plain UTF-8 passes; UTF-8 or UTF-16 with a byte-order mark and 8-bit code pages are
    reported and fail unless --any-encoding is given (the program reads all of them);
  - every language line the menu and tool-bar tables of src/app/MenuTable.cpp name exists and is not empty;
  - for the English file (lng_eng.dat) the line plus its suffix gives the table's built-in caption.

With OTHER the two files' numbering is compared as well: the same number of lines, and every line that is
empty in one file but not in the other is listed. When one of the two is the English file, the other is
checked as its translation:
  - placeholders (%1, %2, ...) are kept;
  - a blank at the start or end of an English line (the program joins text right after it) is kept;
  - the names of a new file and a new project (lines 90, 114) stay valid file names, the placeholder that
    goes into generated code (line 169) stays one word of ASCII letters, digits and underscores;
  - a line that is the same as the English one must be listed in tools/language-same-as-english.txt.

--all FOLDER checks lng_eng.dat of FOLDER and every other lng_*.dat there against it.

Exit status 0 when every check passes, 1 otherwise, 2 for a usage error.
"""

import argparse
import codecs
import os
import re
import sys

MIN_LINES = 951

MENU_ITEM = re.compile(r'\{"([^"]+)",\s*"[^"]*",\s*(Menu|Act|Check|Sep),\s*(-?\d+),\s*"([^"]*)",\s*"([^"]*)"')
TOOL_BUTTON = re.compile(r'\{"([^"]+)",\s*"[^"]*",\s*"[^"]*",\s*(-?\d+),\s*"([^"]*)",\s*-?\d+\}')


class LanguageFile:
    """The lines of one file, its encoding and the problems found while reading it."""

    def __init__(self, path):
        self.path = path
        self.problems = []
        with open(path, "rb") as f:
            raw = f.read()
        self.encoding, text = self._decode(raw)
        self.lines, self.bad_ends = self._split(text)

    def _decode(self, raw):
        if raw.startswith(codecs.BOM_UTF8):
            return "UTF-8 with byte-order mark", raw[3:].decode("utf-8", errors="replace")
        if raw.startswith(codecs.BOM_UTF16_LE):
            return "UTF-16 LE with byte-order mark", raw[2:].decode("utf-16-le", errors="replace")
        if raw.startswith(codecs.BOM_UTF16_BE):
            return "UTF-16 BE with byte-order mark", raw[2:].decode("utf-16-be", errors="replace")
        try:
            return "UTF-8", raw.decode("utf-8")
        except UnicodeDecodeError as e:
            line = raw[: e.start].count(b"\n")
            where = "first invalid byte 0x%02X on line %d" % (raw[e.start], line)
            # Line breaks and emptiness read the same in every 8-bit code page.
            return "not UTF-8, an 8-bit code page (%s)" % where, raw.decode("latin-1")

    @staticmethod
    def _split(text):
        """Lines split at CR LF, LF or CR; returns them and the numbers of lines not ended by CR LF."""
        lines, bad = [], []
        pos = 0
        for m in re.finditer(r"\r\n|\n|\r", text):
            if m.group() != "\r\n":
                bad.append(len(lines))
            lines.append(text[pos : m.start()])
            pos = m.end()
        if pos < len(text):
            bad.append(len(lines))
            lines.append(text[pos:])
        return lines, bad

    def text(self, n):
        return self.lines[n] if 0 <= n < len(self.lines) else None


def read_menu_table(path):
    """(id, line, suffix, built-in caption) of every table entry that names a language line."""
    with open(path, encoding="utf-8") as f:
        src = f.read()
    entries = []
    for m in MENU_ITEM.finditer(src):
        if m.group(2) != "Sep" and int(m.group(3)) >= 0:
            entries.append((m.group(1), int(m.group(3)), m.group(4), m.group(5)))
    for m in TOOL_BUTTON.finditer(src):
        if int(m.group(2)) >= 0:
            entries.append((m.group(1), int(m.group(2)), "", m.group(3)))
    return entries


def ranges(numbers):
    numbers = sorted(numbers)
    out, start = [], None
    for i, n in enumerate(numbers):
        if start is None:
            start = n
        if i + 1 == len(numbers) or numbers[i + 1] != n + 1:
            out.append(str(start) if start == n else "%d-%d" % (start, n))
            start = None
    return ", ".join(out)


def check_file(lf, table, any_encoding):
    problems = []
    print("%s: %d lines, %s" % (lf.path, len(lf.lines), lf.encoding))
    if len(lf.lines) < MIN_LINES:
        problems.append("only %d lines; at least %d are needed (lines 0 to %d)" % (len(lf.lines), MIN_LINES, MIN_LINES - 1))
    if lf.bad_ends:
        problems.append("lines not ended by CR LF: %s" % ranges(lf.bad_ends))
    if lf.encoding != "UTF-8" and not any_encoding:
        problems.append("encoding is %s, expected UTF-8 without byte-order mark" % lf.encoding)
    english = os.path.basename(lf.path).lower() == "lng_eng.dat"
    for ident, line, suffix, caption in table:
        t = lf.text(line)
        if t is None:
            problems.append("%s: line %d is missing" % (ident, line))
        elif t == "":
            problems.append("%s: line %d is empty" % (ident, line))
        elif english and t + suffix != caption:
            problems.append('%s: line %d gives "%s", the built-in caption is "%s"' % (ident, line, t + suffix, caption))
    return problems


def compare(a, b):
    problems = []
    if len(a.lines) != len(b.lines):
        problems.append("%s has %d lines, %s has %d" % (a.path, len(a.lines), b.path, len(b.lines)))
    only_a = [n for n in range(min(len(a.lines), len(b.lines))) if a.lines[n] == "" and b.lines[n] != ""]
    only_b = [n for n in range(min(len(a.lines), len(b.lines))) if b.lines[n] == "" and a.lines[n] != ""]
    if only_a:
        problems.append("empty only in %s: %s" % (a.path, ranges(only_a)))
    if only_b:
        problems.append("empty only in %s: %s" % (b.path, ranges(only_b)))
    return problems


PLACEHOLDER = re.compile(r"%\d")
FILE_NAME_LINES = (90, 114)
CODE_TOKEN_LINES = (169,)


def read_same_list(path):
    """{language: set of line numbers} of the lines that may keep the English text ("all" for every language)."""
    same = {}
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            lang, _, numbers = line.partition(":")
            bucket = same.setdefault(lang.strip(), set())
            for part in numbers.split():
                lo, _, hi = part.partition("-")
                bucket.update(range(int(lo), int(hi or lo) + 1))
    return same


def language_code(path):
    name = os.path.basename(path).lower()
    return name[4:-4] if name.startswith("lng_") and name.endswith(".dat") else name


def compare_translation(english, other, same):
    problems = []
    allowed = same.get("all", set()) | same.get(language_code(other.path), set())
    untranslated = []
    for n in range(min(len(english.lines), len(other.lines))):
        e, t = english.lines[n], other.lines[n]
        if not e or not t:
            continue
        if sorted(PLACEHOLDER.findall(e)) != sorted(PLACEHOLDER.findall(t)):
            problems.append('line %d: placeholders %s of the English line, %s here' %
                            (n, PLACEHOLDER.findall(e), PLACEHOLDER.findall(t)))
        if e[0] == " " and t[0] != " " or e[-1] == " " and t[-1] != " ":
            problems.append('line %d: the English line "%s" has a blank at its edge that "%s" lost' % (n, e, t))
        if n in FILE_NAME_LINES and re.search(r'[\\/:*?"<>|\s.]', t):
            problems.append('line %d: "%s" must be a valid file name without blanks or dots' % (n, t))
        if n in CODE_TOKEN_LINES and not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", t):
            problems.append('line %d: "%s" goes into script code and must be one ASCII word' % (n, t))
        if e == t and n not in allowed:
            untranslated.append(n)
    if untranslated:
        problems.append("lines still in English and not listed in language-same-as-english.txt: %s" %
                        ranges(untranslated))
    return problems


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser(description="Check an interface language file and compare two files' numbering.")
    p.add_argument("file", help="a language file, or with --all the folder of the language files")
    p.add_argument("other", nargs="?", help="a second language file whose numbering is compared")
    p.add_argument("--all", action="store_true", help="check every lng_*.dat of the folder FILE against English")
    p.add_argument("--same-list", default=os.path.join(here, "language-same-as-english.txt"))
    p.add_argument("--menu-table", default=os.path.join(here, "..", "src", "app", "MenuTable.cpp"))
    p.add_argument("--any-encoding", action="store_true", help="accept every encoding the program reads")
    args = p.parse_args(argv)

    try:
        table = read_menu_table(args.menu_table)
        same = read_same_list(args.same_list)
        if args.all:
            names = sorted(n for n in os.listdir(args.file) if n.lower().startswith("lng_") and n.endswith(".dat"))
            english = os.path.join(args.file, "lng_eng.dat")
            pairs = [(english, os.path.join(args.file, n)) for n in names if n.lower() != "lng_eng.dat"]
            if not pairs:
                print("error: no translations beside %s" % english, file=sys.stderr)
                return 2
        else:
            pairs = [(args.file, args.other)]
    except (OSError, ValueError) as e:
        print("error: %s" % e, file=sys.stderr)
        return 2

    problems = []
    checked = set()
    for first, second in pairs:
        try:
            files = [LanguageFile(first)] + ([LanguageFile(second)] if second else [])
        except OSError as e:
            print("error: %s" % e, file=sys.stderr)
            return 2
        for lf in files:
            if lf.path not in checked:
                checked.add(lf.path)
                problems += check_file(lf, table, args.any_encoding)
        if len(files) == 2:
            problems += compare(*files)
            codes = [language_code(f.path) for f in files]
            if "eng" in codes and codes[0] != codes[1]:
                english, other = (files[0], files[1]) if codes[0] == "eng" else (files[1], files[0])
                problems += ["%s: %s" % (other.path, p) for p in compare_translation(english, other, same)]
    print("%d table entries name a language line" % len(table))
    for text in problems:
        print("FAIL " + text)
    print("ok" if not problems else "%s problem(s)" % len(problems))
    return 0 if not problems else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
