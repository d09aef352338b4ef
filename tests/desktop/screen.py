"""Reads the viewer's screen back from a screenshot: the rows of the text pane and a popup menu.

The view paints line numbers green, normal text navy, excluded text light grey and comments teal
(the profile's default colours), so each shown line is found by its number in the line-number bar
and classified by the colour of its text to the right of the bar.
"""

from desktop import Failure


def is_number_green(p):
    r, g, b = p
    return g - max(r, b) >= 50


def is_normal_navy(p):
    r, g, b = p
    return b - max(r, g) >= 40 and r < 200


def is_hidden_grey(p):
    r, g, b = p
    return abs(r - g) <= 6 and abs(g - b) <= 6 and 165 <= r <= 215


def is_comment_teal(p):
    r, g, b = p
    return min(g, b) - r >= 40 and abs(g - b) <= 30


class Row:
    """One shown line: its pixel rows on the screen and the kind of its text."""

    def __init__(self, top, bottom, kind, centre):
        self.top, self.bottom, self.kind, self.centre = top, bottom, kind, centre

    def __repr__(self):
        return f"{self.kind}@{self.top}-{self.bottom}"


class TextPane:
    """The shown lines of the viewer's window `frame` = (x, y, width, height) in `image`."""

    def __init__(self, image, frame):
        self.image = image
        x, y, width, height = frame
        # The line-number bar is at the left of the document, below the bars and above the search bar.
        self.left, self.top, self.bottom = x, y + 40, y + height - 40
        bar_right = x + min(160, width // 4)
        green = [[px for px, p in zip(range(self.left, bar_right), image.row(py, self.left, bar_right))
                  if is_number_green(p)] for py in range(self.top, self.bottom)]
        xs = [px for row in green for px in row]
        if not xs:
            raise Failure(f"{image.path}: no line numbers in the viewer's window")
        self.numbers_right = max(xs)
        self.text_left = self.numbers_right + 4
        self.text_right = min(x + width - 40, self.text_left + width // 2)
        self.marker = None
        bands, start, border_rows = [], None, []
        for offset, row in enumerate(green + [[]]):
            py = self.top + offset
            longest = _longest_run(row)
            if longest >= 12:  # an edge of the current-line marker, not a digit
                border_rows.append(py)
                row = []
            if row and start is None:
                start = py
            elif not row and start is not None:
                if py - start >= 3:
                    bands.append((start, py))
                start = None
        if not bands:
            raise Failure(f"{image.path}: no line numbers in the viewer's window")
        # A last row cut by the bottom of the pane shows only part of its number.
        height = _median([b - a for a, b in bands])
        if len(bands) > 1 and bands[-1][1] - bands[-1][0] < height - 1:
            bands.pop()
        centres = [(a + b) / 2 for a, b in bands]
        step = _median([b - a for a, b in zip(centres, centres[1:])]) if len(centres) > 1 else 16
        self.rows = []
        for i, centre in enumerate(centres):
            top = (centres[i - 1] + centre) / 2 if i else centre - step / 2
            bottom = (centre + centres[i + 1]) / 2 if i + 1 < len(centres) else centre + step / 2
            self.rows.append(Row(int(top), int(bottom), self._kind(int(top), int(bottom)), int(centre)))
        if border_rows:
            middle = (min(border_rows) + max(border_rows)) / 2
            self.marker = next((i for i, row in enumerate(self.rows) if row.top <= middle < row.bottom), None)

    def _kind(self, top, bottom):
        counts = {"normal": 0, "hidden": 0, "comment": 0}
        tests = (("normal", is_normal_navy), ("hidden", is_hidden_grey), ("comment", is_comment_teal))
        for y in range(top, bottom):
            pixels = list(self.image.row(y, self.text_left, self.text_right))
            # Text is drawn on white; a row mostly of another colour is a scroll bar or a frame.
            if sum(1 for p in pixels if p != (255, 255, 255)) > len(pixels) // 2:
                continue
            for kind, test in tests:
                counts[kind] += sum(1 for p in pixels if test(p))
        # Grey text decides: a comment on an excluded line may keep its own colour.
        if counts["hidden"] >= 4 and counts["hidden"] >= counts["normal"]:
            return "hidden"
        kind, most = max(counts.items(), key=lambda item: item[1])
        return kind if most >= 4 else "blank"

    def document_bottom(self):
        """The lowest row of the document's white area at the window's left edge: above it the
        document windows, below it the scroll bar and the search bar."""
        x = self.left + 3
        y = self.bottom
        while y > self.top and self.image.pixel(x, y) != (255, 255, 255):
            y -= 1
        return y

    def text_point(self, line):
        """A point on the text of the shown line `line` (1-based), a few characters in."""
        return self.text_left + 30, self.rows[line - 1].centre

    def kinds(self):
        return [row.kind for row in self.rows]

    def hidden_pixels(self):
        """How many hidden-grey pixels the excluded rows paint right of the line-number bar."""
        return sum(self.image.count(is_hidden_grey, self.text_left, row.top, self.text_right, row.bottom)
                   for row in self.rows if row.kind == "hidden")


def white_runs(image, x, y0, y1):
    """The heights of the white stretches of column x between y0 and y1, from the top; a list box
    or an edit field is one such stretch."""
    runs, start = [], None
    for y in range(y0, y1 + 1):
        white = y < y1 and image.pixel(x, y) == (255, 255, 255)
        if white and start is None:
            start = y
        elif not white and start is not None:
            if y - start >= 8:
                runs.append(y - start)
            start = None
    return runs


def _longest_run(xs):
    longest = run = 0
    for i, x in enumerate(xs):
        run = run + 1 if i and x == xs[i - 1] + 1 else 1
        longest = max(longest, run)
    return longest


def _median(values):
    ordered = sorted(values)
    return ordered[len(ordered) // 2]


def menu_entries(image):
    """A popup menu's entries from top to bottom: ("item", centre y) or ("separator", y), in the
    coordinates of `image`, which holds the popup alone."""
    background = _commonest(image)
    x0, x1 = 28, image.width - 28
    entries, start = [], None
    for y in range(2, image.height - 1):
        inked = sum(1 for p in image.row(y, x0, x1) if sum(abs(a - b) for a, b in zip(p, background)) > 60)
        if inked > 0.8 * (x1 - x0):
            entries.append(("separator", y))
            inked = 0
        if inked and start is None:
            start = y
        elif not inked and start is not None:
            entries.append(("item", (start + y) // 2))
            start = None
    # A separator line may be two pixels high.
    merged = []
    for entry in entries:
        if entry[0] == "separator" and merged and merged[-1][0] == "separator" and entry[1] - merged[-1][1] <= 2:
            continue
        merged.append(entry)
    return merged


def _commonest(image):
    counts = {}
    for y in range(0, image.height, 3):
        for p in image.row(y):
            counts[p] = counts.get(p, 0) + 1
    return max(counts.items(), key=lambda item: item[1])[0]
