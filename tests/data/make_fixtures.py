#!/usr/bin/env python3
"""Builds the tag fixtures of tests/data: one small MP3-like file per real-world tag
shape that once made Corvane lose or misread data. Most are written by mutagen; the
shapes mutagen will not write (ID3v2.2, two frames of one identifier, a flag without
its extended header, a size past the end) are made from mutagen's output or by hand,
the way the programs that write them do.

  make_fixtures.py [DIR]   writes the files into DIR (default: this directory)

The files are checked in; run this again only to change them.
"""
import os
import struct
import sys

from mutagen.id3 import (APIC, CHAP, COMM, CTOC, ID3, TALB, TCON, TDOR, TDRC, TIPL, TIT2,
                         TMCL, TMOO, TPE1, TSST, WXXX, CTOCFlags, Encoding)

# Bytes that start like MPEG audio and are never taken for a tag.
AUDIO = (b"\xff\xfb\x90\x64" + bytes(range(252))) * 8


def syncsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])


def save(path, frames, version=3, padding=64):
    with open(path, "wb") as f:
        f.write(AUDIO)
    tag = ID3()
    for frame in frames:
        tag.add(frame)
    tag.save(path, v2_version=version, v1=0, padding=lambda info: padding)


def patch(path, edit):
    with open(path, "rb") as f:
        data = bytearray(f.read())
    edit(data)
    with open(path, "wb") as f:
        f.write(data)


def frame23(fid, content):
    return fid.encode() + struct.pack(">IH", len(content), 0) + content


def utf16(text):
    return b"\x01" + text.encode("utf-16")  # byte-order mark first


def build(out):
    def p(name):
        return os.path.join(out, name)

    # Another tagger's UTF-16 tag: a title write must leave the Chinese artist readable.
    save(p("utf16_artist.mp3"),
         [TIT2(encoding=Encoding.UTF16, text="旧标题"),
          TPE1(encoding=Encoding.UTF16, text="周杰伦"),
          TALB(encoding=Encoding.UTF16, text="范特西"),
          APIC(encoding=Encoding.UTF16, mime="image/png", type=3, desc="封面",
               data=b"\x89PNG\r\n\x1a\n" + bytes(200))])

    # The extended-header flag set, with the frames right after the header.
    save(p("extended_header_flag.mp3"),
         [TIT2(text="Title"), TPE1(text="Artist"), TALB(text="Album")])
    patch(p("extended_header_flag.mp3"), lambda d: d.__setitem__(5, d[5] | 0x40))

    # iTunes: machine data in described comments, the first of them before the comment.
    save(p("itunes_comments.mp3"),
         [COMM(lang="eng", desc="iTunNORM", text=" 0000044E 00000D6D 00003B3B 00003E4E "
               "00000000 00000000 00007F8B 00007F4E 00000000 00000000"),
          COMM(lang="eng", desc="", text="Real comment"),
          COMM(lang="eng", desc="iTunPGAP", text="0"),
          COMM(lang="eng", desc="iTunSMPB", text=" 00000000 00000210 000007E8")])

    # Genres: text with parentheses, ID3v2.3 remix and cover references, and an
    # ID3v2.4 bare number.
    save(p("genre_parentheses.mp3"), [TIT2(text="Old"), TCON(text="Pop (live)")])
    save(p("genre_remix_cover.mp3"), [TIT2(text="Old"), TCON(text="(RX)(CR)")])
    save(p("genre_number_v24.mp3"), [TIT2(text="Old"), TCON(text="17")], version=4)

    # ID3v2.2 as iTunes wrote it: compilation and sort-order frames of its own.
    frames = b""
    for fid, text in [("TT2", "Title"), ("TP1", "Artist"), ("TCP", "1"), ("TST", "Sort title"),
                      ("TSA", "Sort album"), ("TSP", "Sort artist"), ("TS2", "Sort band"),
                      ("TSC", "Sort composer")]:
        content = b"\x00" + text.encode() + b"\x00"
        frames += fid.encode() + struct.pack(">I", len(content))[1:] + content
    body = frames + bytes(64)
    with open(p("itunes_v22.mp3"), "wb") as f:
        f.write(b"ID3\x02\x00\x00" + syncsafe(len(body)) + body + AUDIO)

    # Chapters in ID3v2.4: sub-frames with syncsafe sizes, one of them over 127 bytes.
    save(p("chapters_v24.mp3"),
         [TIT2(text="Book"),
          CTOC(element_id="toc", flags=CTOCFlags.TOP_LEVEL | CTOCFlags.ORDERED,
               child_element_ids=["ch1", "ch2"], sub_frames=[TIT2(text="Contents")]),
          CHAP(element_id="ch1", start_time=0, end_time=5000,
               sub_frames=[TIT2(text="Chapter one: " + "a long title " * 12)]),
          CHAP(element_id="ch2", start_time=5000, end_time=9000,
               sub_frames=[TIT2(encoding=Encoding.UTF8, text="第二章")])], version=4)

    # Two TPE1 frames: mutagen merges them, so the second goes into the padding.
    save(p("duplicate_artists.mp3"), [TIT2(text="Old"), TPE1(text="First artist")])

    def add_second_artist(d):
        second = frame23("TPE1", b"\x00Second artist")
        end = 10
        while d[end] != 0:
            end += 10 + struct.unpack(">I", d[end + 4:end + 8])[0]
        d[end:end + len(second)] = second
    patch(p("duplicate_artists.mp3"), add_second_artist)

    # A URL with a description of its own.
    save(p("wxxx_description.mp3"),
         [TIT2(text="Old"), WXXX(encoding=Encoding.UTF16, desc="官方网站", url="http://old.example/")])

    # ID3v2.4 frames that ID3v2.3 names otherwise, and some it has no name for.
    save(p("v24_only_frames.mp3"),
         [TIT2(text="Old"), TDRC(text="2004-05-06T07:08"), TDOR(text="1999-02-03"),
          TIPL(people=[["producer", "Producer Name"]]), TMCL(people=[["guitar", "吉他手"]]),
          TSST(text="Disc one"), TMOO(text="calm")], version=4)

    # A download cut short: the tag's size runs past the end of the file.
    save(p("size_past_end.mp3"), [TIT2(text="Cut"), TPE1(text="Artist")], padding=4096)
    patch(p("size_past_end.mp3"), lambda d: d.__delitem__(slice(2000, None)))


if __name__ == "__main__":
    build(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__)))
