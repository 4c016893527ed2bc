#!/usr/bin/env python3
"""Writes a few small valid inputs for each fuzz target into the given folder."""
import os
import struct
import sys

out = sys.argv[1]


def save(target, name, data):
    os.makedirs(os.path.join(out, target), exist_ok=True)
    with open(os.path.join(out, target, name), "wb") as f:
        f.write(data)


def vdf(entries, payload):
    """entries: (name, flags, data index or None); the table follows the header, data follows the table."""
    table_offset = 296
    data_offset = table_offset + 80 * len(entries)
    table = b""
    for name, flags, blob in entries:
        if blob is None:
            offset, size = 0, 0
        else:
            offset, size = data_offset + sum(len(b) for b in payload_list[:blob]), len(payload_list[blob])
        table += name.ljust(64, b" ") + struct.pack("<IIII", offset, size, flags, 0)
    header = b"Seed".ljust(256, b"\x1a") + b"PSVDSC_V2.00\r\n\r\n" + struct.pack("<IIIIII", len(entries), 2, 0, 0, table_offset, 80)
    return header + table + payload


payload_list = [b"RIFF0000WAVE", b"hello world"]
payload = b"".join(payload_list)
save("vdfs_table", "tree.vdf", vdf([
    (b"SOUND", 0x80000000, None),
    (b"README.TXT", 0x40000000, 1),
    (b"SPEECH", 0xC0000000, None),
    (b"A.WAV", 0x40000000, 0),
], payload))
save("vdfs_table", "flat.vdf", vdf([(b"X.WAV", 0, 0), (b"Y.TXT", 0x40000000, 1)], payload))


def tex(fmt, w, h, mips, levels, palette=b""):
    header = b"ZTEX" + struct.pack("<IIIIIIII", 0, fmt, w, h, mips, w, h, 0)
    return header + palette + b"".join(reversed(levels))


save("tex_reader", "argb.tex", tex(2, 4, 4, 1, [bytes(range(64))]))
save("tex_reader", "dxt1.tex", tex(10, 8, 8, 2, [bytes(32), bytes(8)]))
save("tex_reader", "dxt5.tex", tex(14, 4, 4, 1, [bytes(range(16))]))
save("tex_reader", "p8.tex", tex(9, 4, 4, 1, [bytes(range(16))], bytes(768)))
save("tex_reader", "565.tex", tex(8, 4, 4, 1, [bytes(range(32))]))


def tga(kind, bits, w, h, data, desc=0):
    return struct.pack("<BBBHHBHHHHBB", 0, 0, kind, 0, 0, 0, 0, 0, w, h, bits, desc) + data


save("targa_reader", "plain24.tga", tga(2, 24, 2, 2, bytes(range(12))))
save("targa_reader", "plain32.tga", tga(2, 32, 2, 2, bytes(range(16)), 0x28))
save("targa_reader", "rle24.tga", tga(10, 24, 4, 1, b"\x81\x01\x02\x03\x01\x04\x05\x06\x07\x08\x09"))


# Output-unit archives of two units in each form: OU.BIN as BIN_SAFE (LF and CR LF header) and as the BINARY
# archive the first game ships (with the empty line after the header and without), OU.CSL in the ANSI code page
# and in UTF-8.
OU_UNITS = [("DIA_Kestrel_Hello_15_00", "Gr\u00fc\u00df dich, Fremder."), ("DIA_Kestrel_Bye_08_01", "")]


def ou_header(archiver, mode, eol):
    lines = ["ZenGin Archive", "ver 1", archiver, mode, "saveGame 0", "date 1.1.2026 12:00:00", "user seed", "END"]
    return "".join(line + eol for line in lines).encode("ascii")


def ou_bin_safe(eol):
    def string(s):
        return b"\x01" + struct.pack("<H", len(s)) + s

    def key(k):
        return b"\x12" + struct.pack("<I", k)

    body = string(b"[% zCCSLib 0 0]") + key(0) + b"\x02" + struct.pack("<I", len(OU_UNITS))
    for i, (name, text) in enumerate(OU_UNITS):
        k = 3 * i
        n = name.encode("cp1252")
        body += string(b"[%% zCCSBlock 0 %d]" % (k + 1)) + key(1) + string(n)
        body += key(2) + b"\x02" + struct.pack("<I", 1) + key(3) + b"\x03" + struct.pack("<f", 0.0)
        body += string(b"[%% zCCSAtomicBlock 0 %d]" % (k + 2))
        body += string(b"[%% oCMsgConversation:oCNpcMessage:zCEventMessage 0 %d]" % (k + 3))
        body += key(4) + b"\x11" + struct.pack("<I", 0) + key(5) + string(text.encode("cp1252"))
        body += key(6) + string(n + b".WAV") + string(b"[]") * 3
    body += string(b"[]")
    header = ou_header("zCArchiverBinSafe", "BIN_SAFE", eol)
    keys = [(b"text", 5, 13), (b"numOfBlocks", 2, 39), (b"name", 6, 41), (b"subBlock0", 3, 50),
            (b"blockName", 1, 68), (b"subType", 4, 74), (b"NumOfItems", 0, 93)]
    table = struct.pack("<I", len(keys)) + b"".join(struct.pack("<HHI", len(k), i, h) + k for k, i, h in keys)
    offset = len(header) + 12 + len(body)
    return header + struct.pack("<III", 2, 3 * len(OU_UNITS) + 1, offset) + body + table


def ou_binary(empty_line):
    def obj(cls, index, content):
        names = b"%\x00" + cls + b"\x00"
        return struct.pack("<IHI", 10 + len(names) + len(content), 0, index) + names + content

    items = struct.pack("<I", len(OU_UNITS))
    for i, (name, text) in enumerate(OU_UNITS):
        n = name.encode("cp1252")
        message = b"\x00" + text.encode("cp1252") + b"\x00" + n.upper() + b".WAV\x00"
        atomic = obj(b"zCCSAtomicBlock", 3 * i + 2,
                     obj(b"oCMsgConversation:oCNpcMessage:zCEventMessage", 3 * i + 3, message))
        items += obj(b"zCCSBlock", 3 * i + 1, n + b"\x00" + struct.pack("<If", 1, 0.0) + atomic)
    header = ou_header("zCArchiverGeneric", "BINARY", "\n") + b"objects 0        \nEND\n"
    return header + (b"\n" if empty_line else b"") + obj(b"zCCSLib", 0, items)


def ou_csl(encoding):
    lines = ["objects %d" % (3 * len(OU_UNITS) + 1), "END", "", "[% zCCSLib 0 0]",
             "\tNumOfItems=int:%d" % len(OU_UNITS)]
    for i, (name, text) in enumerate(OU_UNITS):
        k = 3 * i
        lines += ["[%% zCCSBlock 0 %d]" % (k + 1), "blockName=string:" + name, "numOfBlocks=int:1",
                  "subBlock0=float:0", "[%% zCCSAtomicBlock 0 %d]" % (k + 2),
                  "[%% oCMsgConversation:oCNpcMessage:zCEventMessage 0 %d]" % (k + 3), "subType=enum:0",
                  "text=string:" + text, "name=string:" + name + ".WAV", "[]", "[]", "[]"]
    lines.append("[]")
    return ou_header("zCArchiverGeneric", "ASCII", "\r\n") + "".join(l + "\r\n" for l in lines).encode(encoding)


save("ou_archive", "bin_safe.bin", ou_bin_safe("\n"))
save("ou_archive", "bin_safe_crlf.bin", ou_bin_safe("\r\n"))
save("ou_archive", "binary.bin", ou_binary(True))
save("ou_archive", "binary_no_empty_line.bin", ou_binary(False))
save("ou_archive", "ansi.csl", ou_csl("cp1252"))
save("ou_archive", "utf8.csl", ou_csl("utf-8"))
def crlf(lines):
    return "".join(line + "\r\n" for line in lines).encode("utf-8")


# Settings files: a whole one as the program writes it (version, then one value per line), a short one and
# one from before 3.4.0.
settings = ["4", "9", "0", "0"] + ["1"] * 13 + ["C:\\Program Files\\Gothic II"] + ["1", "1", "0"] + ["1"] * 20
settings += ["C:\\Program Files\\Gothic I", "C:\\Program Files\\Gothic II", "1", "$002F2F2F", "clWhite",
             "DejaVu Sans Mono", "10", "clGreen", "$00FF8000", "clBlue", "clRed", "clPurple", "clMaroon", "clNavy"]
settings += ["0"] * (94 - len(settings)) + ["1252"]
save("settings_file", "whole.dat", crlf(settings))
save("settings_file", "short.dat", crlf(["4", "5", "1", "2", "1", "0"]))
save("settings_file", "old.dat", crlf(["3", "3", "9", "5"]))

# Language files: one text per line.
save("language_file", "short.dat", crlf(["Mervalind", "File", "New", "Open", "\u00c4nderungen: %1"]))
save("language_file", "ansi.dat", b"Datei\r\n\xc4nderung\r\n\xd6ffnen\r\n")

# Help list: the count, then six lines per item; descriptions: the count, then name and text.
save("help_list", "hlp_lst.dat", crlf(["2", "func", "void", "B_Say", "(var C_NPC slf)", "B_Say.d", "C:\\S\\",
                                       "const", "int", "MAX", "= 5;", "Const.d", "C:\\S\\"]))
save("help_list", "dsc_lst.dat", crlf(["1", "B_Say", "Lets an NPC speak."]))

script = (b"// comment\r\nconst int MAX_X = 5; /* block */\r\nvar string name;\r\n"
          b"func void B_Say(var C_NPC slf, var string text) { AI_Output(self, other, \"DIA_1\"); //Hello\r\n};\r\n"
          b"instance PC_Hero(C_NPC) { name = \"Hero\"; };\r\nprototype Mst_Default(C_NPC) {};\r\n"
          b"class C_Item { var int id; };\r\n")
save("script_scanner", "decls.d", script)
save("script_parser", "decls.d", script)
save("script_parser", "bodies.d", b"// Gr\xfc\xdfe\r\nfunc int F(var int a, var C_NPC n) {\r\n\tvar int x, y; x = a + 2 * 3 == 7 && !a || y;\r\n"
                                  b"\tif x { n.id += 1; } else if (y) { return Hlp_Random(x); } else { s = \"open;\r\n\t};\r\n"
                                  b"\treturn -1.5; };\r\nconst string L[2] = {\"a\", \"b\"};\r\ninstance self, other (C_NPC);\r\n/* left open")
save("syntax_checks", "decls.d", script)
save("syntax_checks", "broken.d", b"func void X() {\r\n if (a) {\r\n }\r\n x;\r\n AI_Output(self, other, \"DIA_1\");\r\n"
                                  b" AI_Output(self, other, \"DIA_1\"); //Other\r\n s = \"open;\r\n/* left open\r\n")

zen_head = b"ZenGin Archive\nver 1\nzCArchiverGeneric\nASCII\nsaveGame 0\nEND\nobjects 3\nEND\n\n"
item = (b"\t\t[% oCItem:zCVob 47105 2]\n\t\t\tvobName=string:ITFO_APPLE\n\t\t\titemInstance=string:\n"
        b"\t\t\tamount=int:1\n\t\t[]\n")
save("zen_text", "world.zen", zen_head + b"[% oCWorld:zCWorld 64513 0]\n\t[VobTree % 0 1]\n" + item + b"\t[]\n[]\n")
save("zen_text", "mesh.zen", zen_head + b"[% oCWorld:zCWorld 64513 0]\n\t[MeshAndBsp % 0 0]\n\x01\x00\n\r\xff\n\t[]\n[]\n")
save("zen_text", "names.txt", b"WORLD_001.ZEN\r\nWORLD_010.ZEN\r\nSub/CAVE_2.ZEN\r\nNEWWORLD_PART_003.ZEN\r\nX_.ZEN\r\n")

# A Windows program whose one icon group names one 16 x 16 icon (a 32-bit DIB with its mask).
def pe_with_icon():
    dib = struct.pack("<IiiHHIIiiII", 40, 16, 32, 1, 32, 0, 0, 0, 0, 0, 0) + b"\x28\x1e\xc8\xff" * 256 + b"\0" * 64
    group = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHIH", 16, 16, 0, 0, 1, 32, len(dib), 7)
    rsrc = bytearray(0x100)
    def put(at, fmt, *v):
        struct.pack_into(fmt, rsrc, at, *v)
    put(14, "<H", 2); put(16, "<II", 3, 0x80000030); put(24, "<II", 14, 0x80000060)
    put(0x30 + 14, "<H", 1); put(0x30 + 16, "<II", 7, 0x80000048)
    put(0x48 + 14, "<H", 1); put(0x48 + 16, "<II", 0x409, 0x90)
    put(0x60 + 14, "<H", 1); put(0x60 + 16, "<II", 1, 0x80000078)
    put(0x78 + 14, "<H", 1); put(0x78 + 16, "<II", 0x409, 0xA0)
    put(0x90, "<II", 0x1100, len(dib)); put(0xA0, "<II", 0x10C0, len(group))
    rsrc[0xC0:0xC0 + len(group)] = group
    rsrc = bytes(rsrc) + dib
    rsrc += b"\0" * (-len(rsrc) % 0x200)
    head = bytearray(0x200)
    head[0:2] = b"MZ"
    struct.pack_into("<I", head, 0x3C, 0x80)
    head[0x80:0x84] = b"PE\0\0"
    struct.pack_into("<HH", head, 0x84, 0x14C, 1)
    struct.pack_into("<H", head, 0x94, 224)
    struct.pack_into("<H", head, 0x98, 0x10B)
    struct.pack_into("<I", head, 0x98 + 92, 16)
    struct.pack_into("<II", head, 0x98 + 96 + 16, 0x1000, len(rsrc))
    section = 0x98 + 224
    head[section:section + 8] = b".rsrc\0\0\0"
    struct.pack_into("<IIII", head, section + 8, len(rsrc), 0x1000, len(rsrc), 0x200)
    return bytes(head) + rsrc


save("pe_icon", "icon.exe", pe_with_icon())
save("pe_icon", "plain.exe", pe_with_icon()[:0x200])


# Camp files: the name, then per list its header, count and waypoints, last the smalltalk grouping; one in the
# ANSI code page, one in UTF-8 behind a mark.
def camp(name, lists, pairs, encoding, mark=b""):
    sections = ["Sleep", "Guard", "Stand", "Sit Campfire", "Sit Bench", "Smalltalk", "Pee"]
    lines = ["[Campsite Name]", name]
    for section, waypoints in zip(sections, lists):
        lines += ["[%s WPs]" % section, str(len(waypoints))] + waypoints
    lines += ["[Smalltalk in Pairs]", "1" if pairs else "0"]
    return mark + "".join(line + "\r\n" for line in lines).encode(encoding)


camp_lists = [["OC_BED_01", "OC_BED_02"], ["OC_GATE"], [], ["OC_FIRE_01"], [], ["OC_TALK_01", "OC_TALK_02"], ["OC_PEE"]]
save("camp_file", "ansi.cmp", camp("B\u00fcrgerlager", camp_lists, True, "cp1252"))
save("camp_file", "utf8.cmp", camp("\u041b\u0430\u0433\u0435\u0440\u044c", camp_lists, False, "utf-8", b"\xef\xbb\xbf"))

# Project files: one script path per line.
save("project_list", "project.mvf", crlf(["C:\\Gothic II\\_work\\Data\\Scripts\\Content\\Story\\B_Say.d",
                                          "D:\\Mod\\Dialoge\\DIA_Kestrel.d", "/home/mod/Sk\u00e4lde.d"]))

# Text Ex-Importer lists: script documents, then the list, parted by form feeds.
dialogue = (b"instance ItMi_Seed (C_Item) { name = \"Seed\"; description = \"A seed\"; };\r\n"
            b"func void DIA_Kestrel_Hello_Info () {\r\n\tAI_Output (self, other, \"DIA_Kestrel_Hello_15_00\"); //Hello there.\r\n"
            b"\tB_LogEntry (TOPIC_Seeds, \"Kestrel sells seeds.\");\r\n\tAI_Output (other, self, \"DIA_Kestrel_Hello_08_01\"); //\r\n};\r\n")
save("text_list", "two_documents.txt", dialogue + b"\f" + dialogue.replace(b"Seed", b"Stone") + b"\f"
     + b"Samen\r\nEin Samen\r\nKestrel verkauft Samen.\r\nStein\r\nEin Stein\r\nKestrel verkauft Steine.\r\n"
       b"Hallo.\r\n\r\nHallo.\r\n\r\n")

# OU Im/Exporter panes: the first byte picks the encoding box (code, direction), then names, form feed, subtitles.
save("ou_lists", "panes.txt", b"\x18" + crlf([n for n, _ in OU_UNITS]) + b"\f" + crlf([t for _, t in OU_UNITS]))
save("ou_lists", "utf8_panes.txt", b"\x00" + crlf(["DIA_A_1", "DIA_B_2"]) + b"\f" + crlf(["\u00dcberall", "\u0416"]))
save("ou_scanner", "dialogue.d", b'instance DIA_X (C_INFO)\r\n{\r\n};\r\nfunc void DIA_X_Info ()\r\n{\r\n'
     b'\tAI_Output (self, other, "DIA_X_15_00"); //Gr\xfc\xdf dich\r\n\t/* AI_Output(self,other,"NO"); //no */\r\n'
     b'\tAI_Output (other, self, "DIA_X_07_01"); //\xc4h, ja.\r\n};\r\n')
save("ou_scanner", "svm.d", b'instance SVM_1 (C_SVM)\r\n{\r\n\tSmalltalk01 = "SVM_1_Smalltalk01"; //Text\r\n};\r\n')
