#!/usr/bin/env python3
"""The viewer as a user drives it: each scenario starts the real program on a private desktop,
works it with the keyboard and the mouse and checks what the screen, the clipboard and the written
files show.

usage: scenarios.py PROGRAM ARTIFACTS NAME   (ARTIFACTS keeps a failed run's screenshots)
"""

import os
import re
import shutil
import signal
import subprocess
import sys

from desktop import Desktop, Failure, Image, TIMEOUT, wait_until
from screen import TextPane, menu_entries, white_runs

# Which lines the compiler sees depends on macros defined, undefined and tested here; the names
# say what a compiler makes of each line.
FIXTURE = """\
/* Which lines the compiler sees */
#define FEATURE_GREEN 1

#if FEATURE_GREEN
int shown_when_green;
#else
int hidden_when_green;
int also_hidden_when_green;
#endif

#ifdef FEATURE_BLUE
int hidden_without_blue;
#endif
int always_shown;
int searched_word_xyzzy;
"""
FIXTURE_LINES = FIXTURE.splitlines()
HIDDEN_LINE = FIXTURE_LINES.index("int hidden_when_green;") + 1
DEFINITION_LINE = FIXTURE_LINES.index("#define FEATURE_GREEN 1") + 1
SEARCH_WORD = "searched_word_xyzzy"

# Files do not preprocess as they open, so that the lines show their colours only after Ctrl+P.
PROFILE = {"GENERAL": {"PreprocessOnOpen": "F"}}


class Viewer:
    """The started program and its main window."""

    def __init__(self, desktop, *arguments):
        self.desktop = desktop
        self.process = desktop.spawn([desktop.program, *arguments], log="viewer")
        self.window, _ = desktop.wait_window(r"^Zanola", "the viewer's main window")

    def title(self):
        return self.desktop.title_of(self.window)

    def wait_title(self, pattern):
        return wait_until(f"the viewer's title to match /{pattern}/ (it is {self.title()!r})",
                          lambda: re.search(pattern, self.title()))

    def pane(self, label):
        return TextPane(self.desktop.screenshot(label), self.desktop.geometry(self.window))

    def wait_pane(self, what, condition):
        """Takes screenshots until the text pane shows what `condition` accepts; returns that pane."""
        seen = ["nothing"]

        def look():
            try:
                pane = self.pane(re.sub(r"\W+", "-", what)[:40])
            except Failure as unpainted:  # a window not painted yet has no rows
                seen[0] = str(unpainted)
                return None
            seen[0] = pane.kinds()
            return pane if condition(pane) else None

        try:
            return wait_until(what, look)
        except Failure as failure:
            raise Failure(f"{failure}; the rows showed {seen[0]}") from None

    def menu(self, title_key, item_key, right=0):
        """Opens a menu of the menu bar by its Alt key, moves `right` menus on with the arrow key
        (Alt+E is Edit Line, so the Edit menu is one to the right of File) and picks an item by its
        underlined letter."""
        self.desktop.activate(self.window)
        self.desktop.key(f"alt+{title_key}")
        opened = wait_until("the menu to open", self.desktop.popup)
        for _ in range(right):
            self.desktop.key("Right")
            previous = opened
            opened = wait_until("the next menu to open", lambda: (self.desktop.popup() or previous) != previous
                                and self.desktop.popup())
        self.desktop.key(item_key)

    def context_menu(self, x, y):
        """Right-clicks at (x, y) and returns the popup's geometry and its entries."""
        self.desktop.click(x, y, button=3)
        region = wait_until("the context menu", self.desktop.popup)
        image = self.desktop.screenshot("context-menu", region)
        return region, menu_entries(image)

    def preprocess(self):
        """Ctrl+P and OK in the Preprocess dialog."""
        self.desktop.activate(self.window)
        self.desktop.key("ctrl+p")
        self.desktop.wait_dialog(r"^Preprocess$", "the Preprocess dialog")
        self.desktop.key("Return")
        self.desktop.wait_no_window(r"^Preprocess$")

    def end(self):
        """Ends the viewer as the session's end does (SIGTERM) and returns its exit status."""
        self.process.send_signal(signal.SIGTERM)
        return self.process.wait(TIMEOUT)


def expected_kinds(desktop, path, profile):
    """What the command-line pass says of each line, with the viewer's profile or, without one, with
    the defaults that a first run of the viewer takes too."""
    profile_options = ["--profile", profile] if profile else []
    result = desktop.run([os.path.join(os.path.dirname(desktop.program), "znlpp"), *profile_options, path])
    if result.returncode != 0:
        raise Failure(f"znlpp failed: {result.stderr}")
    return [line.split("\t")[1] for line in result.stdout.splitlines()]


def check_fixture_names(marks):
    """The pass excludes exactly the fixture's code lines that are named "hidden"."""
    for number, text in enumerate(FIXTURE_LINES, 1):
        if ("hidden" in text) != (marks[number - 1] == "-") and not text.startswith("#"):
            raise Failure(f"znlpp takes line {number} {text!r} as {marks[number - 1]}")


def check(condition, message):
    if not condition:
        raise Failure(message)


def grey_lines(desktop):
    """Ctrl+P turns the excluded lines grey; Show Complete leaves them out and brings them back."""
    profile = desktop.write_profile(PROFILE)
    fixture = desktop.write("src/lines.c", FIXTURE)
    marks = expected_kinds(desktop, fixture, profile)
    check_fixture_names(marks)
    viewer = Viewer(desktop, fixture)
    viewer.wait_title(r"\[<1> .*lines\.c\]$")
    before = viewer.wait_pane("all lines shown", lambda pane: len(pane.rows) == len(FIXTURE_LINES))
    check("hidden" not in before.kinds(), f"lines are grey before preprocessing: {before.kinds()}")

    viewer.preprocess()
    shown = viewer.wait_pane("the excluded lines grey",
                             lambda pane: [kind == "hidden" for kind in pane.kinds()] == [m == "-" for m in marks])
    check(shown.hidden_pixels() > 100, "the grey text is not inside the text pane")

    viewer.menu("v", "c")  # View > Show Complete: off
    viewer.wait_pane("only the lines the compiler sees",
                     lambda pane: len(pane.rows) == marks.count("+") and "hidden" not in pane.kinds())
    viewer.menu("v", "c")
    viewer.wait_pane("the excluded lines back", lambda pane: len(pane.rows) == len(FIXTURE_LINES)
                     and pane.kinds().count("hidden") == marks.count("-"))
    check(viewer.end() == 0, "the viewer did not end cleanly")


def preprocess_on_open(desktop):
    """On a first run a C file turns grey as it opens, without Ctrl+P; a line edit that changes a
    condition runs the pass again."""
    fixture = desktop.write("src/opened.c", FIXTURE)
    marks = expected_kinds(desktop, fixture, None)
    viewer = Viewer(desktop, fixture)
    viewer.wait_pane("the excluded lines grey as the file opens",
                     lambda pane: [kind == "hidden" for kind in pane.kinds()] == [m == "-" for m in marks])

    # Line 2 defines FEATURE_GREEN as 1; as 0 it turns the other branch on.
    viewer.desktop.activate(viewer.window)
    desktop.click(*viewer.pane("before-the-edit").text_point(DEFINITION_LINE))
    desktop.key("alt+e", "End", "BackSpace")
    desktop.type("0")
    desktop.key("Escape")
    edited = FIXTURE.replace("FEATURE_GREEN 1", "FEATURE_GREEN 0")
    flipped = expected_kinds(desktop, desktop.write("src/flipped.c", edited), None)
    check(flipped != marks, "the edit does not change what the compiler sees")
    viewer.wait_pane("the other branch grey after the edit",
                     lambda pane: [kind == "hidden" for kind in pane.kinds()] == [m == "-" for m in flipped])
    # The edit is not saved: the end asks about it, and No leaves the file as it was.
    viewer.process.send_signal(signal.SIGTERM)
    desktop.wait_dialog(r"^Question$", "the question about the modified file")
    desktop.key("alt+n")
    check(viewer.process.wait(TIMEOUT) == 0, "the viewer did not end cleanly")


def symbols(desktop):
    """Browse Symbols finds the fixture's macro and goes to its definition; the right button's
    "Why Is Line N Hidden..." over an excluded line names the macro that decided it."""
    desktop.write_profile(PROFILE)
    fixture = desktop.write("src/symbols.c", FIXTURE)
    viewer = Viewer(desktop, fixture)
    viewer.preprocess()
    pane = viewer.wait_pane("the excluded lines grey", lambda pane: "hidden" in pane.kinds())

    viewer.menu("p", "b")  # Processing > Browse Symbols...
    browser, _ = desktop.wait_dialog(r"^Browse Symbol$", "the Browse Symbol dialog")
    list_height = lambda label: symbol_list_height(desktop, browser, label)
    unpicked = wait_until("the symbol list", lambda: list_height("symbol-list"))
    desktop.type("FEATURE_GR")
    desktop.key("Tab")
    picked = desktop.copied_text("the picked symbol")
    check(picked == "FEATURE_GREEN", f"the symbol list picked {picked!r}")
    # The list keeps its size once an entry is picked and the details show (less the picked row).
    picked_height = list_height("symbol-picked")
    check(picked_height >= unpicked * 0.7, f"the symbol list shrank from {unpicked} to {picked_height} pixels")
    desktop.key("alt+g")  # Go To Definition
    desktop.wait_no_window(r"^Browse Symbol$")
    viewer.wait_pane(f"the caret on line {DEFINITION_LINE}", lambda pane: pane.marker == DEFINITION_LINE - 1)

    row = pane.rows[HIDDEN_LINE - 1]
    region, entries = viewer.context_menu(pane.text_left + 60, row.centre)
    why = why_item(entries)
    desktop.click(region[0] + region[2] // 2, region[1] + why)
    dialog, title = desktop.wait_dialog(r"^Why Is Line", "the Why dialog")
    check(title == f"Why Is Line {HIDDEN_LINE} Hidden", f"the dialog is titled {title!r}")
    x, y, width, _ = desktop.geometry(dialog)
    desktop.click(x + width // 2, y + 40)  # into the explanation, above the list of places
    explanation = desktop.copied_text("the explanation", lambda: desktop.key("ctrl+a", "ctrl+c"))
    check("FEATURE_GREEN" in explanation, f"the explanation does not name FEATURE_GREEN:\n{explanation}")
    desktop.key("Escape")
    desktop.wait_no_window(r"^Why Is Line")
    check(viewer.end() == 0, "the viewer did not end cleanly")


def symbol_list_height(desktop, dialog, label):
    """The height of the Browse Symbol dialog's list: its second white stretch from the top, below
    the name field."""
    region = desktop.geometry(dialog)
    image = desktop.screenshot(label, region)
    runs = white_runs(image, image.width * 3 // 4, 0, image.height // 2)
    return runs[1] if len(runs) > 1 else None


def why_item(entries):
    """The y of "Why Is Line N ...": the last item of the text pane's third group, after the
    document's words ("Search WORD", "Lookup ... At Line N")."""
    groups = [[]]
    for kind, y in entries:
        if kind == "separator":
            groups.append([])
        else:
            groups[-1].append(y)
    if len(groups) < 3 or not groups[2]:
        raise Failure(f"the context menu has no third group: {entries}")
    return groups[2][-1]


def search_and_print(desktop):
    """Ctrl+S, a word and Enter select the word in the text; File > Print writes a PDF of the
    file whose text reads back."""
    desktop.write_profile(PROFILE)
    fixture = desktop.write("src/search.c", FIXTURE)
    viewer = Viewer(desktop, fixture)
    shown = viewer.wait_pane("the file shown", lambda pane: len(pane.rows) == len(FIXTURE_LINES))

    # Search > Replace... makes the search bar taller; hiding and showing it again (View > Search)
    # brings back the search mode and its height.
    search_mode = shown.document_bottom()
    viewer.menu("s", "p")
    viewer.wait_pane("the replace bar", lambda pane: pane.document_bottom() < search_mode)
    viewer.menu("v", "s")
    viewer.wait_pane("no search bar", lambda pane: pane.document_bottom() > search_mode)
    viewer.menu("v", "s")
    viewer.wait_pane("the search bar in search mode", lambda pane: pane.document_bottom() == search_mode)

    viewer.desktop.activate(viewer.window)
    desktop.key("ctrl+s")
    desktop.type(SEARCH_WORD)
    desktop.key("Return")
    found_line = FIXTURE_LINES.index(f"int {SEARCH_WORD};") + 1
    viewer.wait_pane(f"the caret on line {found_line}", lambda pane: pane.marker == found_line - 1)
    selected = desktop.copied_text("the found word", lambda: viewer.menu("f", "c", right=1))  # Edit > Copy
    check(selected == SEARCH_WORD, f"the search selected {selected!r}")

    viewer.menu("f", "p")  # File > Print
    desktop.wait_dialog(r"^Print$", "the print dialog")
    desktop.key("Return")
    # A new profile stores the font it measured, so nothing asks about the font.
    wait_until("the PDF or a question", lambda: written_pdfs(desktop) or desktop.windows(r"^Question$"))
    check(written_pdfs(desktop), "the first print asks a question")
    text = wait_until("a printed PDF whose text reads back", lambda: printed_text(desktop))
    for expected in ("Page 1", "search.c", "int shown_when_green;", SEARCH_WORD):
        check(expected in text, f"the printed text lacks {expected!r}:\n{text}")
    check(viewer.end() == 0, "the viewer did not end cleanly")


def hand_over(desktop):
    """A second `zanola FILE:LINE` hands its file to the running viewer and ends; the viewer shows
    the file at that line and names it in its title; SIGTERM closes it as Exit does."""
    desktop.write_profile(PROFILE)
    first = desktop.write("src/first.c", FIXTURE)
    second = desktop.write("src/second.c", "".join(f"int line_{n};\n" for n in range(1, 31)))
    viewer = Viewer(desktop, first)
    socket = os.path.join(desktop.runtime, "zanola", "Zanola:MAINFRAME")
    wait_until("the viewer's socket", lambda: os.path.exists(socket))

    started = desktop.run([desktop.program, f"{second}:20"])
    check(started.returncode == 0, f"the second zanola ended with {started.returncode}: {started.stderr}")
    viewer.wait_title(r"\[<1> .*second\.c\]$")
    viewer.wait_pane("the caret on line 20 of 30", lambda pane: len(pane.rows) == 30 and pane.marker == 19)
    check(len(desktop.windows(r"^Zanola")) == 1, "a second viewer window appeared")

    # A file that is not there: the running viewer says so, and so does the command.
    missing = os.path.join(desktop.work, "src", "missing.c")
    refused = desktop.run([desktop.program, missing])
    check(refused.returncode == 1 and missing in refused.stderr and "No such file" in refused.stderr,
          f"zanola {missing} ended with {refused.returncode}: {refused.stderr!r}")
    desktop.wait_dialog(r"^ERROR$", "the viewer's message about the missing file")
    desktop.key("Return")
    desktop.wait_no_window(r"^ERROR$")
    viewer.wait_title(r"\[<1> .*second\.c\]$")
    check(viewer.end() == 0, "the viewer did not end cleanly after SIGTERM")
    check(not os.path.exists(socket), "the socket outlived its viewer")


def close_modified(desktop):
    """Closing a file edited in line asks whether to save it: Cancel keeps it open and the file on
    disk as it was, Yes when the viewer exits saves the edit."""
    desktop.write_profile(PROFILE)
    path = desktop.write("src/edited.c", FIXTURE)
    viewer = Viewer(desktop, path)
    viewer.wait_pane("the file shown", lambda pane: len(pane.rows) == len(FIXTURE_LINES))
    edit_first_line(desktop, viewer)

    desktop.key("ctrl+x")  # Close
    # The box's text cannot be read back from X; what its answers do shows which question it is.
    desktop.wait_dialog(r"^Question$", "the question about the modified file")
    desktop.key("Escape")
    desktop.wait_no_window(r"^Question$")
    check(viewer.title().endswith("*]"), f"Cancel closed the file: the title is {viewer.title()!r}")
    with open(path) as file:
        check(file.read() == FIXTURE, "the file changed on disk before it was saved")

    # File > Reopen, not saving the edit elsewhere: the file as it is on disk, unmodified.
    desktop.activate(viewer.window)
    desktop.key("ctrl+r")
    desktop.wait_dialog(r"^Question$", "the question about reopening a modified file")
    desktop.key("alt+n")
    desktop.wait_no_window(r"^Question$")
    viewer.wait_title(r"edited\.c\]$")
    edit_first_line(desktop, viewer)

    desktop.activate(viewer.window)
    desktop.key("alt+F4")  # the window manager closes the viewer
    desktop.wait_dialog(r"^Question$", "the question on exit")
    desktop.key("alt+y")
    check(viewer.process.wait(TIMEOUT) == 0, "the viewer did not end cleanly")
    with open(path) as file:
        saved = file.read()
    check(saved == FIXTURE.replace("sees */", "sees */ /* edited */", 1), f"the saved file reads {saved!r}")


def edit_first_line(desktop, viewer):
    """Appends a comment to line 1 in the line editor (Alt+E, the caret being on line 1)."""
    desktop.activate(viewer.window)
    desktop.key("alt+e", "End")
    desktop.type(" /* edited */")
    desktop.key("Escape")  # leaving the editor keeps its text
    viewer.wait_title(r"\*\]$")


def keys(desktop):
    """The keys people's fingers know, beside the table's: Ctrl+End and Ctrl+Home, Ctrl+F, Ctrl+C
    copying the found word, F1 showing the user guide without a desktop program for HTML, Ctrl+W
    closing the file and Ctrl+Q ending the viewer."""
    desktop.write_profile(PROFILE)
    lines = [f"int line_{n};" for n in range(1, 31)]
    viewer = Viewer(desktop, desktop.write("src/keys.c", "\n".join(lines) + "\n"))
    viewer.wait_pane("the file shown", lambda pane: len(pane.rows) == 30)
    desktop.activate(viewer.window)
    desktop.key("ctrl+End")
    viewer.wait_pane("the caret on the last line", lambda pane: pane.marker == 29)
    desktop.key("ctrl+Home")
    viewer.wait_pane("the caret on the first line", lambda pane: pane.marker == 0)

    desktop.key("ctrl+f")
    desktop.type("line_17")
    desktop.key("Return")
    viewer.wait_pane("the caret on line 17", lambda pane: pane.marker == 16)
    copied = desktop.copied_text("the found word", lambda: desktop.key("ctrl+c"))
    check(copied == "line_17", f"Ctrl+C copied {copied!r}")

    if shutil.which("xdg-open", path=desktop.env["PATH"]) is None:
        desktop.activate(viewer.window)
        desktop.key("F1")
        guide = wait_until("a window of the user guide",
                           lambda: [w for w in desktop.windows(".") if w[0] != viewer.window])
        check(re.search("user guide", guide[0][1], re.I), f"F1 opened {guide[0][1]!r}, not the user guide")
        desktop.screenshot("user-guide")
        desktop.activate(guide[0][0])
        desktop.key("alt+F4")
        desktop.wait_no_window(re.escape(guide[0][1]))

    desktop.activate(viewer.window)
    desktop.key("ctrl+w")
    viewer.wait_title(r"\[<1> Zanola\]$")
    desktop.key("ctrl+q")
    check(viewer.process.wait(TIMEOUT) == 0, "Ctrl+Q did not end the viewer cleanly")


def written_pdfs(desktop):
    return [os.path.join(folder, name) for folder, _, names in os.walk(desktop.root)
            for name in names if name.endswith(".pdf")]


def printed_text(desktop):
    """The text of the first PDF written under the private home that pdftotext reads, or None."""
    for path in written_pdfs(desktop):
        result = desktop.run(["pdftotext", "-layout", path, "-"])
        if result.returncode == 0 and result.stdout.strip():
            return result.stdout
    return None


SCENARIOS = {scenario.__name__: scenario for scenario in (grey_lines, preprocess_on_open, symbols,
                                                                search_and_print, hand_over, close_modified, keys)}


def first_run_picture(program):
    """`make run` without a display pictures the viewer on the sample, preprocessed: grey lines."""
    build = os.path.dirname(os.path.dirname(program))
    tool = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "run-first-program")
    env = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
    picture = os.path.join(build, "zanola-screenshot.png")
    if os.path.exists(picture):
        os.remove(picture)
    result = subprocess.run([tool, build], env=env, capture_output=True, text=True, timeout=TIMEOUT * 6)
    if result.returncode != 0 or not os.path.exists(picture):
        raise Failure(f"run-first-program failed ({result.returncode}): {result.stderr}")
    # The tool prints the pass's verdict on each line of the sample after the picture.
    marks = [line.split("\t")[1] for line in result.stdout.splitlines()[1:]]
    image = Image.read(picture)
    kinds = TextPane(image, (0, 0, image.width, image.height)).kinds()
    grey = [kind == "hidden" for kind in kinds]
    if not any(grey) or grey != [mark == "-" for mark in marks[:len(kinds)]]:
        raise Failure(f"{picture}: the sample's lines show as {kinds}; the pass says {marks[:len(kinds)]}")


def main():
    program, artifacts, name = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    if name == "first_run_picture":
        first_run_picture(program)
    else:
        with Desktop(name, program, artifacts) as desktop:
            SCENARIOS[name](desktop)
    print(f"passed {name}")


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        print(f"FAILED {sys.argv[3]}: {failure}")
        sys.exit(1)
