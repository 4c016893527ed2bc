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
