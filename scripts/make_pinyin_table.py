#!/usr/bin/env python3
"""Builds the program's pinyin table from Debian's Rime data.

Readings come from the Terra Pinyin dictionary (rime-data-terra-pinyin: every
character with the share of each of its readings, and the words whose reading is
not that of their characters one by one); the words come from Rime's preset
vocabulary (rime-essay). Both are in Traditional characters, so every key is also
taken through OpenCC's own command-line tool into Simplified characters, and a
Simplified character reads as its usual Traditional one does (长 as 長, 发 as 發).

Usage: make_pinyin_table.py TERRA_DICT ESSAY OPENCC OUTPUT

The output, little-endian:
  "CVPY1\\n"
  u32 syllable count, then each syllable (toneless, ASCII) ending in a NUL byte
  u32 entry count, padding to 4 bytes, u32 offset of each entry (from the start)
  each entry: u8 key length, key (GB18030), u8 reading length, u16 per syllable
  (syllable index * 8 + tone, tone 1 to 4 or 5 for the neutral tone)
Entries are sorted by their key bytes, so the keys that share a prefix are one run.
"""
import os
import struct
import subprocess
import sys
import tempfile

# Essay words rarer than this add size without changing a reading: their readings
# are those of their characters anyway; they only mark word boundaries.
MIN_WORD_WEIGHT = 500
MAX_WORD_CHARS = 7


def parse_weight(text):
    text = text.strip()
    if not text:
        return 100.0
    if text.endswith('%'):
        return float(text[:-1])
    return float(text)


def read_terra(path):
    chars = {}    # char -> [(weight, order, syllable)]
    phrases = {}  # word -> (weight, [syllables])
    order = 0
    body = False
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if not body:
                body = line == '...'
                continue
            if not line or line.startswith('#'):
                continue
            parts = line.split('\t')
            if len(parts) < 2:
                continue
            word, code = parts[0], parts[1].split()
            weight = parse_weight(parts[2]) if len(parts) > 2 else 100.0
            order += 1
            if len(word) == 1 and len(code) == 1:
                chars.setdefault(word, []).append((weight, -order, code[0]))
            elif len(word) == len(code):
                old = phrases.get(word)
                if old is None or weight > old[0]:
                    phrases[word] = (weight, code)
    defaults = {c: max(readings)[2] for c, readings in chars.items()}
    return defaults, {w: code for w, (_, code) in phrases.items()}


def read_essay(path):
    words = {}
    with open(path, encoding='utf-8') as f:
        for line in f:
            parts = line.rstrip('\n').split('\t')
            if len(parts) < 2:
                continue
            word, weight = parts[0], int(parts[1])
            if weight >= MIN_WORD_WEIGHT and 2 <= len(word) <= MAX_WORD_CHARS:
                words[word] = max(weight, words.get(word, 0))
    return words


def opencc(tool, config, keys):
    """Each key through the tool, keys one per line; None where a line broke up."""
    with tempfile.TemporaryDirectory() as tmp:
        src, dst = os.path.join(tmp, 'in.txt'), os.path.join(tmp, 'out.txt')
        with open(src, 'w', encoding='utf-8') as f:
            f.write('\n'.join(keys) + '\n')
        subprocess.run([tool, '-c', config, '-i', src, '-o', dst], check=True)
        with open(dst, encoding='utf-8') as f:
            out = f.read().split('\n')
    return out[:len(keys)] if len(out) >= len(keys) else [None] * len(keys)


def main():
    terra, essay, tool, output = sys.argv[1:5]
    defaults, phrases = read_terra(terra)
    vocabulary = read_essay(essay)

    # Words: the annotated ones first, then the vocabulary by weight, so that a
    # Simplified form two words share takes the reading of the one that counts.
    words = {}
    for word, code in phrases.items():
        words[word] = code
    for word in sorted(vocabulary, key=lambda w: -vocabulary[w]):
        if word in words:
            continue
        if all(c in defaults for c in word):
            words[word] = [defaults[c] for c in word]

    chars = dict(defaults)
    char_keys = sorted(chars)
    simplified = opencc(tool, 't2s.json', char_keys)
    for t, s in zip(char_keys, simplified):
        if s and len(s) == 1 and s not in chars:
            chars[s] = chars[t]
    # A character that OpenCC writes in another form in Traditional text is read as
    # that form: 长 as 長 (chang2), not as the rare variant Terra lists it as.
    simple_keys = sorted(chars)
    traditional = opencc(tool, 's2t.json', simple_keys)
    for s, t in zip(simple_keys, traditional):
        if t and len(t) == 1 and t != s and t in defaults:
            chars[s] = defaults[t]

    word_keys = list(words)
    for t, s in zip(word_keys, opencc(tool, 't2s.json', word_keys)):
        if s and len(s) == len(t) and s != t and s not in words:
            words[s] = words[t]

    entries = {}
    for key, code in list(chars.items()):
        entries[key] = [code]
    for key, code in words.items():
        entries[key] = code

    syllables = {}
    encoded = []
    for key, code in entries.items():
        try:
            key_bytes = key.encode('gb18030')
        except UnicodeEncodeError:
            continue
        reading = []
        for syllable in code:
            tone = 5
            if syllable[-1:].isdigit():
                tone = int(syllable[-1])
                syllable = syllable[:-1]
            if not syllable.isascii() or not syllable.isalpha() or not 1 <= tone <= 5:
                reading = None
                break
            index = syllables.setdefault(syllable, len(syllables))
            reading.append(index * 8 + tone)
        if reading and len(key_bytes) < 256 and len(reading) < 256:
            encoded.append((key_bytes, reading))
    encoded.sort()

    head = bytearray(b'CVPY1\n')
    names = sorted(syllables, key=syllables.get)
    head += struct.pack('<I', len(names))
    for name in names:
        head += name.encode('ascii') + b'\0'
    head += struct.pack('<I', len(encoded))
    while len(head) % 4:
        head += b'\0'
    body = bytearray()
    offsets = []
    start = len(head) + 4 * len(encoded)
    for key, reading in encoded:
        offsets.append(start + len(body))
        body += bytes([len(key)]) + key + bytes([len(reading)])
        body += struct.pack('<%dH' % len(reading), *reading)
    with open(output + '.tmp', 'wb') as f:
        f.write(head)
        f.write(struct.pack('<%dI' % len(offsets), *offsets))
        f.write(body)
    os.replace(output + '.tmp', output)


if __name__ == '__main__':
    main()
