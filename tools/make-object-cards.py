#!/usr/bin/env python3
"""Draws the NPC creator's preview cards under data/gfx/objects/ with ImageMagick and the DejaVu fonts.

Every catalogue entry gets a small JPEG card of our own: the entry's name, its category and a simple
drawing (a tunic for armours, a face for faces, a head outline for head meshes), coloured by the entry so
neighbouring cards look different. Each folder also gets the "-1.jpg" stand-in that the program shows when
a card is missing. The names come from src/generators/NpcCatalogues.cpp, so the cards follow the catalogue.

Usage: tools/make-object-cards.py [armor|faces|headmeshes ...]   (default: all)
Needs the Debian packages imagemagick and fonts-dejavu-core.
"""
import hashlib
import os
import re
import subprocess
import sys

IM = "/usr/bin/convert"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OBJECTS = os.path.join(ROOT, "data", "gfx", "objects")
FONTS = "/usr/share/fonts/truetype/dejavu"
SANS = os.path.join(FONTS, "DejaVuSansCondensed.ttf")
SANS_BOLD = os.path.join(FONTS, "DejaVuSansCondensed-Bold.ttf")
W, H = 160, 120
QUALITY = 72

# Skin colours of the face cards by skin letter.
SKIN = {"B": "#6b4429", "L": "#b98357", "N": "#e2b48c", "P": "#f3d7c2"}


def catalogue():
    """The string lists of NpcCatalogues.cpp by variable name."""
    text = open(os.path.join(ROOT, "src", "generators", "NpcCatalogues.cpp"), encoding="utf-8").read()
    lists = {}
    for name, body in re.findall(r"const QStringList (\w+) = \{(.*?)\};", text, re.S):
        lists[name] = re.findall(r'u"([^"]*)"_s', body)
    return lists


def colour(name, lightness=0.55):
    """A steady colour for a name."""
    h = int(hashlib.md5(name.encode("utf-8")).hexdigest()[:6], 16)
    hue = h % 360
    return f"hsl({hue},45%,{int(lightness * 100)}%)"


def card(path, title, category, drawing, background="#2b2b30"):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # Long names wrap inside a caption box at the bottom of the card.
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


def tunic(fill):
    # Shoulders, sleeves and body of a plain tunic, with a belt.
    body = "polygon 50,30 110,30 128,44 118,56 108,50 106,86 54,86 52,50 42,56 32,44"
    return ["-fill", fill, "-stroke", "#101010", "-strokewidth", "1.5", "-draw", body,
            "-fill", "#3b2a1a", "-draw", "rectangle 54,70 106,75",
            "-fill", "#d8c070", "-draw", "rectangle 77,69 83,76",
            "-fill", "none", "-stroke", "#101010", "-draw", "line 80,30 80,69", "-stroke", "none"]


def face(skin, hair, female):
    draw = ["-stroke", "#101010", "-strokewidth", "1.2"]
    if female:
        draw += ["-fill", hair, "-draw", "ellipse 80,58 30,34 0,360"]
    draw += ["-fill", SKIN.get(skin, SKIN["N"]), "-draw", "ellipse 80,56 22,28 0,360",
             "-fill", hair, "-draw", "ellipse 80,34 22,9 180,360",
             "-fill", "#ffffff", "-draw", "ellipse 71,52 4,3 0,360", "-draw", "ellipse 89,52 4,3 0,360",
             "-fill", "#202020", "-draw", "circle 71,52 72.5,52", "-draw", "circle 89,52 90.5,52",
             "-fill", "none", "-draw", "arc 72,64 88,74 20,160", "-stroke", "none"]
    return draw


def head(fill, female):
    draw = ["-stroke", "#101010", "-strokewidth", "1.5", "-fill", fill,
            "-draw", "rectangle 72,72 88,88", "-draw", "ellipse 80,52 22,26 0,360"]
    if female:
        draw += ["-draw", "ellipse 80,40 26,14 180,360", "-draw", "rectangle 54,40 62,76",
                 "-draw", "rectangle 98,40 106,76"]
    draw += ["-stroke", "none"]
    return draw


def stand_in(path, category):
    drawing = ["-font", SANS_BOLD, "-pointsize", "46", "-fill", "#6a6a78", "-gravity", "center",
               "-annotate", "+0-6", "?"]
    card(path, "no picture", category, drawing)


def make_armor(lists):
    for sex, key, label in (("MA", "maleArmours", "Armour, male"), ("FE", "femaleArmours", "Armour, female")):
        folder = os.path.join(OBJECTS, "armor", sex)
        for i, name in enumerate(lists[key]):
            card(os.path.join(folder, f"{i}.jpg"), name, f"{label} #{i}", tunic(colour(name)))
        stand_in(os.path.join(folder, "-1.jpg"), label)


def make_faces(lists):
    for sex, prefix, label, female in (("MA", "maleFaces", "Face, male", False),
                                       ("FE", "femaleFaces", "Face, female", True)):
        for skin in "BLNP":
            folder = os.path.join(OBJECTS, "faces", sex, skin)
            for i, name in enumerate(lists[prefix + skin]):
                card(os.path.join(folder, f"{i}.jpg"), name, f"{label}, skin {skin} #{i}",
                     face(skin, colour(name, 0.3), female))
        stand_in(os.path.join(OBJECTS, "faces", sex, "-1.jpg"), label)


def make_heads(lists):
    for sex, key, label, female in (("MA", "maleHeads", "Head mesh, male", False),
                                    ("FE", "femaleHeads", "Head mesh, female", True)):
        folder = os.path.join(OBJECTS, "headmeshes", sex)
        for i, name in enumerate(lists[key]):
            card(os.path.join(folder, f"{i}.jpg"), name, f"{label} #{i}", head(colour(name, 0.65), female))
        stand_in(os.path.join(folder, "-1.jpg"), label)


def main():
    if not os.access(IM, os.X_OK):
        sys.exit(f"ImageMagick ({IM}) is missing: apt-get install imagemagick")
    if not os.path.exists(SANS):
        sys.exit("DejaVu fonts are missing: apt-get install fonts-dejavu-core")
    lists = catalogue()
    makers = {"armor": make_armor, "faces": make_faces, "headmeshes": make_heads}
    for what in sys.argv[1:] or list(makers):
        makers[what](lists)


if __name__ == "__main__":
    main()
