#!/usr/bin/env python3
"""Deterministic synthetic MP3 files for the readers benchmark and fuzzing.

  make-corpus.py corpus DIR [--files N] [--seed S]   nested folders of N files
  make-corpus.py seeds DIR                            small seed files per fuzz target
  make-corpus.py library DIR [--files N] [--seed S]   a Japanese music library
  make-corpus.py mixed DIR [--files N] [--seed S]     the corpus's folders, of every coding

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

The mixed corpus has the corpus's folders and file count, its files of
every coding a scan takes: two in five MP3 files as in the corpus, then
FLAC (a third with a 30-60 KB picture block before the comment), Ogg
Vorbis (some with a comment across pages), Ogg Opus, and MP4 with AAC
(half with the movie box after the audio) or ALAC; the tags UTF-8, some
Japanese, the audio 20-80 KB as the MP3 files' is.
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


def vorbis_comment(fields):
    out = struct.pack("<I", 4) + b"seed" + struct.pack("<I", len(fields))
    for f in fields:
        f = f.encode("utf-8")
        out += struct.pack("<I", len(f)) + f
    return out


SEED_FIELDS = ["TITLE=夜明け", "ARTIST=Band", "album=Record", "DATE=1999", "COMMENT=c", "GENRE=Rock",
               "TRACKNUMBER=3/12"]


def flac_block(kind, body, last=False):
    return bytes([kind | (0x80 if last else 0)]) + struct.pack(">I", len(body))[1:] + body


def flac(picture):
    info = bytearray(34)
    rate, channels, bits, samples = 44100, 2, 16, 441000
    info[10:14] = bytes([rate >> 12, (rate >> 4) & 0xFF, ((rate & 15) << 4) | ((channels - 1) << 1) | ((bits - 1) >> 4),
                         (((bits - 1) & 15) << 4) | (samples >> 32)])
    info[14:18] = struct.pack(">I", samples & 0xFFFFFFFF)
    blocks = flac_block(0, bytes(info))
    if picture:
        blocks += flac_block(6, b"p" * 300)
    blocks += flac_block(4, vorbis_comment(SEED_FIELDS)) + flac_block(1, bytes(16), True)
    return b"fLaC" + blocks + b"\xFF\xF8" + bytes(100)


def ogg_crc(data):
    crc = 0
    for c in data:
        crc ^= c << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) & 0xFFFFFFFF if crc & 0x80000000 else (crc << 1) & 0xFFFFFFFF
    return crc


def ogg_page(sequence, kind, granule, packets):
    table, body = b"", b""
    for packet in packets:
        n = len(packet)
        table += b"\xFF" * (n // 255) + bytes([n % 255])
        body += packet
    page = b"OggS\0" + bytes([kind]) + struct.pack("<QIII", granule, 0x1234, sequence, 0) + bytes([len(table)])
    page += table + body
    return page[:22] + struct.pack("<I", ogg_crc(page)) + page[26:]


def ogg(opus):
    if opus:
        head = b"OpusHead\x01\x02" + struct.pack("<HIhB", 312, 44100, 0, 0)
        tags = b"OpusTags" + vorbis_comment(SEED_FIELDS)
        granule = 48000 + 312
    else:
        head = b"\x01vorbis" + struct.pack("<IBIiiiB", 0, 2, 44100, 0, 128000, 0, 0xB8) + b"\x01"
        tags = b"\x03vorbis" + vorbis_comment(SEED_FIELDS) + b"\x01"
        granule = 44100
    return ogg_page(0, 2, 0, [head]) + ogg_page(1, 0, 0, [tags]) + ogg_page(2, 4, granule, [b"a" * 50, b"b" * 60])


def box(kind, body):
    return struct.pack(">I", len(body) + 8) + kind + body


def full_box(kind, body):
    return box(kind, bytes(4) + body)


def mp4(alac, moov_last):
    if alac:
        config = full_box(b"alac", struct.pack(">IBBBBBBHIII", 4096, 0, 16, 40, 10, 14, 2, 255, 0, 1000000, 44100))
        entry = box(b"alac", bytes(6) + struct.pack(">H", 1) + bytes(8) + struct.pack(">HH", 2, 16) + bytes(4) +
                    struct.pack(">I", 44100 << 16) + config)
    else:
        decoder = b"\x40\x15" + bytes(3) + struct.pack(">II", 256000, 128000) + b"\x05\x02\x12\x10"
        es = b"\x00\x01\x00\x04" + bytes([len(decoder)]) + decoder + b"\x06\x01\x02"
        entry = box(b"mp4a", bytes(6) + struct.pack(">H", 1) + bytes(8) + struct.pack(">HH", 2, 16) + bytes(4) +
                    struct.pack(">I", 44100 << 16) + full_box(b"esds", b"\x03" + bytes([len(es)]) + es))
    handler = full_box(b"hdlr", bytes(4) + b"soun" + bytes(13))
    mdhd = full_box(b"mdhd", bytes(8) + struct.pack(">II", 44100, 44100 * 10) + bytes(4))
    stbl = box(b"stbl", full_box(b"stsd", struct.pack(">I", 1) + entry))
    trak = box(b"trak", box(b"mdia", mdhd + handler + box(b"minf", stbl)))

    def atom(kind, data_kind, value):
        return box(kind, box(b"data", struct.pack(">II", data_kind, 0) + value))

    ilst = (atom(b"\xA9nam", 1, "夜明け".encode("utf-8")) + atom(b"\xA9ART", 1, b"Band") +
            atom(b"trkn", 0, struct.pack(">HHHH", 0, 3, 12, 0)) + atom(b"gnre", 0, struct.pack(">H", 18)))
    udta = box(b"udta", full_box(b"meta", full_box(b"hdlr", bytes(4) + b"mdir" + bytes(13)) + box(b"ilst", ilst)))
    mvhd = full_box(b"mvhd", bytes(8) + struct.pack(">II", 1000, 10000) + bytes(80))
    moov = box(b"moov", mvhd + trak + udta)
    ftyp = box(b"ftyp", b"M4A \0\0\0\0M4A mp42isom")
    mdat = box(b"mdat", bytes(200))
    return ftyp + (mdat + moov if moov_last else moov + mdat)


def mixed_texts(rng):
    words = SJIS_WORDS if rng.random() < 0.05 else WORDS
    return [
        "TITLE=" + " ".join(rng.choice(words) for _ in range(rng.randrange(1, 4))),
        "ARTIST=" + rng.choice(words) + " band",
        "ALBUM=" + rng.choice(words) + " album",
        "DATE=%d" % rng.randrange(1970, 2027),
        "GENRE=" + rng.choice(["Rock", "Jazz", "Pop"]),
        "TRACKNUMBER=%d/20" % rng.randrange(1, 21),
        "COMMENT=comment " + rng.choice(words),
    ]


def flac_file(rng, fields, picture, audio):
    info = bytearray(34)
    rate, channels, bits = rng.choice([44100, 48000, 96000]), 2, rng.choice([16, 24])
    samples = rate * rng.randrange(120, 400)
    info[10:14] = bytes([rate >> 12, (rate >> 4) & 0xFF, ((rate & 15) << 4) | ((channels - 1) << 1) | ((bits - 1) >> 4),
                         (((bits - 1) & 15) << 4) | (samples >> 32)])
    info[14:18] = struct.pack(">I", samples & 0xFFFFFFFF)
    blocks = flac_block(0, bytes(info)) + flac_block(3, bytes(18 * 20))
    if picture:
        blocks += flac_block(6, bytes(rng.getrandbits(8) for _ in range(64)) * (picture // 64))
    blocks += flac_block(4, vorbis_comment(fields)) + flac_block(1, bytes(rng.randrange(0, 8192)), True)
    return b"fLaC" + blocks + b"\xFF\xF8" + bytes(audio)


def ogg_pages(serial, headers, audio, last_granule):
    # Each header packet on pages of its own (a long comment spans pages,
    # see ogg_lacing), the audio packets sixteen to a page.
    pages, sequence = [], 0
    for packet in headers:
        for part in ogg_lacing(packet):
            pages.append((sequence, part))
            sequence += 1
    for i in range(0, len(audio), 16):
        pages.append((sequence, audio[i:i + 16]))
        sequence += 1
    out = b""
    for n, (sequence, content) in enumerate(pages):
        kind = 2 if n == 0 else 0
        last = n == len(pages) - 1
        if last:
            kind |= 4
        if isinstance(content, tuple):
            continued, segment = content
            if continued:
                kind |= 1
            table = segment[0]
            body = segment[1]
        else:
            table, body = b"", b""
            for packet in content:
                table += b"\xFF" * (len(packet) // 255) + bytes([len(packet) % 255])
                body += packet
        granule = last_granule if last else 0
        page = b"OggS\0" + bytes([kind]) + struct.pack("<QIII", granule, serial, sequence, 0) + bytes([len(table)])
        page += table + body
        out += page[:22] + struct.pack("<I", ogg_crc(page)) + page[26:]
    return out


def ogg_lacing(packet):
    # A header packet in pages of at most 255 segments: (continued, (table, body)).
    parts, at, first = [], 0, True
    while True:
        chunk = packet[at:at + 255 * 255]
        at += len(chunk)
        done = at >= len(packet) and len(chunk) < 255 * 255
        table = b"\xFF" * (len(chunk) // 255) + (bytes([len(chunk) % 255]) if done else b"")
        parts.append((not first, (table, chunk)))
        first = False
        if done:
            return parts


def ogg_file(rng, fields, opus, audio):
    if rng.random() < 0.1:
        fields = fields + ["METADATA_BLOCK_PICTURE=" + "P" * rng.randrange(70000, 90000)]  # across pages
    seconds = rng.randrange(120, 400)
    if opus:
        head = b"OpusHead\x01\x02" + struct.pack("<HIhB", 312, 48000, 0, 0)
        tags = b"OpusTags" + vorbis_comment(fields)
        granule = 48000 * seconds + 312
        headers = [head, tags]
    else:
        head = b"\x01vorbis" + struct.pack("<IBIiiiB", 0, 2, 44100, 0, 160000, 0, 0xB8) + b"\x01"
        tags = b"\x03vorbis" + vorbis_comment(fields) + b"\x01"
        granule = 44100 * seconds
        headers = [head, tags, b"\x05vorbis" + bytes(3000)]
    packets = [bytes([i & 0xFF]) * 200 for i in range(audio // 200)]
    return ogg_pages(rng.getrandbits(32), headers, packets, granule)


def mp4_file(rng, fields, alac, moov_last, audio):
    texts = dict(f.split("=", 1) for f in fields)
    rate = 44100
    seconds = rng.randrange(120, 400)
    if alac:
        config = full_box(b"alac", struct.pack(">IBBBBBBHIII", 4096, 0, 16, 40, 10, 14, 2, 255, 0, 900000, rate))
        entry = box(b"alac", bytes(6) + struct.pack(">H", 1) + bytes(8) + struct.pack(">HH", 2, 16) + bytes(4) +
                    struct.pack(">I", rate << 16) + config)
    else:
        decoder = b"\x40\x15" + bytes(3) + struct.pack(">II", 320000, 256000) + b"\x05\x02\x12\x10"
        es = b"\x00\x01\x00\x04" + bytes([len(decoder)]) + decoder + b"\x06\x01\x02"
        entry = box(b"mp4a", bytes(6) + struct.pack(">H", 1) + bytes(8) + struct.pack(">HH", 2, 16) + bytes(4) +
                    struct.pack(">I", rate << 16) + full_box(b"esds", b"\x03" + bytes([len(es)]) + es))
    handler = full_box(b"hdlr", bytes(4) + b"soun" + bytes(13))
    mdhd = full_box(b"mdhd", bytes(8) + struct.pack(">II", rate, rate * seconds) + bytes(4))
    # A sample table of the size a real file's has: one entry a frame.
    frames = rate * seconds // 1024
    stsz = full_box(b"stsz", struct.pack(">II", 0, frames) + bytes(4 * min(frames, 20000)))
    stbl = box(b"stbl", full_box(b"stsd", struct.pack(">I", 1) + entry) + stsz)
    trak = box(b"trak", full_box(b"tkhd", bytes(80)) + box(b"mdia", mdhd + handler + box(b"minf", stbl)))

    def atom(kind, data_kind, value):
        return box(kind, box(b"data", struct.pack(">II", data_kind, 0) + value))

    track = int(texts["TRACKNUMBER"].split("/")[0])
    ilst = (atom(b"\xA9nam", 1, texts["TITLE"].encode("utf-8")) + atom(b"\xA9ART", 1, texts["ARTIST"].encode("utf-8")) +
            atom(b"\xA9alb", 1, texts["ALBUM"].encode("utf-8")) + atom(b"\xA9day", 1, texts["DATE"].encode()) +
            atom(b"\xA9gen", 1, texts["GENRE"].encode()) + atom(b"trkn", 0, struct.pack(">HHHH", 0, track, 20, 0)))
    if rng.random() < 0.3:
        ilst += atom(b"covr", 13, bytes(rng.getrandbits(8) for _ in range(64)) * (rng.randrange(30000, 60000) // 64))
    udta = box(b"udta", full_box(b"meta", full_box(b"hdlr", bytes(4) + b"mdir" + bytes(13)) + box(b"ilst", ilst)))
    mvhd = full_box(b"mvhd", bytes(8) + struct.pack(">II", 1000, seconds * 1000) + bytes(80))
    moov = box(b"moov", mvhd + trak + udta)
    ftyp = box(b"ftyp", b"M4A \0\0\0\0M4A mp42isom")
    mdat = box(b"mdat", bytes(audio))
    return ftyp + (mdat + moov if moov_last else moov + mdat)


def mixed(folder, files, seed):
    rng = random.Random(seed)
    for n in range(files):
        artist, album, track = n // 200, (n // 20) % 10, n % 20
        base = os.path.join(folder, "artist%02d" % artist, "album%02d" % album, "%02d track" % (track + 1))
        kind = rng.random()
        audio = rng.randrange(8000, 33000)  # as the MP3 files' 20 to 80 frames
        fields = mixed_texts(rng)
        if kind < 0.4:
            write(base + ".mp3", one_file(rng, n))
        elif kind < 0.6:
            picture = rng.randrange(30000, 60000) if rng.random() < 0.33 else 0
            write(base + ".flac", flac_file(rng, fields, picture, audio))
        elif kind < 0.75:
            write(base + ".ogg", ogg_file(rng, fields, False, audio))
        elif kind < 0.8:
            write(base + ".opus", ogg_file(rng, fields, True, audio))
        elif kind < 0.95:
            write(base + ".m4a", mp4_file(rng, fields, False, rng.random() < 0.5, audio))
        else:
            write(base + ".m4a", mp4_file(rng, fields, True, rng.random() < 0.5, audio))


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
    write(os.path.join(folder, "FlacFuzz", "plain.flac"), flac(False))
    write(os.path.join(folder, "FlacFuzz", "picture.flac"), flac(True))
    write(os.path.join(folder, "FlacFuzz", "id3v2.flac"), id3v2(rng, 3, ("t", "a", "b", "2001", "Rock", "1", "c"), 0, 0, 0) + flac(False))
    write(os.path.join(folder, "OggFuzz", "vorbis.ogg"), ogg(False))
    write(os.path.join(folder, "OggFuzz", "opus.opus"), ogg(True))
    write(os.path.join(folder, "Mp4Fuzz", "aac.m4a"), mp4(False, False))
    write(os.path.join(folder, "Mp4Fuzz", "alac-moov-last.m4a"), mp4(True, True))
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
    parser.add_argument("kind", choices=["corpus", "seeds", "library", "mixed"])
    parser.add_argument("folder")
    parser.add_argument("--files", type=int, default=10000)
    parser.add_argument("--seed", type=int, default=2008)
    args = parser.parse_args()
    if args.kind == "corpus":
        corpus(args.folder, args.files, args.seed)
    elif args.kind == "library":
        library(args.folder, args.files, args.seed)
    elif args.kind == "mixed":
        mixed(args.folder, args.files, args.seed)
    else:
        seeds(args.folder)


if __name__ == "__main__":
    main()
