#!/usr/bin/env python3
"""How often one `znlpp` run goes to its profile files, and how long the run takes.

For each input (the viewer's sample file and /usr/include/stdio.h, each run with `--profile` and
without), the run goes once under `strace -f`, which counts the system calls that name a file
ending in ".ini" (opens and stats apart), then --runs times without it for the median and the shortest wall time (the shortest is the
steadier figure on a busy machine).
Every run has its own configuration and cache directories; the compiler's answers are asked once
before the figures are taken, so that the table measures the pass and not the compiler. Asserts
nothing.

usage: bench/profile/profile_opens.py [--znlpp build/bin/znlpp] [--runs 20]
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OPENS = re.compile(r'\b(open|openat|openat2|creat)\(')


def inputs():
    yield "sample", os.path.join(REPO, "resources", "sample.txt")
    yield "stdio.h", "/usr/include/stdio.h"


def profile_calls(command, env):
    """(opens, other calls) naming an .ini file in one traced run."""
    with tempfile.NamedTemporaryFile("r", suffix=".trace") as trace:
        subprocess.run(["strace", "-f", "-qq", "-e", "trace=%file,%desc", "-o", trace.name] + command,
                       env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        opens = others = 0
        for line in trace:
            if '.ini"' not in line:
                continue
            if OPENS.search(line):
                opens += 1
            else:
                others += 1
        return opens, others


def wall_times(command, env, runs):
    """(median, shortest) wall time of `runs` runs, in seconds."""
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        times.append(time.perf_counter() - start)
    return statistics.median(times), min(times)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--znlpp", default=os.path.join(REPO, "build", "bin", "znlpp"))
    parser.add_argument("--runs", type=int, default=20)
    args = parser.parse_args()
    if not shutil.which("strace"):
        sys.exit("profile_opens: strace is not installed (apt-get install strace)")
    with tempfile.TemporaryDirectory() as scratch:
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(scratch, "config"),
                   XDG_CACHE_HOME=os.path.join(scratch, "cache"), LC_ALL="C")
        profile = os.path.join(scratch, "run.ini")
        with open(profile, "w") as out:
            out.write("[PROCESS]\nProcessIncludedFiles=T\nProcessSystemIncludedFiles=T\n"
                      "InstalledCompiler=cc\n")
        print(f"{'input':<10} {'settings':<10} {'.ini opens':>10} {'other .ini calls':>17} {'median ms':>10} {'min ms':>7}")
        for name, path in inputs():
            for settings, extra in (("options", []), ("--profile", ["--profile", profile])):
                command = [args.znlpp, "--visible"] + extra + [path]
                subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                opens, others = profile_calls(command, env)
                median, shortest = wall_times(command, env, args.runs)
                print(f"{name:<10} {settings:<10} {opens:>10} {others:>17} {median * 1000:>10.2f} {shortest * 1000:>7.2f}")


if __name__ == "__main__":
    main()
