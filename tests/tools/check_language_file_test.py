#!/usr/bin/env python3
"""The language file checker catches the faults a translation can bring in."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CHECKER = os.path.join(ROOT, "tools", "check-language-file.py")
DATA = os.path.join(ROOT, "data", "data")


def read_lines(path):
    with open(path, "rb") as f:
        return f.read().decode("utf-8").split("\r\n")


def write_lines(path, lines):
    with open(path, "wb") as f:
        f.write("\r\n".join(lines).encode("utf-8"))


class CheckLanguageFileTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        for name in ("lng_eng.dat", "lng_deu.dat"):
            shutil.copy(os.path.join(DATA, name), self.dir)
        self.german = os.path.join(self.dir, "lng_deu.dat")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def run_checker(self):
        return subprocess.run([sys.executable, CHECKER, "--all", self.dir], capture_output=True, text=True)

    def test_the_shipped_files_pass(self):
        r = subprocess.run([sys.executable, CHECKER, "--all", DATA], capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)

    def test_each_fault_is_reported(self):
        english = read_lines(os.path.join(self.dir, "lng_eng.dat"))
        cases = [
            # (line, new text, words the report names)
            (290, lambda t: t.rstrip(), "blank at its edge"),
            (941, lambda t: t.replace("%1", "Datei"), "placeholders"),
            (22, lambda t: english[22], "still in English"),
            (169, lambda t: "AUS FÜLLEN", "one ASCII word"),
            (90, lambda t: "Neue.Datei", "valid file name"),
            (14, lambda t: "", "empty only in"),
        ]
        original = read_lines(self.german)
        for line, change, words in cases:
            with self.subTest(line=line):
                lines = list(original)
                lines[line] = change(lines[line])
                write_lines(self.german, lines)
                r = self.run_checker()
                self.assertEqual(r.returncode, 1, r.stdout)
                self.assertIn(words, r.stdout)
                self.assertRegex(r.stdout, r"\b%d\b" % line)

    def test_a_lost_line_and_a_lone_line_feed_are_reported(self):
        lines = read_lines(self.german)
        write_lines(self.german, lines[:500] + lines[501:])
        self.assertIn("%d lines" % (len(lines) - 1), self.run_checker().stdout)
        self.assertEqual(self.run_checker().returncode, 1)
        with open(self.german, "wb") as f:
            f.write("\r\n".join(lines).replace("\r\n", "\n", 3).encode("utf-8"))
        self.assertIn("not ended by CR LF", self.run_checker().stdout)


if __name__ == "__main__":
    unittest.main()
