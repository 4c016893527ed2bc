#!/usr/bin/env python3
"""Draws the program's own icons for the game-specific commands as SVG files under resources/icons/commands/.

The common commands (open, save, undo, ...) take the desktop's icon theme; the commands only this program has
(dialog builder, NPC generators, output units, VDFS archives, textures, ZEN worlds, starting the game) get
pictures drawn here, all in one style on a 32 x 32 grid:

- one main shape, filled with its area's colour and outlined in a darker shade of it, with light details;
- where the command changes or checks something, a round badge in the lower right corner (plus, check, cross,
  play, stop, arrows, magnifier, gear) on a white ring, so it reads on light and dark tool bars alike.

Each file is named after its position in the shared icon list (src/app/MenuTable.cpp), e.g. 43.svg for the
NPC tool. The script also writes resources/command_icons.qrc, which lists them for the program's resources.
Everything is plain text and drawn from the numbers below, so a run gives the same files again.

Usage: tools/make-command-icons.py           write the files
       tools/make-command-icons.py --check   exit 1 when the files in the tree differ from what the script draws
Needs only Python 3.
"""
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "icons", "commands")
QRC = os.path.join(ROOT, "resources", "command_icons.qrc")

# Area colours: one hue per kind of game data, so related commands look related.
DIALOG = "#d9822b"   # dialogues
HERO = "#3f83c4"     # the hero's lines
DIARY = "#5c9a45"    # diary (quest log) entries
NPC = "#b5835a"      # NPCs
OU = "#8a63c2"       # output units (subtitles)
VDF = "#a8823f"      # VDFS archives
TEX = "#4f8fbf"      # textures
ZEN = "#5f8f3e"      # ZEN worlds
GOTHIC = "#a8402f"   # the game itself
SCRIPT = "#4a7fb8"   # script files
NOTE = "#e0b84a"     # comments
GREY = "#7d8794"

# Badge colours by meaning.
GOOD = "#3a9a4a"
BAD = "#c23b33"
ACTION = "#3f7fc0"
NEUTRAL = "#6b7684"


def shade(colour, factor):
    """The colour darkened (factor < 1) or lightened toward white (factor > 1)."""
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    if factor <= 1:
        r, g, b = (round(c * factor) for c in (r, g, b))
    else:
        t = factor - 1
        r, g, b = (round(c + (255 - c) * t) for c in (r, g, b))
    return "#%02x%02x%02x" % (r, g, b)


def filled(colour):
    """Fill and outline attributes of a main shape."""
    return f'fill="{colour}" stroke="{shade(colour, 0.55)}" stroke-width="1.5" stroke-linejoin="round"'


def light(width=1.6):
    return f'fill="none" stroke="#ffffff" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"'


# ---------------------------------------------------------------- main shapes ---

def bubble(colour, tail="left", x=2.5, y=3.5, w=24, h=17, lines=True):
    """A speech bubble; the tail points to the speaker's side."""
    r = 4
    # Drawn clockwise from the top-left corner; the tail sits on the bottom edge.
    d = f"M{x + r},{y} H{x + w - r} Q{x + w},{y} {x + w},{y + r} V{y + h - r} Q{x + w},{y + h} {x + w - r},{y + h} "
    if tail == "left":
        d += f"L{x + 10},{y + h} L{x + 3},{y + h + 6} L{x + 5},{y + h} "
    else:
        d += f"L{x + w - 5},{y + h} L{x + w - 3},{y + h + 6} L{x + w - 10},{y + h} "
    d += f"H{x + r} Q{x},{y + h} {x},{y + h - r} V{y + r} Q{x},{y} {x + r},{y} Z"
    out = f'<path d="{d}" {filled(colour)}/>'
    if lines:
        out += (f'<path d="M{x + 5},{y + 6} H{x + w - 5} M{x + 5},{y + 11} H{x + w - 9}" {light()}/>')
    return out


def page(colour="#f4f1e8", lines=True, x=5, y=2.5, w=19, h=26):
    """A sheet of paper with a folded corner."""
    f = 6
    out = (f'<path d="M{x},{y} H{x + w - f} L{x + w},{y + f} V{y + h} H{x} Z" fill="{colour}" '
           f'stroke="{shade(GREY, 0.75)}" stroke-width="1.5" stroke-linejoin="round"/>'
           f'<path d="M{x + w - f},{y} V{y + f} H{x + w}" fill="none" stroke="{shade(GREY, 0.75)}" '
           f'stroke-width="1.2" stroke-linejoin="round"/>')
    if lines:
        out += "".join(f'<path d="M{x + 3.5},{y + 10 + 4.5 * i} H{x + w - 4 - (4 if i % 2 else 0)}" fill="none" '
                       f'stroke="{SCRIPT}" stroke-width="1.6" stroke-linecap="round"/>' for i in range(3))
    return out


def person(colour, cx=14, top=3, s=1.0):
    """Head and shoulders."""
    head_r = 5.2 * s
    hy = top + head_r + 0.5
    sy = hy + head_r + 1.5 * s
    w = 10.5 * s
    return (f'<path d="M{cx - w},{sy + 13 * s} V{sy + 5 * s} Q{cx - w},{sy} {cx - w + 5 * s},{sy} '
            f'H{cx + w - 5 * s} Q{cx + w},{sy} {cx + w},{sy + 5 * s} V{sy + 13 * s} Z" {filled(colour)}/>'
            f'<circle cx="{cx}" cy="{hy}" r="{head_r}" {filled(shade(colour, 1.35))}/>')


def book(colour):
    """A closed book seen from the front, with its page edge and a bookmark ribbon."""
    return (f'<path d="M6,3.5 H24.5 V26.5 H8 Q6,26.5 6,24.5 Z" {filled(colour)}/>'
            f'<path d="M8,22.5 H24.5 V26.5 H8 Q6,26.5 6,24.5 Q6,22.5 8,22.5 Z" fill="#f4f1e8" '
            f'stroke="{shade(colour, 0.55)}" stroke-width="1.5" stroke-linejoin="round"/>'
            f'<path d="M11,8 H20 M11,12 H18" {light()}/>'
            f'<path d="M20,22.5 V29 L21.75,27.5 L23.5,29 V22.5" fill="{BAD}" stroke="{shade(BAD, 0.6)}" '
            f'stroke-width="0.8" stroke-linejoin="round"/>')


def crate(colour):
    """An archive: a chest with bands and a lock plate."""
    return (f'<path d="M3.5,10 H26.5 V27 H3.5 Z" {filled(colour)}/>'
            f'<path d="M3.5,10 Q15,2 26.5,10 Z" {filled(shade(colour, 1.2))}/>'
            f'<path d="M8.5,10 V27 M21.5,10 V27" fill="none" stroke="{shade(colour, 0.55)}" stroke-width="1.5"/>'
            f'<rect x="12.5" y="12" width="5" height="6" rx="1" fill="#f1d27a" stroke="{shade(colour, 0.5)}" '
            f'stroke-width="1"/>')


def arch(colour):
    """A pointed (gothic) window arch."""
    return (f'<path d="M5,28 V15 Q5,6 15,2.5 Q25,6 25,15 V28 Z" {filled(colour)}/>'
            f'<path d="M10,28 V17 Q10,11 15,8 Q20,11 20,17 V28" fill="{shade(colour, 0.45)}" stroke="#ffffff" '
            f'stroke-width="1.2" stroke-linejoin="round"/>'
            f'<path d="M15,8.5 V28 M10,19 H20" fill="none" stroke="#ffffff" stroke-width="1"/>')


def picture(colour):
    """A framed picture with hills and a sun: a texture."""
    return (f'<rect x="3" y="5" width="24" height="20" rx="2" {filled(colour)}/>'
            f'<rect x="5.5" y="7.5" width="19" height="15" fill="#dcecf7"/>'
            f'<path d="M5.5,22.5 L11.5,14 L15.5,19 L19,15.5 L24.5,22.5 Z" fill="{ZEN}" '
            f'stroke="{shade(ZEN, 0.6)}" stroke-width="1" stroke-linejoin="round"/>'
            f'<circle cx="19.5" cy="11" r="2.2" fill="#f2c230"/>')


def mesh(colour):
    """A piece of terrain as a triangle mesh: a world."""
    pts = "M2.5,24 L9,12 L15,17 L21,7 L27.5,20 L27.5,27 H2.5 Z"
    return (f'<path d="{pts}" {filled(colour)}/>'
            f'<path d="M9,12 L12,27 M15,17 L12,27 M15,17 L21,27 M21,7 L21,27 M21,7 L15,17 M27.5,20 L21,27 '
            f'M2.5,24 L12,27" fill="none" stroke="#ffffff" stroke-width="1" stroke-linejoin="round" '
            f'stroke-opacity="0.85"/>')


def tent(colour):
    return (f'<path d="M2.5,27 L15,4 L27.5,27 Z" {filled(colour)}/>'
            f'<path d="M15,12 L10.5,27 H19.5 Z" fill="{shade(colour, 0.45)}" stroke="#ffffff" stroke-width="1" '
            f'stroke-linejoin="round"/>'
            f'<path d="M13,2 L15,4 L17,2" fill="none" stroke="{shade(colour, 0.5)}" stroke-width="1.5" '
            f'stroke-linecap="round"/>')


def sticky(colour, pin=False):
    """A note sheet, optionally pinned: comments in the script."""
    out = (f'<path d="M4,4.5 H26 V20 L19,27 H4 Z" {filled(colour)}/>'
           f'<path d="M19,27 V20 H26" fill="{shade(colour, 0.8)}" stroke="{shade(colour, 0.55)}" '
           f'stroke-width="1.2" stroke-linejoin="round"/>'
           f'<path d="M8,11 H22 M8,15.5 H20 M8,20 H15" fill="none" stroke="{shade(colour, 0.45)}" '
           f'stroke-width="1.5" stroke-linecap="round"/>')
    if pin:
        out += f'<circle cx="15" cy="5" r="2.8" fill="{BAD}" stroke="{shade(BAD, 0.6)}" stroke-width="1"/>'
    return out


def choices(colour):
    """A numbered choice list: the dialogue's options."""
    out = ""
    for i, y in enumerate((6, 15, 24)):
        out += (f'<circle cx="6.5" cy="{y}" r="3" {filled(colour)}/>'
                f'<path d="M12,{y} H{27 - 4 * (i % 2)}" fill="none" stroke="{shade(colour, 0.55)}" '
                f'stroke-width="2.2" stroke-linecap="round"/>')
    return out


def letters(left, right):
    """Two letter tiles with an arrow between them: a letter conversion."""
    tile = f'fill="#f4f1e8" stroke="{shade(GREY, 0.7)}" stroke-width="1.3"'
    text = 'font-family="DejaVu Sans" font-weight="bold" font-size="10" text-anchor="middle" fill="#2d3d55"'
    return (f'<rect x="1.5" y="3" width="12" height="14" rx="2" {tile}/>'
            f'<text x="7.5" y="14" {text}>{left}</text>'
            f'<rect x="16.5" y="3" width="12" height="14" rx="2" {tile}/>'
            f'<text x="22.5" y="14" {text}>{right}</text>')


# ---------------------------------------------------------------- badges ---

def badge(colour, symbol):
    """A round badge in the lower right corner carrying a white symbol."""
    cx, cy = 24.5, 24.5
    symbols = {
        "plus": f"M{cx - 3.5},{cy} H{cx + 3.5} M{cx},{cy - 3.5} V{cy + 3.5}",
        "check": f"M{cx - 3.5},{cy + 0.2} L{cx - 1},{cy + 2.8} L{cx + 3.6},{cy - 2.6}",
        "cross": f"M{cx - 2.8},{cy - 2.8} L{cx + 2.8},{cy + 2.8} M{cx + 2.8},{cy - 2.8} L{cx - 2.8},{cy + 2.8}",
        "play": None,
        "stop": None,
        "up": f"M{cx},{cy + 3.5} V{cy - 3.5} M{cx - 3},{cy - 0.5} L{cx},{cy - 3.5} L{cx + 3},{cy - 0.5}",
        "both": (f"M{cx - 3.8},{cy - 1.8} H{cx + 3.5} M{cx + 1.3},{cy - 4} L{cx + 3.5},{cy - 1.8} L{cx + 1.3},{cy + 0.4} "
                 f"M{cx + 3.8},{cy + 2.2} H{cx - 3.5} M{cx - 1.3},{cy + 0.1} L{cx - 3.5},{cy + 2.2} L{cx - 1.3},{cy + 4.4}"),
        "refresh": (f"M{cx + 3.3},{cy - 0.5} A3.4,3.4 0 1 1 {cx + 1.5},{cy - 3} "
                    f"M{cx + 0.3},{cy - 4.6} L{cx + 2.2},{cy - 2.8} L{cx + 0.2},{cy - 1}"),
        "question": None,
    }
    out = f'<circle cx="{cx}" cy="{cy}" r="6.8" fill="{colour}" stroke="#ffffff" stroke-width="1.4"/>'
    if symbol == "play":
        out += f'<path d="M{cx - 2},{cy - 3.4} L{cx + 3.4},{cy} L{cx - 2},{cy + 3.4} Z" fill="#ffffff"/>'
    elif symbol == "stop":
        out += f'<rect x="{cx - 2.8}" y="{cy - 2.8}" width="5.6" height="5.6" fill="#ffffff"/>'
    elif symbol == "question":
        out += (f'<text x="{cx}" y="{cy + 3.6}" font-family="DejaVu Sans" font-weight="bold" font-size="10" '
                f'text-anchor="middle" fill="#ffffff">?</text>')
    elif symbol == "gear":
        out += gear(cx, cy, 4.2, "#ffffff", colour)
    elif symbol == "find":
        out += (f'<circle cx="{cx - 0.8}" cy="{cy - 0.8}" r="2.6" fill="none" stroke="#ffffff" stroke-width="1.5"/>'
                f'<path d="M{cx + 1.2},{cy + 1.2} L{cx + 3.5},{cy + 3.5}" {light(1.8)}/>')
    elif symbol == "pen":
        out += (f'<path d="M{cx - 3.2},{cy + 3.2} L{cx - 2.6},{cy + 0.8} L{cx + 1.8},{cy - 3.6} L{cx + 3.6},{cy - 1.8} '
                f'L{cx - 0.8},{cy + 2.6} Z" fill="#ffffff"/>')
    else:
        out += f'<path d="{symbols[symbol]}" {light(1.9)}/>'
    return out


def gear(cx, cy, r, colour, hole):
    """A gear wheel with eight teeth."""
    import math
    pts = []
    for i in range(16):
        a = math.pi * 2 * i / 16
        rr = r if i % 2 == 0 else r * 0.72
        # Each tooth is flat on top: two points per step.
        for da in (-0.14, 0.14):
            pts.append((cx + rr * math.cos(a + da), cy + rr * math.sin(a + da)))
    d = "M" + " L".join(f"{x:.2f},{y:.2f}" for x, y in pts) + " Z"
    return f'<path d="{d}" fill="{colour}"/><circle cx="{cx}" cy="{cy}" r="{r * 0.32:.2f}" fill="{hole}"/>'


# ---------------------------------------------------------------- the icons ---

# Position in the shared icon list -> (what it stands for, drawing).
ICONS = {
    38: ("syntax check of the current file", page() + badge(GOOD, "check")),
    39: ("check result panel", f'<rect x="3" y="4" width="24" height="22" rx="2" {filled(GREY)}/>'
         f'<rect x="5.5" y="12" width="19" height="11.5" fill="#f4f1e8"/>'
         f'<path d="M8,15.5 H21 M8,19.5 H17" fill="none" stroke="{BAD}" stroke-width="1.6" stroke-linecap="round"/>'
         f'<path d="M7,8 H15" {light()}/>'),
    40: ("spell check of the visible part", page(lines=False) +
         '<text x="14.5" y="17" font-family="DejaVu Sans" font-weight="bold" font-size="9.5" text-anchor="middle" '
         'fill="#2d3d55">abc</text>'
         f'<path d="M8,21 Q9.25,19.5 10.5,21 T13,21 T15.5,21 T18,21 T20.5,21" fill="none" stroke="{BAD}" '
         'stroke-width="1.4" stroke-linecap="round"/>'),
    42: ("dialog settings", bubble(DIALOG) + badge(NEUTRAL, "gear")),
    43: ("NPC tool", person(NPC)),
    44: ("output-unit updater", bubble(OU) + badge(ACTION, "refresh")),
    45: ("VDFS archive tool", crate(VDF)),
    46: ("start the game with a mod", arch(GOTHIC) + badge(GOOD, "play")),
    47: ("game start options", arch(GOTHIC) + badge(NEUTRAL, "gear")),
    48: ("upper note", sticky(NOTE, pin=True)),
    49: ("section note", sticky(NOTE)),
    50: ("exit dialog", bubble(DIALOG) + badge(BAD, "cross")),
    51: ("dialog start", bubble(DIALOG) + badge(GOOD, "play")),
    52: ("hero talks", bubble(HERO, tail="left")),
    53: ("NPC talks", bubble(DIALOG, tail="right")),
    54: ("dialog end", bubble(DIALOG) + badge(NEUTRAL, "stop")),
    55: ("dialog option end (choice menu)", choices(DIALOG)),
    56: ("diary start", book(DIARY) + badge(ACTION, "plus")),
    57: ("diary note", book(DIARY) + badge(ACTION, "pen")),
    58: ("diary end good", book(DIARY) + badge(GOOD, "check")),
    59: ("diary end bad", book(DIARY) + badge(BAD, "cross")),
    60: ("create NPC", person(NPC) + badge(ACTION, "plus")),
    61: ("create several NPCs", person(shade(NPC, 0.8), cx=19, top=2, s=0.85) + person(NPC, cx=11, top=6, s=0.95)),
    62: ("campsite", tent(ZEN)),
    63: ("NPC appearance updater", person(NPC) + badge(ACTION, "refresh")),
    64: ("basic scripts creator", page() + badge(ACTION, "plus")),
    65: ("letter conversion Czech to substitute letters", letters("č", "c") +
         f'<path d="M8,22.5 H21 M17.5,19 L21,22.5 L17.5,26" fill="none" stroke="{ACTION}" stroke-width="2.2" '
         'stroke-linecap="round" stroke-linejoin="round"/>'),
    66: ("letter conversion substitute letters to Czech", letters("c", "č") +
         f'<path d="M8,22.5 H21 M17.5,19 L21,22.5 L17.5,26" fill="none" stroke="{ACTION}" stroke-width="2.2" '
         'stroke-linecap="round" stroke-linejoin="round"/>'),
    67: ("letter converter version check", letters("č", "c") + badge(NEUTRAL, "question")),
    72: ("texture converter", picture(TEX) + badge(ACTION, "both")),
    73: ("game starter", arch(GOTHIC)),
    75: ("ZEN files updater", mesh(ZEN) + badge(ACTION, "up")),
    76: ("ZEN repairer", mesh(ZEN) + badge(GOOD, "check")),
    78: ("export texts for speakers", bubble(DIALOG) + badge(ACTION, "up")),
    79: ("OU im/exporter", bubble(OU) + badge(ACTION, "both")),
    80: ("text ex-importer", page() + badge(ACTION, "both")),
    87: ("VDFS reader", crate(VDF) + badge(ACTION, "find")),
    88: ("advanced syntax check", page(x=9, y=1.5, w=17, h=22) + page(x=4, y=5.5, w=17, h=23) + badge(GOOD, "check")),
    100: ("file kind .zen (tab icon)", mesh(ZEN)),
}


def svg(meaning, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">\n'
            f"<!-- {meaning}; drawn by tools/make-command-icons.py -->\n{body}\n</svg>\n")


def outputs():
    files = {os.path.join(OUT, f"{index}.svg"): svg(meaning, body) for index, (meaning, body) in ICONS.items()}
    qrc = ["<!-- The command icons, written by tools/make-command-icons.py -->", "<RCC>",
           '  <qresource prefix="/">']
    qrc += [f"    <file>icons/commands/{index}.svg</file>" for index in sorted(ICONS)]
    qrc += ["  </qresource>", "</RCC>", ""]
    files[QRC] = "\n".join(qrc)
    return files


def main(argv):
    check = "--check" in argv[1:]
    stale = []
    for path, text in outputs().items():
        current = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if current == text:
            continue
        if check:
            stale.append(os.path.relpath(path, ROOT))
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    if check:
        known = {f"{index}.svg" for index in ICONS}
        if os.path.isdir(OUT):
            stale += [os.path.join("resources", "icons", "commands", name) for name in sorted(os.listdir(OUT))
                      if name not in known]
        for path in stale:
            print(f"differs from what tools/make-command-icons.py draws: {path}", file=sys.stderr)
        return 1 if stale else 0
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
