#!/usr/bin/env python3
"""Writes the translations of one context of a Qt .ts file as rows of a C++ table,
{"source", "translation"}, for code that cannot load Qt's .qm files (the words
that corvane-cli says as well as the window). Unfinished translations are left out.

usage: ts_words.py FILE.ts CONTEXT OUT.inc
"""
import sys
import xml.etree.ElementTree as ElementTree


def literal(text):
    escaped = text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")
    return '"' + escaped + '"'


def main():
    ts_path, context_name, out_path = sys.argv[1:4]
    rows = []
    for context in ElementTree.parse(ts_path).getroot().iter("context"):
        if context.findtext("name") != context_name:
            continue
        for message in context.iter("message"):
            translation = message.find("translation")
            if translation is None or translation.get("type") in ("unfinished", "vanished",
                                                                  "obsolete"):
                continue
            source = message.findtext("source") or ""
            rows.append("{%s, %s}," % (literal(source), literal(translation.text or "")))
    with open(out_path, "w", encoding="utf-8") as out:
        out.write("// Made by scripts/ts_words.py from %s; edit the .ts file instead.\n"
                  % ts_path.rsplit("/", 1)[-1])
        out.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
