#!/usr/bin/env python3
"""Times `znlpp --visible` (classic and full expressions) beside gcc -E -P, clang -E, mcpp -P and
unifdef on the same inputs, one table, with how far each znlpp run agrees with gcc.

Inputs, generated afresh in a temporary directory on every run:
  flat    a 60,000-line C file with 3,000 conditional groups nested up to 6 deep
  tree    the same file including a tree of 50 guarded headers (#include "...")
  stdio   /usr/include/stdio.h with its system includes
  vector  libstdc++'s <vector> as C++ with its system includes
  qt      Qt's QtCore/qstring.h as C++ with its system includes
  library a 300,000-line single-file library (one translation unit of many modules, as an
          amalgamation is), with its feature switches and guarded sections
  headers a file including 10,000 distinct guarded headers
  macros  40,000 macros defined, tested, redefined and undefined
Each tool runs once to warm the caches, then --runs times; the table gives the median wall time,
the median CPU time (user and system of all its processes, steadier on a busy machine), the peak
resident memory (as /usr/bin/time reports it: the largest process of the run) and the time as a multiple of znlpp's (above 1: znlpp is faster).
"gcc %" is the share of the input file's logical lines outside directives whose state (included
or excluded) znlpp gives as gcc does: gcc -E -P reads a copy of the file with a marker line after
each such line, and a marker it prints is an included line. Speed is only comparable where the
answer is the same.
unifdef follows no includes and knows no #define of the file: it is there as the speed of a
single pass over the text. Installs mcpp and unifdef with apt-get when they are missing (as root;
otherwise prints the command and leaves them out). Asserts nothing.

usage: bench/znlpp/compare.py [--znlpp build/bin/znlpp] [--runs 7] [--keep DIR] [--only flat,library,...]
"""

import argparse
import os
import random
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

MAIN_LINES = 60000
GROUPS = 3000
MAX_DEPTH = 6
HEADERS = 50
FEATURES = 40
LIBRARY_LINES = 300000
DISTINCT_HEADERS = 10000
MACROS = 40000
TIME = "/usr/bin/time"
REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


# ---- inputs ----

class Source:
    """A C file under construction that counts its physical lines."""

    def __init__(self):
        self.lines = []

    def line(self, text):
        self.lines.append(text)

    def save(self, path):
        with open(path, "w") as out:
            out.write("\n".join(self.lines) + "\n")


def text_lines(out, rnd, serial):
    """Code the way C looks: functions with literals and comments, structs, continued defines."""
    n = serial[0]
    serial[0] += 1
    kind = rnd.randrange(6)
    if kind == 0:
        out.line("static int function_%d(int value) {" % n)
        out.line('    const char* text = "{ not a block }"; /* nor } this */')
        out.line("    return value * %d + 'x'; // {" % (n % 97))
        out.line("}")
    elif kind == 1:
        out.line("struct record_%d { int first; long second[%d]; };" % (n, n % 16 + 1))
    elif kind == 2:
        out.line("#define LONG_%d (1 + \\" % n)
        out.line("    %d)" % (n % 7))
    else:
        out.line("int variable_%d = %d + LEVEL;" % (n, n * 31 % 1000))


def condition(rnd):
    feature = rnd.randrange(FEATURES)
    kind = rnd.randrange(5)
    if kind == 0:
        return "#ifdef FEATURE_%d" % feature
    if kind == 1:
        return "#ifndef FEATURE_%d" % feature
    if kind == 2:
        return "#if LEVEL > %d" % rnd.randrange(8)
    if kind == 3:
        return "#if defined(FEATURE_%d) && VERSION >= %d" % (feature, rnd.randrange(20))
    return "#if (LEVEL * 2 + 1) / 3 == %d || defined FEATURE_%d" % (rnd.randrange(5), feature)


def main_file(rnd, with_headers):
    """Groups opened, continued and closed at random, spread evenly over the lines."""
    out = Source()
    serial = [0]
    out.line("/* generated */")
    if with_headers:
        out.line('#include "h0.h"')
    else:
        out.line("#define LEVEL 5")
        out.line("#define VERSION (LEVEL * 3 + 1)")
    open_groups = []  # else seen, per open group
    groups = 0
    next_header = 1
    lines_per_group = (MAIN_LINES - 200) // GROUPS
    while len(out.lines) < MAIN_LINES - 2 * MAX_DEPTH - 60:
        due = groups < GROUPS and len(out.lines) >= groups * lines_per_group
        if due and len(open_groups) < MAX_DEPTH and (not open_groups or rnd.randrange(3)):
            out.line(condition(rnd))
            open_groups.append(False)
            groups += 1
        elif open_groups and rnd.randrange(4) == 0:
            choice = rnd.randrange(3)
            if choice == 0 and not open_groups[-1]:
                out.line("#elif LEVEL == %d" % rnd.randrange(8))
            elif choice == 1 and not open_groups[-1]:
                out.line("#else")
                open_groups[-1] = True
            else:
                out.line("#endif")
                open_groups.pop()
        elif rnd.randrange(12) == 0:
            feature = rnd.randrange(FEATURES)
            out.line(("#define FEATURE_%d" if rnd.randrange(3) else "#undef FEATURE_%d") % feature)
        elif (with_headers and next_header < HEADERS and not open_groups
              and len(out.lines) > next_header * (MAIN_LINES // HEADERS)):
            out.line('#include "h%d.h"' % next_header)
            next_header += 1
        else:
            text_lines(out, rnd, serial)
    while open_groups:
        out.line("#endif")
        open_groups.pop()
    while with_headers and next_header < HEADERS:
        out.line('#include "h%d.h"' % next_header)
        next_header += 1
    while len(out.lines) < MAIN_LINES:
        out.line("int tail_%d;" % len(out.lines))
    return out, groups


def header(index, rnd):
    """Header `index` of a binary tree: guarded, with groups and the includes of its children."""
    out = Source()
    serial = [index * 1000]
    guard = "H%d_H" % index
    out.line("#ifndef " + guard)
    out.line("#define " + guard)
    if index == 0:
        out.line("#define LEVEL 5")
        out.line("#define VERSION (LEVEL * 3 + 1)")
    for child in (2 * index + 1, 2 * index + 2):
        if child < HEADERS:
            out.line('#include "h%d.h"' % child)
    for _ in range(8):
        out.line(condition(rnd))
        out.line("#define FEATURE_%d" % rnd.randrange(FEATURES))
        text_lines(out, rnd, serial)
        out.line("#else")
        text_lines(out, rnd, serial)
        out.line("#endif")
        for _ in range(6):
            text_lines(out, rnd, serial)
    out.line("#endif")
    return out


def library_file(rnd):
    """One file of many modules, each guarded by its switch, with its own macros and groups."""
    out = Source()
    serial = [0]
    out.line("/* generated single-file library */")
    out.line("#define LEVEL 5")
    out.line("#define VERSION (LEVEL * 3 + 1)")
    for feature in range(0, FEATURES, 2):
        out.line("#define FEATURE_%d 1" % feature)
    module = 0
    while len(out.lines) < LIBRARY_LINES - 20:
        out.line("/************** Begin module %d **************/" % module)
        out.line("#ifndef OMIT_MODULE_%d" % module)
        out.line("#define MODULE_%d_VERSION %d" % (module, module % 11))
        for _ in range(rnd.randrange(20, 60)):
            if rnd.randrange(8) == 0:
                out.line(condition(rnd))
                text_lines(out, rnd, serial)
                if rnd.randrange(2):
                    out.line("#elif MODULE_%d_VERSION > %d" % (module, rnd.randrange(11)))
                    text_lines(out, rnd, serial)
                out.line("#endif")
            else:
                text_lines(out, rnd, serial)
        out.line("#endif /* OMIT_MODULE_%d */" % module)
        module += 1
    while len(out.lines) < LIBRARY_LINES:
        out.line("int tail_%d;" % len(out.lines))
    return out


def headers_tree(directory, count):
    """A main file that includes `count` distinct guarded headers, each with a group of its own."""
    os.makedirs(os.path.join(directory, "inc"), exist_ok=True)
    out = Source()
    out.line("#define LEVEL 5")
    for index in range(count):
        out.line('#include "inc/h%d.h"' % index)
        header = Source()
        header.line("#ifndef H%d_H" % index)
        header.line("#define H%d_H" % index)
        header.line("#if LEVEL > %d" % (index % 9))
        header.line("int visible_%d;" % index)
        header.line("#else")
        header.line("int hidden_%d;" % index)
        header.line("#endif")
        header.line("#endif")
        header.save(os.path.join(directory, "inc", "h%d.h" % index))
    # Each header once more: its guard skips it.
    for index in range(0, count, 7):
        out.line('#include "inc/h%d.h"' % index)
    out.line("int done;")
    out.save(os.path.join(directory, "main.c"))


def macros_file(rnd):
    """Macros defined in bulk, each redefined a few times, tested and undefined again."""
    out = Source()
    out.line("#define BASE 3")
    for n in range(MACROS):
        out.line("#define M%d (BASE + %d)" % (n, n % 97))
    for round_ in range(3):
        for n in range(0, MACROS, 3):
            out.line("#undef M%d" % n)
            out.line("#define M%d (M%d_BIS * %d)" % (n, (n + 1) % MACROS, round_ + 1))
    for n in range(0, MACROS, 5):
        out.line("#if M%d > %d" % ((n + 1) % MACROS, rnd.randrange(100)))
        out.line("int above_%d;" % n)
        out.line("#else")
        out.line("int below_%d;" % n)
        out.line("#endif")
    for n in range(0, MACROS, 2):
        out.line("#undef M%d" % n)
    for n in range(0, MACROS, 10):
        out.line("#ifdef M%d" % n)
        out.line("int still_%d;" % n)
        out.line("#endif")
    return out


def make_inputs(directory):
    rnd = random.Random(20261222)
    flat, flat_groups = main_file(rnd, with_headers=False)
    flat.save(os.path.join(directory, "flat.c"))
    tree_dir = os.path.join(directory, "tree")
    os.makedirs(tree_dir, exist_ok=True)
    tree, tree_groups = main_file(rnd, with_headers=True)
    tree.save(os.path.join(tree_dir, "main.c"))
    for index in range(HEADERS):
        header(index, rnd).save(os.path.join(tree_dir, "h%d.h" % index))
    library_file(rnd).save(os.path.join(directory, "library.c"))
    headers_tree(os.path.join(directory, "headers"), DISTINCT_HEADERS)
    macros_file(rnd).save(os.path.join(directory, "macros.c"))
    return flat_groups, tree_groups


# ---- tools ----

def ensure_tools():
    """The peers that are there, installing the missing Debian packages when we may."""
    def present(package):
        return os.access(TIME, os.X_OK) if package == "time" else bool(shutil.which(package))

    missing = [package for package in ("mcpp", "unifdef", "time") if not present(package)]
    if missing and os.geteuid() == 0:
        print("installing %s ..." % " ".join(missing), file=sys.stderr, flush=True)
        quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
        if subprocess.run(["apt-get", "install", "-y", "-qq"] + missing, **quiet).returncode != 0:
            subprocess.run(["apt-get", "update", "-qq"], **quiet)
            subprocess.run(["apt-get", "install", "-y", "-qq"] + missing, **quiet)
        missing = [package for package in missing if not present(package)]
    if missing:
        print("left out: %s (run: sudo apt-get install %s)" % (", ".join(missing), " ".join(missing)),
              file=sys.stderr, flush=True)
    return {package: present(package) for package in ("gcc", "mcpp", "unifdef", "time")}


def gcc_search_list():
    """gcc's #include <...> directories, which mcpp needs to find gcc's own headers."""
    run = subprocess.run(["gcc", "-E", "-v", "-"], stdin=subprocess.DEVNULL, capture_output=True, text=True,
                         env=dict(os.environ, LC_ALL="C"))
    lines = run.stderr.splitlines()
    try:
        start = lines.index("#include <...> search starts here:") + 1
        end = lines.index("End of search list.")
    except ValueError:
        return []
    return [line.strip() for line in lines[start:end]]


def gcc_major():
    """gcc's major version, which names libstdc++'s header directory."""
    run = subprocess.run(["gcc", "-dumpversion"], capture_output=True, text=True)
    return run.stdout.strip().split(".")[0] or "12"


def measure(command, cwd, runs):
    """Median wall seconds, median CPU seconds, peak KiB, exit status and output lines of `command`
    over `runs` runs.

    The peak comes from /usr/bin/time, whose child starts small: a child forked from this Python
    process would report Python's own size as its peak. The CPU time (user and system, of every
    process the run started: gcc's cc1 too) is what a busy machine changes least.
    """
    def cpu_of_children():
        usage = resource.getrusage(resource.RUSAGE_CHILDREN)
        return usage.ru_utime + usage.ru_stime

    def once():
        with tempfile.NamedTemporaryFile() as peak, tempfile.TemporaryFile() as out:
            cpu_before = cpu_of_children()
            started = time.perf_counter()
            status = subprocess.run([TIME, "-q", "-f", "%M", "-o", peak.name] + command, cwd=cwd,
                                    stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.DEVNULL).returncode
            elapsed = time.perf_counter() - started
            cpu = cpu_of_children() - cpu_before
            out.seek(0)
            lines = out.read().count(b"\n")
            kib = int(peak.read().decode().split()[-1])
        return elapsed, cpu, kib, status, lines

    once()
    results = [once() for _ in range(runs)]
    return (statistics.median(r[0] for r in results), statistics.median(r[1] for r in results),
            max(r[2] for r in results), results[-1][3], results[-1][4])


def why_stopped(command, cwd):
    """The last error a run of znlpp reported, in one line."""
    run = subprocess.run(command, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True, errors="replace")
    errors = [line.strip() for line in run.stderr.splitlines() if ": error: " in line]
    if not errors:
        return "(stopped without an error message)"
    return "stopped: " + errors[-1]


# ---- agreement with gcc ----

def marked_lines(lines):
    """The last physical lines of the logical lines outside directives and comments, 1-based."""
    marks = []
    in_comment = False
    continued = False
    directive = False
    for number, line in enumerate(lines, 1):
        if not continued and not in_comment:
            directive = line.lstrip().startswith("#") or line.lstrip().startswith("%:")
        i = 0
        quote = None
        while i < len(line):
            c = line[i]
            if in_comment:
                if line.startswith("*/", i):
                    in_comment = False
                    i += 1
            elif quote:
                if c == "\\":
                    i += 1
                elif c == quote:
                    quote = None
            elif c in "\"'":
                quote = c
            elif line.startswith("//", i):
                break
            elif line.startswith("/*", i):
                in_comment = True
                i += 1
            i += 1
        continued = line.rstrip().endswith("\\")
        if not continued and not in_comment and not directive:
            marks.append(number)
    return marks


def gcc_agreement(znlpp_command, gcc_command, main, cwd):
    """The share of marked lines of `main` whose znlpp state is gcc's, as a percentage."""
    main = os.path.join(cwd, main)
    with open(main, errors="replace") as source:
        lines = source.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()  # the line end of the last line starts no line
    marks = marked_lines(lines)
    if not marks:
        return None
    states = {}
    run = subprocess.run(znlpp_command[:1] + ["--states"] + [a for a in znlpp_command[1:] if a != "--visible"],
                         cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True, text=True, errors="replace")
    for row in run.stdout.splitlines():
        parts = row.split("\t", 2)
        if len(parts) >= 2 and parts[0].isdigit():
            states[int(parts[0])] = parts[1] == "+"
    if not states:
        return 0.0
    wanted = set(marks)
    with tempfile.TemporaryDirectory() as copy_dir:
        copy = os.path.join(copy_dir, os.path.basename(main))
        with open(copy, "w") as out:
            for number, line in enumerate(lines, 1):
                out.write(line + "\n")
                if number in wanted:
                    out.write("__znl_mark_%d\n" % number)
        # The copy's quoted includes are found where the original's are.
        command = gcc_command[:-1] + ["-iquote", os.path.dirname(os.path.abspath(main)), copy]
        printed = subprocess.run(command, cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                 errors="replace").stdout
    seen = set(int(n) for n in re.findall(r"__znl_mark_(\d+)", printed))
    agree = sum(1 for n in marks if states.get(n, False) == (n in seen))
    return 100.0 * agree / len(marks)


# ---- the table ----

def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--znlpp", default=os.path.join(REPO, "build", "bin", "znlpp"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--keep", help="generate the inputs into this directory and keep them")
    parser.add_argument("--only", help="the inputs to measure, by their first word, comma-separated (all by default)")
    args = parser.parse_args()
    znlpp = os.path.abspath(args.znlpp)
    if not os.access(znlpp, os.X_OK):
        sys.exit("no znlpp at %s: run 'make' first or pass --znlpp" % znlpp)
    have = ensure_tools()
    if not have["gcc"] or not have["time"]:
        sys.exit("gcc and /usr/bin/time are needed for the comparison")

    work = args.keep or tempfile.mkdtemp(prefix="znlpp-bench-")
    os.makedirs(work, exist_ok=True)
    try:
        flat_groups, tree_groups = make_inputs(work)
        tree = os.path.join(work, "tree")
        stdio = "/usr/include/stdio.h"
        gcc_dirs = gcc_search_list()
        policy = ["--unknown=false", "--on-error=continue"]
        classic = ["--expressions=classic"]
        full = ["--expressions=full"]
        vector = "/usr/include/c++/%s/vector" % gcc_major()
        qt_dir = "/usr/include/x86_64-linux-gnu/qt6"
        qstring = os.path.join(qt_dir, "QtCore", "qstring.h")
        system = ["--system-include-files", "--include-files"]
        # The generated inputs are measured as one pass over their own text: no installed compiler
        # (znlpp takes cc by default) and no system headers.
        alone = ["--no-compiler", "--no-system-include-files"]
        inputs = [
            ("flat: %d lines, %d groups" % (MAIN_LINES, flat_groups), work, "flat.c", [
                ("znlpp classic", [znlpp, "--visible"] + alone + classic + policy + ["flat.c"]),
                ("znlpp full", [znlpp, "--visible"] + alone + full + policy + ["flat.c"]),
                ("gcc -E -P", ["gcc", "-E", "-P", "flat.c"]),
                ("gcc -fdirectives-only", ["gcc", "-E", "-P", "-fdirectives-only", "flat.c"]),
                ("clang -E", ["clang", "-E", "flat.c"]),
                ("mcpp -P", ["mcpp", "-P", "flat.c"]),
                ("unifdef", ["unifdef", "-DLEVEL=5", "-DVERSION=16", "flat.c"]),
            ]),
            ("tree: %d lines, %d groups, %d headers" % (MAIN_LINES, tree_groups, HEADERS), tree, "main.c", [
                ("znlpp classic", [znlpp, "--visible", "--include-files"] + alone + classic + policy + ["main.c"]),
                ("znlpp full", [znlpp, "--visible", "--include-files"] + alone + full + policy + ["main.c"]),
                ("gcc -E -P", ["gcc", "-E", "-P", "main.c"]),
                ("gcc -fdirectives-only", ["gcc", "-E", "-P", "-fdirectives-only", "main.c"]),
                ("clang -E", ["clang", "-E", "main.c"]),
                ("mcpp -P", ["mcpp", "-P", "main.c"]),
                ("unifdef (main.c only)", ["unifdef", "-DLEVEL=5", "-DVERSION=16", "main.c"]),
            ]),
            ("stdio: %s with system includes" % stdio, work, stdio, [
                ("znlpp classic", [znlpp, "--visible", "--from-compiler", "gcc"] + system + classic + policy + [stdio]),
                ("znlpp full", [znlpp, "--visible", "--from-compiler", "gcc"] + system + full + policy + [stdio]),
                ("gcc -E -P", ["gcc", "-E", "-P", stdio]),
                ("gcc -fdirectives-only", ["gcc", "-E", "-P", "-fdirectives-only", stdio]),
                ("clang -E", ["clang", "-E", stdio]),
                ("mcpp -P", ["mcpp", "-P"] + [a for d in gcc_dirs for a in ("-I", d)] + [stdio]),
                ("unifdef (stdio.h only)", ["unifdef", "-D__GNUC__=12", "-D__x86_64__", stdio]),
            ]),
            ("vector: %s as C++" % vector, work, vector, [
                ("znlpp classic", [znlpp, "--visible", "--from-compiler", "g++"] + system + classic + policy + [vector]),
                ("znlpp full", [znlpp, "--visible", "--from-compiler", "g++"] + system + full + policy + [vector]),
                ("gcc -E -P", ["g++", "-E", "-P", "-x", "c++", vector]),
                ("gcc -fdirectives-only", ["g++", "-E", "-P", "-fdirectives-only", "-x", "c++", vector]),
                ("clang -E", ["clang++", "-E", "-x", "c++", vector]),
            ]),
            ("qt: %s as C++" % qstring, work, qstring, [
                ("znlpp classic", [znlpp, "--visible", "--from-compiler", "g++", "-I", qt_dir] + system + classic
                 + policy + [qstring]),
                ("znlpp full", [znlpp, "--visible", "--from-compiler", "g++", "-I", qt_dir] + system + full + policy
                 + [qstring]),
                ("gcc -E -P", ["g++", "-E", "-P", "-x", "c++", "-I", qt_dir, qstring]),
                ("gcc -fdirectives-only", ["g++", "-E", "-P", "-fdirectives-only", "-x", "c++", "-I", qt_dir, qstring]),
                ("clang -E", ["clang++", "-E", "-x", "c++", "-I", qt_dir, qstring]),
            ]),
            ("library: %d lines in one file" % LIBRARY_LINES, work, "library.c", [
                ("znlpp classic", [znlpp, "--visible"] + alone + classic + policy + ["library.c"]),
                ("znlpp full", [znlpp, "--visible"] + alone + full + policy + ["library.c"]),
                ("gcc -E -P", ["gcc", "-E", "-P", "library.c"]),
                ("gcc -fdirectives-only", ["gcc", "-E", "-P", "-fdirectives-only", "library.c"]),
                ("clang -E", ["clang", "-E", "library.c"]),
            ]),
            ("headers: %d distinct headers" % DISTINCT_HEADERS, os.path.join(work, "headers"), "main.c", [
                ("znlpp classic", [znlpp, "--visible", "--include-files"] + alone + classic + policy + ["main.c"]),
                ("znlpp full", [znlpp, "--visible", "--include-files"] + alone + full + policy + ["main.c"]),
                ("gcc -E -P", ["gcc", "-E", "-P", "main.c"]),
                ("gcc -fdirectives-only", ["gcc", "-E", "-P", "-fdirectives-only", "main.c"]),
                ("clang -E", ["clang", "-E", "main.c"]),
            ]),
            ("macros: %d macros" % MACROS, work, "macros.c", [
                ("znlpp classic", [znlpp, "--visible"] + alone + classic + policy + ["macros.c"]),
                ("znlpp full", [znlpp, "--visible"] + alone + full + policy + ["macros.c"]),
                ("gcc -E -P", ["gcc", "-E", "-P", "macros.c"]),
                ("gcc -fdirectives-only", ["gcc", "-E", "-P", "-fdirectives-only", "macros.c"]),
                ("clang -E", ["clang", "-E", "macros.c"]),
            ]),
        ]

        header = "%-24s %10s %10s %10s %10s %8s %10s %7s" % ("tool", "median ms", "cpu ms", "peak MiB", "× znlpp",
                                                             "exit", "lines out", "gcc %")
        print(header, flush=True)
        print("-" * len(header))
        chosen = set(args.only.split(",")) if args.only else None
        for title, cwd, main_file, tools in inputs:
            if chosen and title.split(":")[0] not in chosen:
                continue
            if not os.path.exists(os.path.join(cwd, main_file)):
                print("%s: missing" % title)
                continue
            print(title)
            base = None
            gcc_command = next(command for label, command in tools if label == "gcc -E -P")
            for label, command in tools:
                if not have.get(command[0], True) or not shutil.which(command[0]):
                    print("  %-20s %10s" % (label, "missing"))
                    continue
                seconds, cpu, peak_kib, status, lines = measure(command, cwd, args.runs)
                base = base or seconds
                agreement = ""
                if command[0] == znlpp:
                    share = gcc_agreement(command, gcc_command, main_file, cwd)
                    agreement = "-" if share is None else "%.2f" % share
                print("  %-22s %10.1f %10.1f %10.1f %10.2f %8d %10d %7s" % (
                    label, seconds * 1000, cpu * 1000, peak_kib / 1024, seconds / base, status, lines, agreement))
                if command[0] == znlpp and status != 0:
                    print("  %-20s %s" % ("", why_stopped(command, cwd)))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
