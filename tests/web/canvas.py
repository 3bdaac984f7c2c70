"""The page's canvas read back as the text screen it shows: its dots as the
text mode's colour numbers, compared with the golden screens as the native
renderer draws them, and its cells read as code page 866 text through the
font's own glyphs."""

# The text mode's 16 colours.
PALETTE = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
    (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF),
]
WIDTH, HEIGHT = 720, 400
CELL_WIDTH, CELL_HEIGHT = 18, 16


class Canvas:
    def __init__(self, dots):
        """`dots`: 720 x 400 colour numbers, 255 for a dot of no colour of the
        text mode."""
        assert len(dots) == WIDTH * HEIGHT, len(dots)
        self.dots = dots

    def cell_dots(self, row, column):
        return cell_of(self.dots, row, column)


def cell_of(dots, row, column):
    left, top = (column - 1) * CELL_WIDTH, (row - 1) * CELL_HEIGHT
    return [dots[(top + y) * WIDTH + left:(top + y) * WIDTH + left + CELL_WIDTH]
            for y in range(CELL_HEIGHT)]


def differences(canvas, expected, rows=range(1, 26), columns=range(1, 41), cursor=None,
                except_cells=()):
    """The cells whose dots differ from `expected` (golden dots of one blink
    phase); `cursor`, a (row, column, colour), is a cell that may also show
    the full block cursor, all in that colour."""
    if canvas.dots == expected and not except_cells:
        return []
    wrong = []
    for row in rows:
        for column in columns:
            if (row, column) in except_cells:
                continue
            shown = canvas.cell_dots(row, column)
            wanted = cell_of(expected, row, column)
            if shown == wanted:
                continue
            if cursor and cursor[:2] == (row, column) and \
                    all(b == cursor[2] for line in shown for b in line):
                continue
            wrong.append((row, column))
    return wrong


def matches_either_phase(canvas, goldens, **where):
    """The fewest differences from the golden in either blink phase (every
    blinking cell turns at once)."""
    best = None
    for expected in goldens:
        wrong = differences(canvas, expected, **where)
        if best is None or len(wrong) < len(best):
            best = wrong
    return best


class Font:
    """The 8 x 16 code page 866 glyphs of the game's PSF1 font."""

    def __init__(self, path):
        data = open(path, "rb").read()
        assert data[:2] == b"\x36\x04" and data[3] == 16
        self.glyphs = [data[4 + code * 16:4 + code * 16 + 16] for code in range(256)]

    def lit(self, code, line, x):
        dots = self.glyphs[code][line]
        if x < 8:
            return bool(dots & (0x80 >> x))
        return 192 <= code <= 223 and bool(dots & 1)

    def code_at(self, canvas, row, column):
        """The code a cell shows (32 for one of a single colour)."""
        shown = canvas.cell_dots(row, column)
        colours = set(shown[y][2 * x] for y in range(16) for x in range(9))
        if len(colours) == 1:
            return 32
        for foreground in colours:
            pattern = [[shown[y][2 * x] == foreground for x in range(9)] for y in range(16)]
            for code in range(256):
                if all(pattern[y][x] == self.lit(code, y, x)
                       for y in range(16) for x in range(9)):
                    return code
        return ord("?")

    def text(self, canvas, row, first=1, last=40):
        return bytes(self.code_at(canvas, row, c) for c in range(first, last + 1)).decode("cp866")
