#!/usr/bin/env python3
"""Writes data/data/npc_names.dat: the built-in list of NPC names that "Generate Name" draws from with "Auto".

The names are our own: made from syllables by a seeded generator, so every run writes the same file. The list
holds 5548 distinct names, sorted, from "Aache" to "Zythyx", each a valid part of a script identifier (letters
only). Names that are real given names, brands or characters of the games are left out by the block list below,
and so are names that contain rude words.

    python3 tools/make-npc-names.py [output]    (default: data/data/npc_names.dat beside this script's repository)
"""
import os
import random
import sys

COUNT = 5548
FIRST, LAST = "Aache", "Zythyx"

ONSETS = ["b", "br", "d", "dr", "f", "g", "gr", "h", "j", "k", "kr", "l", "m", "n", "p", "r", "s", "sk",
          "st", "t", "th", "tr", "v", "w", "z", "x", "ch", "gh", "kh", "vr", "dw", "sv"]
VOWELS = ["a", "e", "i", "o", "u", "y", "aa", "ei", "ou", "ae", "ia", "uo"]
CODAS = ["", "", "", "n", "r", "l", "k", "x", "s", "th", "rn", "rk", "nd", "st", "g", "m", "rg", "sk", "ch"]

# Real given names, brands and the games' own characters and gods that the syllables could happen to make.
BLOCKED = {
    "anna", "maria", "tom", "tim", "ben", "dan", "sam", "max", "alex", "lena", "nina", "mia", "lisa", "sara",
    "sarah", "lara", "tina", "gina", "dina", "dora", "nora", "vera", "ida", "ella", "emma", "hanna", "jana",
    "lina", "mira", "mona", "olga", "rosa", "tanja", "vanja", "boris", "igor", "ivan", "olaf", "sven", "erik",
    "karl", "kurt", "hans", "jens", "lars", "nils", "timo", "jonas", "lukas", "noah", "elias", "levi", "jan",
    "jon", "john", "mark", "paul", "peter", "otto", "hugo", "bruno", "oskar", "gustav", "arne", "bernd", "gerd",
    "dirk", "horst", "uwe", "udo", "rolf", "ralf", "wolf", "jakob", "milan", "tomas", "jiri", "petr", "pavel",
    "zdenek", "radek", "vaclav", "ludek", "marek", "dusan", "goran", "zoran", "dragan", "bojan", "darko", "mirko",
    "nokia", "sony", "audi", "lego", "fanta", "zara", "ikea", "tesla", "kodak", "xerox", "rolex", "nike", "puma",
    "bosch", "skoda", "lada", "dacia", "seat", "fiat", "opel", "kia", "mazda", "volvo", "saab", "scania", "man",
    "haribo", "milka", "nivea", "adidas", "yahoo", "google", "intel", "amd", "asus", "acer", "dell", "lenovo",
    "xardas", "diego", "milten", "gorn", "lester", "lares", "vatras", "pyrokar", "lee", "thorus", "raven",
    "bloodwyn", "saturas", "corristo", "innos", "beliar", "adanos", "gomez", "cronos", "riordian", "nefarius",
    "torlof", "greg", "cord", "scar", "wolf", "snaf", "jeremiah", "fletcher", "gilbert", "cutter", "drago",
    "torrez", "rodriguez", "orlun", "kestrovar", "mervalind", "sly", "blade", "stone", "okyl", "asghan",
    "herek", "orry", "ulbert", "whistler", "berion", "baal", "dexter", "dusty", "graham", "grim", "huno",
    "senyan", "swiney", "skip", "ulf", "nek", "gravo", "ricelord", "richter", "lilo", "anne", "charlotte",
    "zeus", "thor", "odin", "loki", "freya", "hera", "ares", "kali", "shiva", "allah", "jesus", "buddha",
}
RUDE = ["fuck", "shit", "cunt", "dick", "cock", "piss", "sex", "porn", "rape", "nig", "fag", "nazi", "hitler",
        "kkk", "slut", "whore", "anal", "anus", "tit", "cum", "fick", "arsch", "hure", "kurv", "pic", "debil"]


def make_name(rnd):
    parts = []
    if rnd.random() < 0.25:
        parts.append(rnd.choice(VOWELS))
    for _ in range(rnd.choice([1, 2, 2, 2, 3])):
        parts.append(rnd.choice(ONSETS) + rnd.choice(VOWELS))
    parts.append(rnd.choice(CODAS))
    word = "".join(parts)
    return word[0].upper() + word[1:]


def acceptable(name):
    low = name.lower()
    if not (4 <= len(name) <= 10) or not name.isascii() or not name.isalpha():
        return False
    if low in BLOCKED or any(r in low for r in RUDE):
        return False
    # Three vowels or three consonants in a row are hard to say.
    kinds = "".join("v" if c in "aeiouy" else "c" for c in low)
    if "vvv" in kinds or "cccc" in kinds:
        return False
    return FIRST < name < LAST


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "data", "npc_names.dat")
    rnd = random.Random(5548)
    names = {FIRST, LAST}
    while len(names) < COUNT:
        name = make_name(rnd)
        if acceptable(name):
            names.add(name)
    ordered = sorted(names)
    assert ordered[0] == FIRST and ordered[-1] == LAST and len(ordered) == COUNT
    with open(out, "w", encoding="ascii", newline="\r\n") as f:
        for name in ordered:
            f.write(name + "\n")


if __name__ == "__main__":
    main()
