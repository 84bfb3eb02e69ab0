#!/usr/bin/env python3
"""Reads a 9 x 9 puzzle board from a screenshot of the level scene: the
colour at each cell's centre, named by the nearest placeholder candy colour
(b g o p r y), or '?' for anything else (a power-up, an empty cell, a piece
still falling). The board is centred, half a cell below the middle, and the
camera shows ten cells across the screen's width.

  board_cells.py grid SHOT                the board, one row a line
  board_cells.py swap SHOT FRAME          a drag (JSON script lines) at FRAME
                                          onto a neighbour that makes a line
  board_cells.py band SHOT_A SHOT_B       exit 0 when the strip above the
                                          board (the HUD) differs
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare_png import read_png  # noqa: E402

SIZE = 9
VISIBLE_CELLS = 10
CENTRE_Y = -0.5  # the board's centre, in cells, from the camera's centre
CANDIES = {
    "b": (50, 120, 230), "g": (60, 180, 90), "o": (245, 150, 40),
    "p": (150, 80, 200), "r": (225, 60, 55), "y": (245, 215, 50),
}


def geometry(width, height):
    cell = width / VISIBLE_CELLS

    def centre(x, y):
        wx = x - (SIZE - 1) / 2
        wy = (SIZE - 1) / 2 - y + CENTRE_Y
        return int(width / 2 + wx * cell), int(height / 2 - wy * cell)
    return cell, centre


def pixel(image, x, y):
    width, height, channels, rows = image
    row = rows[y]
    return tuple(row[x * channels:x * channels + 3])


def grid(path):
    image = read_png(path)
    width, height = image[0], image[1]
    _, centre = geometry(width, height)
    cells = []
    for y in range(SIZE):
        line = ""
        for x in range(SIZE):
            px, py = centre(x, y)
            colour = pixel(image, px, py)
            name, distance = min(((n, sum((a - b) ** 2 for a, b in zip(c, colour))) for n, c in CANDIES.items()),
                                 key=lambda item: item[1])
            line += name if distance < 30 ** 2 else "?"
        cells.append(line)
    return cells, geometry(width, height)[1]


def makes_line(cells, x, y):
    colour = cells[y][x]
    if colour == "?":
        return False
    for dx, dy in ((1, 0), (0, 1)):
        run = 1
        for sign in (1, -1):
            k = 1
            while True:
                nx, ny = x + sign * dx * k, y + sign * dy * k
                if not (0 <= nx < SIZE and 0 <= ny < SIZE) or cells[ny][nx] != colour:
                    break
                run += 1
                k += 1
        if run >= 3:
            return True
    return False


def find_swap(cells):
    for y in range(SIZE):
        for x in range(SIZE):
            for dx, dy in ((1, 0), (0, 1)):
                ox, oy = x + dx, y + dy
                if ox >= SIZE or oy >= SIZE or "?" in (cells[y][x], cells[oy][ox]):
                    continue
                swapped = [list(row) for row in cells]
                swapped[y][x], swapped[oy][ox] = swapped[oy][ox], swapped[y][x]
                if makes_line(swapped, x, y) or makes_line(swapped, ox, oy):
                    return (x, y), (ox, oy)
    return None


def band_differs(path_a, path_b):
    a, b = read_png(path_a), read_png(path_b)
    width, height = a[0], a[1]
    cell, centre = geometry(width, height)
    top = centre(0, 0)[1] - int(cell / 2) - 4
    for y in range(0, max(top, 0)):
        if a[3][y] != b[3][y]:
            return True
    return False


def main():
    command = sys.argv[1]
    if command == "grid":
        print("\n".join(grid(sys.argv[2])[0]))
        return 0
    if command == "swap":
        cells, centre = grid(sys.argv[2])
        frame = int(sys.argv[3])
        swap = find_swap(cells)
        if not swap:
            print("no swap that makes a line on\n" + "\n".join(cells), file=sys.stderr)
            return 1
        (ax, ay), (bx, by) = swap
        (sx, sy), (tx, ty) = centre(ax, ay), centre(bx, by)
        print(f'{{"frame": {frame}, "type": "down", "x": {sx}, "y": {sy}}}')
        print(f'{{"frame": {frame + 1}, "type": "move", "x": {tx}, "y": {ty}}}')
        print(f'{{"frame": {frame + 2}, "type": "up", "x": {tx}, "y": {ty}}}')
        return 0
    if command == "band":
        return 0 if band_differs(sys.argv[2], sys.argv[3]) else 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
