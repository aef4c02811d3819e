#!/usr/bin/env python3
"""Deterministic synthetic MP3 files for the readers benchmark and fuzzing.

  make-corpus.py corpus DIR [--files N] [--seed S]   nested folders of N files
  make-corpus.py seeds DIR                            small seed files per fuzz target
  make-corpus.py library DIR [--files N] [--seed S]   a Japanese music library

Every file is built from one seeded random generator, so the same arguments
give the same bytes on every machine. The corpus holds ID3v2.3 and 2.4 tags
(some with UTF-16 or UTF-8 texts, some with 30-60 KB picture frames, a few
with Shift_JIS texts), CBR and Xing VBR MPEG-1 Layer III frames, and an
ID3v1 tag on half of the files.

The library is what a user's disk holds: artist and album folders with
Japanese names, ten tracks an album (as many albums and artists as the
files need), every file with an ID3v2.3 tag whose
texts are code page 932 on some albums and UTF-16 on the others, and an
ID3v1 tag with a genre code. The seed picks the first album.
"""
import argparse
import os
import random
import struct

BITRATES = [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320]
SJIS_WORDS = ["日本の歌", "夜明け", "ソフト", "表現", "青い空", "ｶﾀｶﾅ"]
WORDS = ["blue", "night", "river", "song", "light", "road", "dream", "stone", "fire", "rain"]


def syncsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])


def frame_header(bitrate_index, mono=False, padding=False):
    # MPEG-1 Layer III, no CRC, 44.1 kHz.
    h2 = (bitrate_index << 4) | (0x02 if padding else 0)
    h3 = 0xC0 if mono else 0x40
    return bytes([0xFF, 0xFB, h2, h3])


def frame_length(bitrate_index):
    return 144 * BITRATES[bitrate_index] * 1000 // 44100


def audio_frames(rng, vbr, count):
    if not vbr:
        index = rng.choice([9, 10, 11])  # 128, 160, 192 kbit/s
        frame = frame_header(index) + bytes(frame_length(index) - 4)
        return frame * count
    # The first frame carries the Xing header behind 32 bytes of side information.
    first = bytearray(frame_header(9) + bytes(frame_length(9) - 4))
    first[36:48] = b"Xing" + struct.pack(">II", 0x0F, count)
    out = bytearray(first)
    for _ in range(count - 1):
        index = rng.choice([7, 8, 9, 10, 11, 12])
        out += frame_header(index) + bytes(frame_length(index) - 4)
    return bytes(out)


def text_value(text, encoding):
    if encoding == 0:
        return b"\x00" + text.encode("cp932")
    if encoding == 1:
        return b"\x01\xff\xfe" + text.encode("utf-16-le")
    return b"\x03" + text.encode("utf-8")


def frame(version, frame_id, value, flags=0):
    size = syncsafe(len(value)) if version == 4 else struct.pack(">I", len(value))
    return frame_id.encode() + size + bytes([0, flags]) + value


def id3v2(rng, version, texts, encoding, picture, padding):
    title, artist, album, year, genre, track, comment = texts
    frames = b"".join([
        frame(version, "TIT2", text_value(title, encoding)),
        frame(version, "TPE1", text_value(artist, encoding)),
        frame(version, "TALB", text_value(album, encoding)),
        frame(version, "TDRC" if version == 4 else "TYER", text_value(year, 0)),
        frame(version, "TCON", text_value(genre, 0)),
        frame(version, "TRCK", text_value(track, 0)),
    ])
    lang = b"eng"
    if encoding == 1:
        comm = b"\x01" + lang + b"\xff\xfe\x00\x00" + b"\xff\xfe" + comment.encode("utf-16-le")
    else:
        comm = bytes([encoding]) + lang + b"\x00" + comment.encode("cp932" if encoding == 0 else "utf-8")
    frames += frame(version, "COMM", comm)
    frames += frame(version, "TXXX", b"\x00note\x00" + bytes(rng.randrange(10, 60)))
    if picture:
        data = bytes(rng.getrandbits(8) for _ in range(64)) * (picture // 64)
        frames += frame(version, "APIC", b"\x00image/jpeg\x00\x03\x00" + data)
    body = frames + bytes(padding)
    return b"ID3" + bytes([version, 0, 0]) + syncsafe(len(body)) + body


def id3v1(title, artist, album, year, comment, track, genre):
    def field(text, n):
        return text.encode("cp932")[:n].ljust(n, b"\x00")
    return (b"TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4) +
            field(comment, 28) + b"\x00" + bytes([track & 0xFF, genre]))


def riff(audio, info):
    data = b"data" + struct.pack("<I", len(audio)) + audio + (b"\x00" if len(audio) % 2 else b"")
    lst = b"LIST" + struct.pack("<I", len(info)) + info
    body = b"RMP3" + data + lst
    return b"RIFF" + struct.pack("<I", len(body)) + body


def sub_chunk(chunk_id, text):
    value = text.encode("cp932") + b"\x00"
    return chunk_id.encode() + struct.pack("<I", len(value)) + value + (b"\x00" if len(value) % 2 else b"")


def one_file(rng, number, small=False, picture_size=None):
    sjis = rng.random() < 0.05
    words = SJIS_WORDS if sjis else WORDS
    title = " ".join(rng.choice(words) for _ in range(rng.randrange(1, 4)))
    artist = rng.choice(words) + " band"
    album = rng.choice(words) + " album"
    year = str(rng.randrange(1970, 2009))
    genre = rng.choice(["Rock", "(17)", "Jazz", "Pop"])
    track = "%d/%d" % (number % 20 + 1, 20)
    comment = "comment " + rng.choice(words)
    version = 3 if rng.random() < 0.6 else 4
    r = rng.random()
    encoding = 0 if sjis or r < 0.6 else (1 if version == 3 or r < 0.8 else 3)
    picture = 0
    if rng.random() < 0.3:
        picture = 100 if small else rng.randrange(30000, 60000)
    if picture_size is not None:
        picture = picture_size
    padding = rng.randrange(0, 2048) if not small else rng.randrange(0, 32)
    vbr = rng.random() < 0.3
    audio = audio_frames(rng, vbr, rng.randrange(3, 6) if small else rng.randrange(20, 80))
    out = b""
    if rng.random() < 0.95:
        out += id3v2(rng, version, (title, artist, album, year, genre, track, comment), encoding, picture, padding)
    out += audio
    if rng.random() < 0.5:
        out += id3v1(title, artist, album, year, comment, number % 20 + 1, rng.randrange(0, 148))
    return out


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def corpus(folder, files, seed):
    rng = random.Random(seed)
    for n in range(files):
        artist, album, track = n // 200, (n // 20) % 10, n % 20
        path = os.path.join(folder, "artist%02d" % artist, "album%02d" % album, "%02d track.mp3" % (track + 1))
        write(path, one_file(rng, n))


def seeds(folder):
    rng = random.Random(1)
    for n in range(12):
        data = one_file(rng, n, small=True)
        write(os.path.join(folder, "MediaFileFuzz", "file%02d.mp3" % n), data)
        write(os.path.join(folder, "MpegFrameFuzz", "file%02d.mp3" % n), data)
        if data.startswith(b"ID3"):
            size = 10 + sum((b & 0x7F) << (7 * (3 - i)) for i, b in enumerate(data[6:10]))
            write(os.path.join(folder, "Id3v2Fuzz", "tag%02d.bin" % n), data[:size])
        if data[-128:-125] == b"TAG":
            write(os.path.join(folder, "Id3v1Fuzz", "tail%02d.bin" % n), data[-200:])
    # Larger than one read block of the reader, so that the fuzzer's inputs
    # may grow past it.
    write(os.path.join(folder, "MediaFileFuzz", "picture.mp3"), one_file(rng, 12, small=True, picture_size=6000))
    info = b"INFO" + sub_chunk("INAM", "Song") + sub_chunk("IART", "日本") + sub_chunk("ICMT", "c")
    rmp3 = riff(audio_frames(rng, False, 3), info)
    write(os.path.join(folder, "RiffInfoFuzz", "rmp3.bin"), rmp3)
    write(os.path.join(folder, "RiffInfoFuzz", "info.bin"), info)
    write(os.path.join(folder, "MediaFileFuzz", "rmp3.mp3"), rmp3 + id3v1("t", "a", "b", "2001", "c", 3, 17))
    write(os.path.join(folder, "GenreTableFuzz", "genres.txt"),
          "// genres\r\n0.Blues\r\n17.Rock\r\n9. Top 40\r\n/x\r\n256.Foo\r\n12.ソル\r\n".encode("cp932"))


# (artist, album, genre code, genre name) of the library, and its titles.
LIBRARY_ALBUMS = [
    ("青木ミナト", "夜明けの街", 13, "Pop"),
    ("青木ミナト", "海へ", 13, "Pop"),
    ("桜井ハルカ", "春の風", 8, "Jazz"),
    ("月光楽団", "真夜中の交響曲", 32, "Classical"),
    ("山田タロウとロードス", "遠い道", 17, "Rock"),
    ("ジョニー北村", "ベスト・コレクション", 2, "Country"),
    ("小林ユキ", "白い雪", 13, "Pop"),
    ("雷鳴", "稲妻", 9, "Metal"),
]
LIBRARY_TITLES = ["夜明け", "青い空", "雨の日", "帰り道", "星降る夜", "風のうた", "約束", "花火", "遠い海",
                  "君の名前", "旅立ち", "夏の終わり", "光の中へ", "さよなら", "ふるさと", "朝の光"]


def library_album(seed, number):
    """The album of the given number (ten tracks each): the table's albums
    first, then their sequels ("海へ 2"), and once those run to 8, the same
    by new artists ("青木ミナト (2)"), so that every album has a folder of
    its own however many files are asked for."""
    artist, album, code, genre = LIBRARY_ALBUMS[(seed + number) % len(LIBRARY_ALBUMS)]
    round_ = number // len(LIBRARY_ALBUMS)
    generation, sequel = divmod(round_, 8)
    if sequel:
        album = "%s %d" % (album, sequel + 1)
    if generation:
        artist = "%s (%d)" % (artist, generation + 1)
    return artist, album, code, genre


def library(folder, files, seed):
    rng = random.Random(seed)
    written = set()
    for n in range(files):
        artist, album, code, genre = library_album(seed, n // 10)
        track = n % 10 + 1
        title = LIBRARY_TITLES[(n * 7 + seed) % len(LIBRARY_TITLES)]
        year = str(1995 + (seed + n // 10) % 9)
        encoding = 1 if (n // 10) % 2 else 0
        texts = (title, artist, album, year, genre, "%d/10" % track, "%sの%d曲目" % (album, track))
        data = id3v2(rng, 3, texts, encoding, 0, rng.randrange(0, 256))
        data += audio_frames(rng, rng.random() < 0.3, rng.randrange(40, 120))
        data += id3v1(title, artist, album, year, "", track, code)
        path = os.path.join(folder, artist, album, "%02d %s.mp3" % (track, title))
        if path in written:
            raise SystemExit("make-corpus.py: file %d would overwrite %s" % (n + 1, path))
        written.add(path)
        write(path, data)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("kind", choices=["corpus", "seeds", "library"])
    parser.add_argument("folder")
    parser.add_argument("--files", type=int, default=10000)
    parser.add_argument("--seed", type=int, default=2008)
    args = parser.parse_args()
    if args.kind == "corpus":
        corpus(args.folder, args.files, args.seed)
    elif args.kind == "library":
        library(args.folder, args.files, args.seed)
    else:
        seeds(args.folder)


if __name__ == "__main__":
    main()
