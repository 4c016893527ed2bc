#!/usr/bin/env python3
"""Draws the animal creator's species pictures under data/gfx/objects/animals/ with ImageMagick and the DejaVu fonts.

Every species and every subtype gets a small JPEG card of our own, in the look of the NPC creator's object
cards (tools/make-object-cards.py): the species name, a header with the subtype and a simple silhouette of the
species' build (four-legged beast, bird, insect, reptile, upright figure, dragon or wisp), coloured by the
species so neighbouring cards look different. "0.jpg" is the stand-in the page shows when a picture is
missing. The species and their subtypes come from src/generators/AnimalGenerator.cpp, so the pictures follow
the table.

Usage: tools/make-animal-pictures.py
Needs the Debian packages imagemagick and fonts-dejavu-core.
"""
import hashlib
import os
import re
import subprocess
import sys

IM = "/usr/bin/convert"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDER = os.path.join(ROOT, "data", "gfx", "objects", "animals")
FONTS = "/usr/share/fonts/truetype/dejavu"
SANS = os.path.join(FONTS, "DejaVuSansCondensed.ttf")
SANS_BOLD = os.path.join(FONTS, "DejaVuSansCondensed-Bold.ttf")
W, H = 160, 120
QUALITY = 72

BUILDS = {
    "bird": ["Scavenger", "Scavenger_Demon", "Orcbiter", "Harpy"],
    "insect": ["Bloodfly", "Swampdrone", "Giant_Bug", "Meatbug", "Minecrawler", "Minecrawlerqueen",
               "Minecrawlerwarrior", "Blattcrawler"],
    "reptile": ["Alligator", "Lurker", "Snapper", "Dragonsnapper", "Razor", "Waran", "Firewaran", "Swampshark"],
    "dragon": ["Dragon_Fire", "Dragon_Ice", "Dragon_Rock", "Dragon_Swamp", "Dragon_Undead"],
    "wisp": ["Wisp", "Swarm"],
    "upright": ["Demon", "Demonlord", "Draconian", "Firegolem", "Icegolem", "Stonegolem", "Swampgolem",
                "Gobbo_Black", "Gobbo_Green", "Gobbo_Skeleton", "Gobbo_Warrior", "Lesser_Skeleton", "Skeleton",
                "Skeleton_Lord", "Skeleton_Mage", "Mayazombie", "Pal_Zombie", "Zombie", "Zombie_Addon_Bloodwyn",
                "Swampzombie", "Undead_Mud", "Orcelite", "Orchunter", "Orcshaman", "Orcshaman_Undead", "Orcslave",
                "Orcwarrior", "Undeadorcwarrior", "Sleeper", "Stoneguardian", "Troll", "Troll_Black", "Troll_Young"],
}


def species_table():
    """(name, subtypes) for every species, read from the generator's source."""
    text = open(os.path.join(ROOT, "src", "generators", "AnimalGenerator.cpp"), encoding="utf-8").read()
    names = re.findall(r'^\s*\{"(\w+)", \{-?\d', text, re.M)
    lists = {}
    for name, body in re.findall(r"static const QStringList (\w+) = \{(.*?)\};", text, re.S):
        lists[name] = re.findall(r'"([^"]*)"', body)
    table = []
    for name in names:
        if name == "Goat":
            subtypes = ["Mod", "Type 2", "Type 3"]
        elif name in lists["g1Only"]:
            subtypes = ["Standard G1"]
        elif name in lists["withG1"]:
            subtypes = ["Standard", "Standard G1"]
        elif name in lists["zombies"]:
            subtypes = ["Standard", "Type 2", "Type 3", "Type 4"]
        else:
            subtypes = ["Standard"]
        table.append((name, subtypes))
    return table


def colour(name, lightness=0.55):
    """A steady colour for a name."""
    h = int(hashlib.md5(name.encode("utf-8")).hexdigest()[:6], 16)
    return f"hsl({h % 360},45%,{int(lightness * 100)}%)"


def card(path, title, category, drawing, background="#2b2b30"):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    args = [IM, "-size", f"{W}x{H}", f"xc:{background}",
            "-fill", "#3a3a42", "-draw", f"rectangle 0,0 {W},16",
            "-font", SANS, "-pointsize", "10", "-fill", "#c8c8d0",
            "-gravity", "NorthWest", "-annotate", "+5+2", category]
    args += drawing
    args += ["(", "-pointsize", "11", "-size", f"{W - 8}x30", "-background", "none", "-fill", "#f0f0f0",
             "-font", SANS_BOLD, "-gravity", "center", f"caption:{title}", ")",
             "-gravity", "South", "-geometry", "+0+3", "-composite",
             "-quality", str(QUALITY), "-strip", path]
    subprocess.run(args, check=True)


def outline(fill):
    return ["-fill", fill, "-stroke", "#101010", "-strokewidth", "1.5"]


def eye(x, y):
    return ["-fill", "#f4e27a", "-stroke", "none", "-draw", f"circle {x},{y} {x + 1.8},{y}"]


def beast(fill):
    return outline(fill) + [
        "-draw", "line 62,62 58,86", "-draw", "line 72,64 70,86", "-draw", "line 94,64 96,86",
        "-draw", "line 104,62 108,86",
        "-draw", "polyline 112,54 126,46 132,50",
        "-draw", "ellipse 84,56 30,14 0,360",
        "-draw", "ellipse 52,44 13,10 0,360",
        "-draw", "polygon 44,36 46,24 52,34", "-draw", "polygon 54,34 60,24 60,37",
    ] + eye(47, 43)


def bird(fill):
    return outline(fill) + [
        "-draw", "line 78,66 72,90", "-draw", "line 90,66 94,90",
        "-draw", "ellipse 86,56 24,14 0,360",
        "-draw", "polygon 66,52 56,30 64,28 74,50",
        "-draw", "ellipse 58,28 9,8 0,360",
        "-draw", "polygon 50,26 34,30 50,32",
        "-draw", "polygon 106,50 124,44 110,60",
    ] + eye(58, 26)


def insect(fill):
    legs = []
    for x in (64, 78, 92):
        legs += ["-draw", f"line {x},60 {x - 8},84", "-draw", f"line {x},60 {x + 8},84"]
    return outline(fill) + legs + [
        "-fill", "#b8c8d8", "-draw", "ellipse 78,40 14,20 200,340", "-draw", "ellipse 96,40 14,20 200,340",
        "-fill", fill,
        "-draw", "ellipse 100,60 20,11 0,360",
        "-draw", "ellipse 74,58 12,10 0,360",
        "-draw", "ellipse 56,56 9,8 0,360",
    ] + eye(52, 54)


def reptile(fill):
    return outline(fill) + [
        "-draw", "line 60,70 54,84", "-draw", "line 74,72 76,86", "-draw", "line 96,72 94,86",
        "-draw", "line 108,70 114,84",
        "-draw", "polygon 112,64 150,70 114,74",
        "-draw", "ellipse 84,66 30,10 0,360",
        "-draw", "polygon 58,60 22,64 24,70 58,72",
    ] + eye(40, 63)


def upright(fill):
    return outline(fill) + [
        "-draw", "line 70,48 56,72", "-draw", "line 90,48 104,72",
        "-draw", "line 74,74 68,94", "-draw", "line 86,74 92,94",
        "-draw", "roundrectangle 68,44 92,76 5,5",
        "-draw", "circle 80,34 80,23",
    ] + eye(76, 33) + eye(84, 33)


def dragon(fill):
    return outline(fill) + [
        "-draw", "polygon 70,52 44,22 60,30 76,24 86,50",
        "-draw", "polygon 92,52 104,20 112,30 124,26 108,56",
        "-draw", "polygon 106,64 150,78 108,72",
        "-draw", "line 70,68 66,88", "-draw", "line 98,68 102,88",
        "-draw", "ellipse 86,62 24,12 0,360",
        "-draw", "polygon 66,56 46,44 40,48 60,64",
        "-draw", "ellipse 40,46 10,7 0,360",
    ] + eye(37, 44)


def wisp(fill):
    draw = ["-stroke", "none"]
    for x, y, r in ((80, 52, 16), (58, 40, 7), (104, 38, 6), (96, 72, 5), (62, 70, 4)):
        draw += ["-fill", "#f8f4c0", "-draw", f"circle {x},{y} {x + r},{y}",
                 "-fill", fill, "-draw", f"circle {x},{y} {x + r * 0.6},{y}"]
    return draw


DRAW = {"beast": beast, "bird": bird, "insect": insect, "reptile": reptile, "dragon": dragon, "wisp": wisp,
        "upright": upright}


def build_of(name):
    for build, names in BUILDS.items():
        if name in names:
            return build
    return "beast"


def main():
    if not os.access(IM, os.X_OK):
        sys.exit(f"ImageMagick ({IM}) is missing: apt-get install imagemagick")
    if not os.path.exists(SANS):
        sys.exit("DejaVu fonts are missing: apt-get install fonts-dejavu-core")
    for name, subtypes in species_table():
        draw = DRAW[build_of(name)]
        for i, subtype in enumerate(subtypes):
            file = f"{name}.jpg" if i == 0 else f"{name}_{i}.jpg"
            card(os.path.join(FOLDER, file), name, f"Animal, {subtype}", draw(colour(f"{name}/{i}")))
    card(os.path.join(FOLDER, "0.jpg"), "no picture", "Animal",
         ["-font", SANS_BOLD, "-pointsize", "46", "-fill", "#6a6a78", "-gravity", "center", "-annotate", "+0-6",
          "?"])


if __name__ == "__main__":
    main()
