#!/usr/bin/env python3
"""ARCHITECTURE.md against the code: every path it names exists, and every include of
src/<floor>/ reaches only the floors its table lets that floor use.

usage: check_architecture.py SOURCE_DIR"""
import os
import re
import sys


def main():
    root = sys.argv[1]
    with open(os.path.join(root, "ARCHITECTURE.md"), encoding="utf-8") as f:
        doc = f.read()
    faults = []

    # Paths in backticks: files and folders of the repository (a <placeholder> or a
    # * stands for any name and is checked up to it).
    for path in sorted(set(re.findall(r"`((?:src|tests|bench|fuzz|data|translations|"
                                      r"scripts|\.ci)/[^`\s]*|[A-Za-z]+\.(?:md|txt)|"
                                      r"CMakeLists\.txt)`", doc))):
        fixed = re.split(r"[<*]", path)[0]
        if not os.path.exists(os.path.join(root, fixed)):
            faults.append(f"ARCHITECTURE.md names {path}, which does not exist")

    # The table of floors: "| floor | may include |".
    allowed = {}
    for floor, uses in re.findall(r"^\| ([a-z]+) \| ([a-z, ]+) \|$", doc, re.M):
        if floor != "floor":
            allowed[floor] = {u.strip() for u in uses.split(",")}
    floors = sorted(d for d in os.listdir(os.path.join(root, "src"))
                    if os.path.isdir(os.path.join(root, "src", d)))
    for floor in floors:
        if floor not in allowed:
            faults.append(f"src/{floor}/ has no line in the table of floors")
            continue
        folder = os.path.join(root, "src", floor)
        for name in sorted(os.listdir(folder)):
            if not name.endswith((".cpp", ".h")):
                continue
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = re.match(r'\s*#include "([a-z]+)/', line)
                    if m and m.group(1) in floors and m.group(1) not in allowed[floor]:
                        faults.append(f"src/{floor}/{name}:{number} includes {m.group(1)}/, "
                                      f"which the table does not let {floor} use")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
