#!/usr/bin/env python3
"""The speed goals of Corvane, measured as users meet them: whole corvane-cli
processes against the bare system calls (floor), find, ls, mmv and perl rename, on
fresh trees of mixed ASCII, Chinese and Hangul names. Each goal runs several rounds
in rotated order; the median ratio of each pair is printed beside its goal.

usage: run_bench.py BUILD_DIR [--rounds N] [--scale F]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def run(floor, argv, cwd=None, stdin=None):
    """Runs one process to its end through the floor's small parent, so that neither
    this interpreter's start-up nor its memory counts; (wall seconds, peak memory in
    KB, exit status)."""
    with tempfile.NamedTemporaryFile(mode="r", suffix=".run") as out:
        subprocess.run([floor, "run", out.name] + argv, cwd=cwd, stdin=stdin, check=True)
        wall, peak, status = out.read().split()
    return float(wall), int(peak), int(status)


class Bench:
    def __init__(self, build, rounds, scale, only):
        self.build = os.path.abspath(build)
        self.cli = os.path.join(self.build, "corvane-cli")
        self.floor = os.path.join(self.build, "bench", "corvane-floor")
        self.rounds = rounds
        self.scale = scale
        self.root = tempfile.mkdtemp(prefix="corvane-bench-")
        self.failures = []
        self.results = []
        self.only = only

    def n(self, count):
        return max(100, int(count * self.scale))

    def tree(self, name, count, kind="plain"):
        path = os.path.join(self.root, name)
        shutil.rmtree(path, ignore_errors=True)
        subprocess.run([self.floor, "create", path, str(count), kind], check=True)
        return path

    def measure(self, label, make_tree, command, expect_ok=True):
        """command(tree) -> argv (and optional cwd/stdin); a fresh tree when make_tree."""
        tree = make_tree() if make_tree else None
        argv, cwd, stdin_path = command(tree)
        stdin = open(stdin_path, "rb") if stdin_path else None
        try:
            wall, rss, status = run(self.floor, argv, cwd=cwd, stdin=stdin)
        finally:
            if stdin:
                stdin.close()
        if expect_ok and status != 0:
            self.failures.append(f"{label}: exit status {status}")
        if tree and make_tree and not os.path.ismount(tree):
            shutil.rmtree(tree, ignore_errors=True)
        return wall, rss

    def wanted(self, goal):
        return not self.only or goal.startswith(self.only)

    def compare(self, goal, limit, contenders, kind="time"):
        """contenders: list of (label, make_tree, command); the first is Corvane, the
        others are what it is compared with. Prints the median ratios."""
        if not self.wanted(goal):
            return
        samples = {label: [] for label, _, _ in contenders}
        for r in range(self.rounds):
            order = contenders[r % len(contenders):] + contenders[:r % len(contenders)]
            for label, make_tree, command in order:
                wall, rss = self.measure(label, make_tree, command)
                samples[label].append(rss if kind == "memory" else wall)
        ours = contenders[0][0]
        for label, _, _ in contenders[1:]:
            ratios = [a / b for a, b in zip(samples[ours], samples[label])]
            ratio = statistics.median(ratios)
            holds = ratio <= limit
            unit = "KB" if kind == "memory" else "s"
            line = (f"{goal:<44} {ours} / {label}: median ratio {ratio:5.2f} (goal <= {limit})"
                    f"  {'holds' if holds else 'MISSED'}   medians "
                    f"{statistics.median(samples[ours]):.3f} {unit} vs "
                    f"{statistics.median(samples[label]):.3f} {unit}")
            print(line, flush=True)
            self.results.append((goal, label, ratio, limit, holds))

    def moves_file(self, name, count, rule_args):
        """The moves a run by rule_args makes on a fresh tree of count files, one
        "old\tnew" line each, in the run's order."""
        tree = self.tree(name + "-moves", count)
        out = subprocess.run([self.cli] + rule_args + [tree], check=True, capture_output=True)
        path = os.path.join(self.root, name + ".moves")
        with open(path, "wb") as moves:
            for line in out.stdout.splitlines():
                fields = line.split(b"\t")
                if len(fields) >= 2 and fields[1]:
                    moves.write(fields[0] + b"\t" + fields[1] + b"\n")
        shutil.rmtree(tree, ignore_errors=True)
        return path

    def names_file(self, tree):
        path = tree + ".names"
        with open(path, "wb") as out:
            for entry in os.listdir(os.fsencode(tree)):
                out.write(entry + b"\n")
        return path

    def goals(self):
        cli = self.cli

        # 1. Adding 10,000 files named one by one, against ls over the same names.
        count = self.n(10000) if self.wanted("1.") else 0
        tree = self.tree("add", count)
        paths = [os.path.join(tree, os.fsdecode(p)) for p in os.listdir(os.fsencode(tree))]
        self.compare("1. add 10,000 files named one by one", 4.0, [
            ("corvane-cli", None, lambda _: ([cli, "--"] + paths, None, None)),
            ("ls -1d", None, lambda _: (["ls", "-1d", "--"] + paths, None, None)),
        ])
        shutil.rmtree(tree, ignore_errors=True)

        # 2. The rename run of 100,000 files against the bare renameat2 loop, mmv and
        # perl rename, for the general and the insert rule.
        count = self.n(100000)
        fresh = lambda: self.tree("run", count)
        floor = ("floor", fresh, lambda t: ([self.floor, "prefix", t, "r"], None, None))
        mmv = ("mmv", fresh, lambda t: (["mmv", "*", "r#1"], t, None))
        perl = ("perl rename", fresh,
                lambda t: (["rename", "s/^/r/"], t, self.names_file(t)))
        general_args = ["--prefix", "IMG_", "--digits", "6"]
        general = ("corvane-cli general", fresh,
                   lambda t: ([cli, "--run"] + general_args + [t], None, None))
        # The floor of the general rule makes the very moves the run makes (names of
        # other lengths and order cost the file system differently): listed from a
        # preview of an identical tree, before any clock starts.
        moves = (self.moves_file("general", count, general_args)
                 if self.wanted("2. run, general rule, vs the floor") else None)
        general_floor = ("floor", fresh,
                         lambda t: ([self.floor, "pairs", t, moves], None, None))
        insert = ("corvane-cli insert", fresh,
                  lambda t: ([cli, "--run", "--rule", "insert", "--name-text", "r", t], None,
                             None))
        self.compare("2. run, general rule, vs the floor", 1.1, [general, general_floor])
        self.compare("2. run, insert rule, vs the floor", 1.1, [insert, floor])
        self.compare("2. run, general rule, vs other tools", 1.0, [general, mmv, perl])
        numbered = lambda: self.tree("shift", count, "numbered")
        self.compare("2. run, shift by one (planned), vs the floor", 1.3, [
            ("corvane-cli shift", numbered,
             lambda t: ([cli, "--run", "--start", "1", t], None, None)),
            ("floor shift", numbered, lambda t: ([self.floor, "shift", t], None, None)),
        ])

        # 3. Preview of 300,000 names against find, and memory on 100,000.
        if not self.wanted("3."):
            return
        count = self.n(300000)
        tree = self.tree("preview", count)
        self.compare("3. preview of 300,000 names", 1.5, [
            ("corvane-cli", None, lambda _: ([cli, tree], None, None)),
            ("find", None,
             lambda _: (["find", tree, "-maxdepth", "1", "-printf", "%f\n"], None, None)),
        ])
        shutil.rmtree(tree, ignore_errors=True)
        count = self.n(100000)
        tree = self.tree("memory", count)
        self.compare("3. peak memory of a 100,000-entry preview", 1.2, [
            ("corvane-cli", None, lambda _: ([cli, tree], None, None)),
            ("find", None,
             lambda _: (["find", tree, "-maxdepth", "1", "-printf", "%f\n"], None, None)),
        ], kind="memory")
        shutil.rmtree(tree, ignore_errors=True)

    def others(self):
        """Figures without a peer: the window on a long list, a tag update, photo dates."""
        if not self.wanted("4."):
            return
        window = os.path.join(self.build, "bench", "corvane-window-bench")
        if os.path.exists(window):
            env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
            out = subprocess.run([window, str(self.n(1000000))], env=env, capture_output=True,
                                 text=True)
            print("4. " + out.stdout.strip() + "  (goal: add + preview all under 3 s)",
                  flush=True)
        dates = os.path.join(self.build, "bench", "corvane-date-bench")
        if os.path.exists(dates):
            out = subprocess.run([dates, str(self.n(10000))], capture_output=True, text=True)
            print("4. " + out.stdout.strip() + "  (goal: a few seconds)", flush=True)
            if out.returncode != 0:
                self.failures.append("corvane-date-bench")
        tag = os.path.join(self.build, "bench", "corvane-tag-bench")
        if os.path.exists(tag):
            out = subprocess.run([tag], capture_output=True, text=True)
            print(out.stdout.strip(), flush=True)

    def slow_volume(self):
        """5. Renames on a volume that waits 1 ms in every operation, as a NAS or a
        slow stick does: 2,000 files in 8 directories against mmv and perl rename,
        1,000 files in one directory against the bare renameat2 loop."""
        if not self.wanted("5."):
            return
        slow_fs = os.path.join(self.build, "bench", "corvane-slow-fs")
        if not os.path.exists(slow_fs) or not os.path.exists("/dev/fuse") \
                or shutil.which("fusermount3") is None:
            print("5. skipped: no FUSE here (corvane-slow-fs, /dev/fuse and fusermount3 "
                  "are needed)", flush=True)
            return
        backing = os.path.join(self.root, "slow-backing")
        mount = os.path.join(self.root, "slow")
        os.makedirs(mount, exist_ok=True)

        def fresh(directories, per_directory):
            def make():
                subprocess.run(["fusermount3", "-u", "-q", mount], check=False)
                shutil.rmtree(backing, ignore_errors=True)
                os.makedirs(backing)
                for d in range(directories):
                    subprocess.run([self.floor, "create", os.path.join(backing, f"d{d}"),
                                    str(per_directory)], check=True)
                os.sync()
                subprocess.Popen([slow_fs, backing, mount, "1000"],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                for _ in range(100):
                    if os.path.ismount(mount):
                        break
                    time.sleep(0.02)
                return mount
            return make

        many = fresh(8, self.n(250))
        dirs = lambda t: [os.path.join(t, f"d{d}") for d in range(8)]
        names = lambda t: self.names_file_below(t, [f"d{d}" for d in range(8)])
        insert = ["--run", "--rule", "insert", "--name-text", "r"]
        try:
            self.compare(f"5. slow volume, {8 * self.n(250):,} files in 8 directories", 0.25, [
                ("corvane-cli", many, lambda t: ([self.cli] + insert + dirs(t), None, None)),
                ("mmv", many, lambda t: (["mmv", "d*/*", "d#1/r#2"], t, None)),
                ("perl rename", many,
                 lambda t: (["rename", "s{([^/]+)$}{r$1}"], t, names(t))),
            ])
            one = fresh(1, self.n(1000))
            self.compare(f"5. slow volume, {self.n(1000):,} files in one directory", 1.1, [
                ("corvane-cli", one,
                 lambda t: ([self.cli] + insert + [os.path.join(t, "d0")], None, None)),
                ("floor", one,
                 lambda t: ([self.floor, "prefix", os.path.join(t, "d0"), "r"], None, None)),
            ])
        finally:
            subprocess.run(["fusermount3", "-u", "-q", mount], check=False)

    def names_file_below(self, tree, directories):
        """The paths of the files of the directories, relative to tree, one a line."""
        path = tree.rstrip("/") + ".names"
        with open(path, "wb") as out:
            for directory in directories:
                below = os.path.join(tree, directory)
                for entry in os.listdir(os.fsencode(below)):
                    out.write(os.fsencode(directory) + b"/" + entry + b"\n")
        return path

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--scale", type=float, default=1.0,
                        help="multiply every tree size (a quick look: 0.1)")
    parser.add_argument("--only", default="",
                        help="only the goals whose line starts so (for example 3.)")
    args = parser.parse_args()
    bench = Bench(args.build, args.rounds, args.scale, args.only)
    try:
        print(f"{args.rounds} rounds, rotated order, fresh trees for every rename run",
              flush=True)
        bench.goals()
        bench.others()
        bench.slow_volume()
    finally:
        bench.close()
    for failure in bench.failures:
        print("FAILED RUN: " + failure)
    missed = [r for r in bench.results if not r[4]]
    return 1 if bench.failures or missed else 0


if __name__ == "__main__":
    sys.exit(main())
