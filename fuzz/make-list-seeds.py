#!/usr/bin/env python3
"""Writes the seed files of ListFileFuzz, RefFileFuzz and OldListFuzz: small
media list files of each version (with empty, full-length and Japanese
texts), reference list files and version 1.5 cache files, made from the
formats' own layout."""
import os
import struct
import sys

root = os.path.dirname(os.path.abspath(__file__))


def text(data, size):
    data = data[: size - 1]
    return struct.pack("<I", len(data) + 1) + data + b"\0"


def header(version, count, flags=0x22):
    h = b"TDLE" + struct.pack("<IIII", 1160, version, count, flags)
    h += b"seed list".ljust(256, b"\0") + b"".ljust(256, b"\0")
    h += b"C:\\seed.MLF".ljust(260, b"\0") + b"D:\\music".ljust(260, b"\0")
    volume = struct.pack("<QQQ", 1, 2, 3) + b"DISC".ljust(36, b"\0") + struct.pack("<III", 0x1234ABCD, 255, 0)
    volume += b"NTFS".ljust(12, b"\0") + struct.pack("<I", 3)
    assert len(volume) == 88
    h += b"\0" * 4 + volume + bytes(range(16))
    assert len(h) == 1160
    return h


def record(i, version):
    r = b"MPTI" + struct.pack("<III", 1760, version, 0x12)
    japanese = "夜の歌".encode("cp932")
    for t in (b"Artist %d" % i, b"", japanese, b"Rock", b"2001", b"x" * 127):
        r += text(t, 128)
    r += struct.pack("<ii", i, 17) + bytes(28)
    for t in (b"D:\\music\\%d.mp3" % i, b"%d" % i, b"music"):
        r += text(t, 260)
    r += struct.pack("<Q", 0x01D000000000 + i) + bytes(88) + struct.pack("<I", i) + bytes(12) + bytes(16)
    if version == 0x00020002:
        r += struct.pack("<IIqII", i, 0, 1700000000 + i, 0, 0)
    return r


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


lists = os.path.join(root, "seeds", "ListFileFuzz")
write(lists, "current-3.MLF", header(0x00020002, 3) + b"".join(record(i, 0x00020002) for i in range(3)))
write(lists, "v2000-2.MLF", header(0x00020000, 2) + b"".join(record(i, 0x00020000) for i in range(2)))
write(lists, "v2001-1.MLF", header(0x00020001, 1) + record(0, 0x00020002))
write(lists, "empty-list.MLF", header(0x00020002, 0, 0x00080000))

refs = os.path.join(root, "seeds", "RefFileFuzz")
magic = b"Velmorandine_RefTableDatasREFT" + struct.pack("<I", 0x00020000)
entries = b"".join(bytes([i] * 16) + bytes([i + 1] * 16) + struct.pack("<i", i % 2) for i in range(3))
write(refs, "three.rt", magic + struct.pack("<I", 3) + entries)
write(refs, "empty.rt", magic + struct.pack("<I", 0))


def counted(data):
    return struct.pack("<I", len(data)) + data


def old_record(i):
    r = b"INFO"
    for t in (b"title %d" % i, b"artist\0pad", b"", "夜".encode("cp932"), b"x", b"y"):
        r += counted(t)
    for v in (i, 2, 3):
        r += counted(struct.pack("<I", v))
    r += counted(b"D:\\old\\%d.mp3" % i) + counted(b"")
    r += counted(struct.pack("<I", 7)) + counted(struct.pack("<Q", 8)) + bytes(16) + bytes([i]) * 16
    return r


old = os.path.join(root, "seeds", "OldListFuzz")
for version in (b"3.50", b"3.55", b"3.63"):
    body = b"Borlacinth Cashfile header Ver" + version + bytes(1056) + struct.pack("<I", 2)
    write(old, "ver%s.MFL" % version.decode(), body + old_record(0) + old_record(1))
write(old, "ver3.00.MFL", b"Borlacinth Cashfile header Ver3.00" + bytes(1060))
sys.exit(0)
