#!/usr/bin/env python3
"""The speed goals of Corvane, measured as users meet them: whole corvane-cli
processes against the bare system calls (floor), find, ls, mmv and perl rename, on
fresh trees of mixed ASCII, Chinese and Hangul names. Each goal runs several rounds
in rotated order; the median ratio of each pair is printed beside its goal.

Every tree is on the disk before a clock starts (made, or removed, then synced), so
no run pays for the writeback of another; after every timed run the tree on disk is
checked (how many files, which names, and what a conversion must have written), and
a run that left it otherwise is a failure whatever its exit status. The runs keep
their journals in a state directory of their own, never the user's.

usage: run_bench.py BUILD_DIR [--rounds N] [--scale F] [--only PREFIX]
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


class Contender:
    """One command of a comparison.

    tree: the directory it works on, or a function that makes a fresh one for each run.
    command(tree) -> (argv, cwd, stdin path).
    expect(tree, names) -> the names the tree must hold after the run, worked out
    before it (names: the names before); by default the run must change none.
    content(path) -> whether a file is as the run must have left it.
    ok_status: the exit statuses that count as success."""

    def __init__(self, label, tree, command, expect=None, content=None, ok_status=(0,)):
        self.label = label
        self.tree = tree
        self.command = command
        self.expect = expect or (lambda tree, names: names)
        self.content = content
        self.ok_status = ok_status


def names_in(tree):
    return sorted(os.listdir(os.fsencode(tree)))


def prefixed(prefix):
    return lambda tree, names: sorted(prefix + n for n in names)


class Bench:
    def __init__(self, build, rounds, scale, only):
        self.build = os.path.abspath(build)
        self.cli = os.path.join(self.build, "corvane-cli")
        self.floor = os.path.join(self.build, "bench", "corvane-floor")
        self.rounds = rounds
        self.scale = scale
        self.root = tempfile.mkdtemp(prefix="corvane-bench-")
        # Every run's journal goes here, never into the user's own state directory.
        os.environ["XDG_STATE_HOME"] = os.path.join(self.root, "state")
        self.failures = []
        self.results = []
        self.only = only
        self.slow_mount = None

    def n(self, count):
        return max(100, int(count * self.scale))

    def tree(self, name, count, kind="plain"):
        path = os.path.join(self.root, name)
        self.remove(path)
        # The floor syncs what it made before it returns.
        subprocess.run([self.floor, "create", path, str(count), kind], check=True)
        return path

    def remove(self, path):
        """Removes a tree and waits for the disk, so that freeing it is never timed."""
        if self.slow_mount and (path == self.slow_mount or
                                path.startswith(self.slow_mount + os.sep)):
            return  # the slow volume's next tree replaces it below the mount
        if os.path.exists(path):
            shutil.rmtree(path, ignore_errors=True)
            os.sync()

    def preview_pairs(self, argv):
        """(old, new) for each line of corvane-cli's preview of argv, in list order
        (not timed)."""
        out = subprocess.run([self.cli] + argv, capture_output=True, check=False)
        fields = [line.split(b"\t") for line in out.stdout.split(b"\n") if line]
        return [(f[0], f[1]) for f in fields]

    def preview_names(self, argv):
        """The new names corvane-cli's preview shows for argv: what the same command
        with --run must leave on disk."""
        return sorted(new for _, new in self.preview_pairs(argv))

    def check(self, contender, tree, expected):
        """What is wrong with the tree after a run, or None."""
        after = names_in(tree)
        if len(after) != len(expected):
            return f"{len(after)} files on disk, {len(expected)} expected"
        if after != expected:
            wrong = next(a for a, e in zip(after, expected) if a != e)
            return f"unexpected name on disk: {os.fsdecode(wrong)}"
        if contender.content:
            for name in after:
                if not contender.content(os.path.join(os.fsencode(tree), name)):
                    return f"not as the run must leave it: {os.fsdecode(name)}"
        return None

    def measure(self, contender):
        fresh = callable(contender.tree)
        tree = contender.tree() if fresh else contender.tree
        expected = contender.expect(tree, names_in(tree))
        argv, cwd, stdin_path = contender.command(tree)
        stdin = open(stdin_path, "rb") if stdin_path else None
        os.sync()
        try:
            wall, rss, status = run(self.floor, argv, cwd=cwd, stdin=stdin)
        finally:
            if stdin:
                stdin.close()
        if status not in contender.ok_status:
            self.failures.append(f"{contender.label}: exit status {status}")
        problem = self.check(contender, tree, expected)
        if problem:
            self.failures.append(f"{contender.label}: {problem}")
        if fresh:
            self.remove(tree)
        return wall, rss

    def wanted(self, goal):
        return not self.only or goal.startswith(self.only)

    def report(self, goal, ours, label, ratio, limit, unit, mine, theirs, kind="ratio"):
        holds = ratio <= limit
        if kind == "ratio":
            figure = f"{ours} / {label}: median ratio {ratio:5.2f} (goal <= {limit})"
        elif kind == "bytes":
            figure = f"{ours}: {ratio:6.1f} bytes per entry (goal <= {limit})"
        else:
            figure = f"{ours}: median {ratio:6.3f} s (goal <= {limit:.3f} s)"
        line = f"{goal:<44} {figure}  {'holds' if holds else 'MISSED'}"
        if kind == "ratio":
            line += f"   medians {mine:.3f} {unit} vs {theirs:.3f} {unit}"
        print(line, flush=True)
        self.results.append((goal, label, ratio, limit, holds))

    def compare(self, goal, limit, contenders, kind="time", rounds=None):
        """contenders: the first is Corvane, the others are what it is compared with.
        Prints the median ratios."""
        if not self.wanted(goal):
            return
        samples = {c.label: [] for c in contenders}
        for r in range(rounds or self.rounds):
            order = contenders[r % len(contenders):] + contenders[:r % len(contenders)]
            for contender in order:
                wall, rss = self.measure(contender)
                samples[contender.label].append(rss if kind == "memory" else wall)
        ours = contenders[0].label
        unit = "KB" if kind == "memory" else "s"
        for contender in contenders[1:]:
            label = contender.label
            ratios = [a / b for a, b in zip(samples[ours], samples[label])]
            self.report(goal, ours, label, statistics.median(ratios), limit, unit,
                        statistics.median(samples[ours]), statistics.median(samples[label]))

    def within(self, goal, seconds, contender):
        """A goal in seconds rather than against another program."""
        if not self.wanted(goal):
            return
        walls = [self.measure(contender)[0] for _ in range(self.rounds)]
        self.report(goal, contender.label, None, statistics.median(walls), seconds, "s", 0, 0,
                    kind="time")

    def moves_file(self, name, count, rule_args):
        """The moves a run by rule_args makes on a fresh tree of count files, one
        "old\tnew" line each, in the run's order."""
        tree = self.tree(name + "-moves", count)
        path = os.path.join(self.root, name + ".moves")
        with open(path, "wb") as moves:
            for old, new in self.preview_pairs(rule_args + [tree]):
                if new:
                    moves.write(old + b"\t" + new + b"\n")
        self.remove(tree)
        return path

    def pairs_floor(self, name, count, fresh, rule_args):
        """The floor that makes the moves a run by rule_args makes, in its order."""
        moves = self.moves_file(name, count, rule_args)
        return Contender("floor", fresh, lambda t: ([self.floor, "pairs", t, moves], None, None),
                         lambda t, names: self.preview_names(rule_args + [t]))

    def slow_volume(self):
        """6. Renames on a volume that waits 1 ms in every operation, as a NAS or a
        slow stick does: 2,000 files in 8 directories against mmv and perl rename,
        1,000 files in one directory against the bare renameat2 loop."""
        if not self.wanted("6."):
            return
        slow_fs = os.path.join(self.build, "bench", "corvane-slow-fs")
        if not os.path.exists(slow_fs) or not os.path.exists("/dev/fuse") \
                or shutil.which("fusermount3") is None:
            print("6. skipped: no FUSE here (corvane-slow-fs, /dev/fuse and fusermount3 "
                  "are needed)", flush=True)
            return
        backing = os.path.join(self.root, "slow-backing")
        mount = os.path.join(self.root, "slow")
        os.makedirs(mount, exist_ok=True)
        self.slow_mount = mount

        def fresh(directories, per_directory, below=""):
            def make():
                subprocess.run(["fusermount3", "-u", "-q", mount], check=False)
                self.remove(backing)
                os.makedirs(backing)
                for d in range(directories):
                    subprocess.run([self.floor, "create", os.path.join(backing, f"d{d}"),
                                    str(per_directory)], check=True)
                subprocess.Popen([slow_fs, backing, mount, "1000"],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                for _ in range(250):
                    if os.path.ismount(mount):
                        break
                    time.sleep(0.02)
                return os.path.join(mount, below) if below else mount
            return make

        per = self.n(250)
        many = fresh(8, per)
        dirs = [f"d{d}" for d in range(8)]

        def all_prefixed(path):
            names = os.listdir(os.fsencode(path))
            return len(names) == per and all(n.startswith(b"r") for n in names)

        insert = ["--run", "--rule", "insert", "--name-text", "r"]
        try:
            self.compare(f"6. slow volume, {8 * per:,} files in 8 directories", 0.25, [
                Contender("corvane-cli", many,
                          lambda t: ([self.cli] + insert + [os.path.join(t, d) for d in dirs],
                                     None, None), content=all_prefixed),
                Contender("mmv", many, lambda t: (["mmv", "d*/*", "d#1/r#2"], t, None),
                          content=all_prefixed),
                Contender("perl rename", many,
                          lambda t: (["rename", "s{([^/]+)$}{r$1}"], t,
                                     self.names_file_below(t, dirs)), content=all_prefixed),
            ])
            one = fresh(1, self.n(1000), "d0")
            self.compare(f"6. slow volume, {self.n(1000):,} files in one directory", 1.1, [
                Contender("corvane-cli", one, lambda t: ([self.cli] + insert + [t], None, None),
                          prefixed(b"r")),
                Contender("floor", one, lambda t: ([self.floor, "prefix", t, "r"], None, None),
                          prefixed(b"r")),
            ])
        finally:
            subprocess.run(["fusermount3", "-u", "-q", mount], check=False)
            self.slow_mount = None

    def names_file_below(self, tree, directories):
        """The paths of the files of the directories, relative to tree, one a line."""
        path = tree.rstrip("/") + ".names"
        with open(path, "wb") as out:
            for directory in directories:
                for entry in os.listdir(os.fsencode(os.path.join(tree, directory))):
                    out.write(os.fsencode(directory) + b"/" + entry + b"\n")
        return path

    def names_file(self, tree):
        path = tree + ".names"
        with open(path, "wb") as out:
            for entry in os.listdir(os.fsencode(tree)):
                out.write(entry + b"\n")
        return path

    def memory_per_entry(self, goal, limit, count):
        """The peak memory of a preview of count entries above the program's start-up,
        in bytes per entry. Start-up is corvane-cli's peak on an empty directory: the
        same libraries, words and code path, up to the point where it finds no file
        and exits with status 3."""
        if not self.wanted(goal):
            return
        empty = os.path.join(self.root, "empty")
        os.makedirs(empty, exist_ok=True)
        tree = self.tree("memory", count)
        start = Contender("corvane-cli, empty", empty, lambda t: ([self.cli, t], None, None),
                          ok_status=(3,))
        full = Contender("corvane-cli", tree, lambda t: ([self.cli, t], None, None))
        peaks = {start.label: [], full.label: []}
        for r in range(self.rounds):
            for contender in ([start, full] if r % 2 == 0 else [full, start]):
                peaks[contender.label].append(self.measure(contender)[1])
        above = statistics.median(peaks[full.label]) - statistics.median(peaks[start.label])
        per_entry = above * 1024 / count
        self.report(goal, full.label, None, per_entry, limit, "KB", 0, 0, kind="bytes")
        print(f"{'':44} peaks: median {statistics.median(peaks[full.label]):,.0f} KB at "
              f"{count:,} entries, {statistics.median(peaks[start.label]):,.0f} KB empty",
              flush=True)
        self.remove(tree)

    def preview_vs_find(self, goal, limit, count, kind):
        tree = self.tree("preview", count)
        find = ["find", tree, "-maxdepth", "1", "-printf", "%f\n"]
        self.compare(goal, limit, [
            Contender("corvane-cli", tree, lambda _: ([self.cli, tree], None, None)),
            Contender("find", tree, lambda _: (find, None, None)),
        ], kind=kind)
        self.remove(tree)

    def goals(self):
        cli = self.cli

        # 1. Adding files named one by one, against ls over the same names.
        count = self.n(10000)
        if self.wanted("1."):
            tree = self.tree("add", count)
            paths = [os.path.join(tree, os.fsdecode(p)) for p in os.listdir(os.fsencode(tree))]
            # The preview marks nothing here: any status but 0 is a failure.
            self.compare(f"1. add {count:,} files named one by one", 1.5, [
                Contender("corvane-cli", tree, lambda _: ([cli, "--"] + paths, None, None)),
                Contender("ls -1d", tree, lambda _: (["ls", "-1d", "--"] + paths, None, None)),
            ])
            self.remove(tree)

        # 2. The rename run of 100,000 files against the bare renameat2 loop, mmv and
        # perl rename, for the general and the insert rule.
        count = self.n(100000)
        fresh = lambda: self.tree("run", count)
        general_args = ["--prefix", "IMG_", "--digits", "6"]
        insert_args = ["--rule", "insert", "--name-text", "r"]
        mmv = Contender("mmv", fresh, lambda t: (["mmv", "*", "r#1"], t, None), prefixed(b"r"))
        perl = Contender("perl rename", fresh,
                         lambda t: (["rename", "s/^/r/"], t, self.names_file(t)), prefixed(b"r"))
        general = Contender(
            "corvane-cli general", fresh,
            lambda t: ([cli, "--run"] + general_args + [t], None, None),
            lambda t, names: self.preview_names(general_args + [t]))
        insert = Contender(
            "corvane-cli insert", fresh,
            lambda t: ([cli, "--run"] + insert_args + [t], None, None),
            lambda t, names: self.preview_names(insert_args + [t]))
        # The floor of each rule makes the very moves the run makes, in the run's order
        # (names of other lengths and in another order cost the file system
        # differently), listed from a preview of an identical tree before any clock
        # starts.
        # These goals are met or missed by a few hundredths, while one run's time on a
        # shared machine varies by a tenth from one run to the next: three times the
        # rounds, so that the median tells the program's cost rather than the
        # machine's.
        for rule, args, contender in (("general", general_args, general),
                                      ("insert", insert_args, insert)):
            goal = f"2. run of {count:,}, {rule} rule, vs the floor"
            if self.wanted(goal):
                self.compare(goal, 1.1, [contender, self.pairs_floor(rule, count, fresh, args)],
                             rounds=3 * self.rounds)
        # Against the other tools, the same moves they make: "r" before every name.
        self.compare(f"2. run of {count:,}, insert rule, vs other tools", 1.0,
                     [insert, mmv, perl])
        numbered = lambda: self.tree("shift", count, "numbered")
        shifted = lambda t, names: sorted(f"{k + 1}.txt".encode() for k in range(len(names)))
        self.compare(f"2. run of {count:,}, shift by one (planned), vs the floor", 1.3, [
            Contender("corvane-cli shift", numbered,
                      lambda t: ([cli, "--run", "--start", "1", t], None, None), shifted),
            Contender("floor shift", numbered, lambda t: ([self.floor, "shift", t], None, None),
                      shifted),
        ])

        # 3. Preview of 300,000 names against find, and the memory of a preview of
        # 1,000,000 entries above start-up.
        if self.wanted("3."):
            count = self.n(300000)
            self.preview_vs_find(f"3. preview of {count:,} names", 1.1, count, "time")
            count = self.n(1000000)
            self.memory_per_entry(f"3. peak memory of a {count:,}-entry preview", 100, count)

        # 5. Converting the old tags of MP3 files to Unicode: each file is written anew
        # (its new ID3v2 tag goes before the audio), the goal is 2 s for 1,000.
        if self.wanted("5."):
            count = self.n(1000)
            mp3s = lambda: self.tree("tags", count, "mp3")

            def converted(path):
                with open(path, "rb") as f:
                    return f.read(3) == b"ID3"

            # Fewer files than 1,000 must still be done within 2 s; more, in proportion.
            limit = 2.0 * max(count, 1000) / 1000
            self.within(f"5. tags of {count:,} files to Unicode", limit, Contender(
                "corvane-cli tags --to-unicode", mp3s,
                lambda t: ([cli, "tags", "--to-unicode", "--"] +
                           [os.path.join(t, os.fsdecode(n)) for n in names_in(t)], None, None),
                content=converted))

    def window(self, program):
        """4. The window at a million entries: the list usable after adding, a key typed
        with the automatic preview on, deleting a selection; each the median of the
        rounds, in seconds."""
        count = self.n(1000000)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        figures = {}
        # Each round makes a million files: three rounds at most.
        for _ in range(min(self.rounds, 3)):
            out = subprocess.run([program, str(count)], env=env, capture_output=True, text=True)
            if out.returncode != 0:
                self.failures.append("corvane-window-bench: " + out.stderr.strip()[-200:])
                return
            for line in out.stdout.splitlines():
                if line.startswith("figure "):
                    _, name, value = line.split()
                    figures.setdefault(name, []).append(float(value))
                else:
                    print("4. " + line, flush=True)
        goals = [("added", f"4. window, {count:,} entries: list usable after adding", 1.0),
                 ("key", f"4. window, {count:,} entries: a key typed, rows shown", 0.1),
                 ("delete", f"4. window, {count:,} entries: deleting a selection", 0.1)]
        for name, goal, limit in goals:
            self.report(goal, "window", None, statistics.median(figures[name]), limit, "s", 0, 0,
                        kind="seconds")

    def others(self):
        """Figures without a peer: the window on a long list, a tag update, photo dates."""
        if not self.wanted("4."):
            return
        window = os.path.join(self.build, "bench", "corvane-window-bench")
        if os.path.exists(window):
            self.window(window)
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
