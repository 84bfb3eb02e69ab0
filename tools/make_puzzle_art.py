#!/usr/bin/env python3
"""Makes the match-3 puzzle's placeholder art: the piece, obstacle, background,
border and effect sprites of the board, as one atlas under
content/resources/Atlases/ and the layer sprites under content/resources/Game/.
Flat shapes and block letters that we own, written with the standard library
only. Deterministic: the committed files change only when this script does."""

import json
import math
import os

from make_placeholder_art import GLYPHS, Canvas, ROOT

# The board's labels need a few more letters and the layer digits.
GLYPHS.update({
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
})

CELL = 100  # pixels of one board cell; sprites are drawn at 100 pixels per unit

CANDY_COLOURS = {
    "Blue": (50, 120, 230, 255),
    "Green": (60, 180, 90, 255),
    "Orange": (245, 150, 40, 255),
    "Purple": (150, 80, 200, 255),
    "Red": (225, 60, 55, 255),
    "Yellow": (245, 215, 50, 255),
}
WHITE = (255, 255, 255, 255)
DARK = (40, 30, 50, 255)


def candy(colour, shape):
    c = Canvas(CELL, CELL)
    if shape == "round":
        c.circle(50, 50, 40, DARK)
        c.circle(50, 50, 36, colour)
        c.circle(38, 36, 9, (255, 255, 255, 140))
    else:
        c.rect(10, 10, 80, 80, DARK, radius=18)
        c.rect(14, 14, 72, 72, colour, radius=16)
        c.circle(34, 32, 8, (255, 255, 255, 140))
    return c


def badge(fill, text, dot=5):
    c = Canvas(CELL, CELL)
    c.circle(50, 50, 42, DARK)
    c.circle(50, 50, 38, fill)
    if text:
        c.label(text, 50, 50, dot, WHITE)
    return c


def rocket(vertical):
    c = Canvas(CELL, CELL)
    c.circle(50, 50, 42, DARK)
    c.circle(50, 50, 38, (250, 120, 60, 255))
    if vertical:
        c.rect(42, 14, 16, 72, WHITE, radius=6)
        c.rect(34, 14, 32, 12, WHITE, radius=4)
    else:
        c.rect(14, 42, 72, 16, WHITE, radius=6)
        c.rect(14, 34, 12, 32, WHITE, radius=4)
    return c


def colour_bomb():
    c = Canvas(CELL, CELL)
    c.circle(50, 50, 42, DARK)
    for i, colour in enumerate(CANDY_COLOURS.values()):
        a = i * math.pi / 3
        c.circle(50 + int(20 * math.cos(a)), 50 + int(20 * math.sin(a)), 14, colour)
    c.circle(50, 50, 12, WHITE)
    return c


def layered(fill, count, letter):
    """A cover with its layer count written on it (Cookie3, Jelly2, ...)."""
    c = Canvas(CELL, CELL)
    c.rect(6, 6, 88, 88, fill, radius=14)
    c.label(letter + str(count) if count else letter, 50, 50, 6, WHITE)
    return c


def cover(fill, alpha, text, under=False):
    c = Canvas(CELL, CELL)
    colour = fill[:3] + (alpha,)
    if under:
        c.rect(0, 0, CELL, CELL, colour, radius=20)
    else:
        c.rect(2, 2, 96, 96, colour, radius=12)
    if text:
        c.label(text, 50, 84 if not under else 14, 3, WHITE)
    return c


def chain_link(offset):
    c = Canvas(CELL, CELL)
    grey = (150, 150, 160, 255)
    for i in range(5):
        x = 10 + i * 20
        y = x if offset == 0 else CELL - x
        c.rect(x - 9, y - 9, 18, 18, DARK, radius=6)
        c.rect(x - 6, y - 6, 12, 12, grey, radius=4)
    return c


def block(fill, text):
    c = Canvas(CELL, CELL)
    c.rect(4, 4, 92, 92, DARK, radius=10)
    c.rect(8, 8, 84, 84, fill, radius=8)
    c.label(text, 50, 50, 4, WHITE)
    return c


def background(fill):
    c = Canvas(CELL, CELL)
    c.rect(0, 0, CELL, CELL, fill)
    return c


def highlight():
    c = Canvas(CELL, CELL)
    c.rect(0, 0, CELL, CELL, (255, 255, 255, 110), radius=14)
    return c


BORDER = (250, 235, 200, 255)
THICK = 10
ARMS = {
    "board_border_top": "LR", "board_border_bottom": "LR",
    "board_border_left": "UD", "board_border_right": "UD",
    # Convex: the board lies in one quadrant; the outline leaves the corner
    # point along that quadrant's two edges.
    "board_border_convex_top_left": "RD", "board_border_convex_top_right": "LD",
    "board_border_convex_bottom_left": "RU", "board_border_convex_bottom_right": "LU",
    # Concave: one quadrant is missing, the opposite one of the name.
    "board_border_concave_top_right": "LD", "board_border_concave_top_left": "RD",
    "board_border_concave_bottom_left": "RU", "board_border_concave_bottom_right": "LU",
}


def suggested_match():
    """The ring around a piece of the move hint: bright, and open in the middle
    so the piece shows through."""
    c = Canvas(CELL, CELL)
    c.rect(0, 0, CELL, CELL, (255, 250, 140, 255), radius=22)
    c.rect(9, 9, CELL - 18, CELL - 18, (0, 0, 0, 0), radius=16)
    return c


def border(name):
    """A piece centred on a cell corner, with bars along the outline's arms."""
    c = Canvas(CELL, CELL)
    half, t = CELL // 2, THICK
    arms = ARMS[name]
    concave = "concave" in name
    colour = (230, 200, 150, 255) if concave else BORDER
    if "L" in arms:
        c.rect(0, half - t // 2, half + t // 2, t, colour)
    if "R" in arms:
        c.rect(half - t // 2, half - t // 2, half + t // 2, t, colour)
    if "U" in arms:
        c.rect(half - t // 2, 0, t, half + t // 2, colour)
    if "D" in arms:
        c.rect(half - t // 2, half - t // 2, t, half + t // 2, colour)
    return c


def flash(colour):
    c = Canvas(CELL, CELL)
    c.circle(50, 50, 46, colour[:3] + (90,))
    c.circle(50, 50, 30, colour[:3] + (160,))
    return c


def atlas_entries():
    entries = {}
    for name, colour in CANDY_COLOURS.items():
        entries[name + "Candy"] = candy(colour, "round" if name in ("Blue", "Red", "Yellow") else "square")
        entries[name + "Explosion"] = flash(colour)
    entries["HorizontalRocket"] = rocket(False)
    entries["VerticalRocket"] = rocket(True)
    entries["UniversalBomb"] = badge((40, 40, 40, 255), "B", 8)
    entries["Airplane"] = badge((80, 170, 220, 255), "A", 8)
    entries["ColorBomb"] = colour_bomb()
    entries["Cherry"] = badge((200, 20, 60, 255), "CH", 5)
    entries["Watermelon"] = badge((40, 150, 60, 255), "W", 8)
    entries["CherryApple"] = badge((230, 90, 90, 255), "AP", 5)
    entries["Marshmallow"] = block((245, 200, 225, 255), "M")
    entries["Chocolate"] = block((110, 65, 40, 255), "CHOC")
    entries["Unbreakable"] = block((90, 90, 100, 255), "X")
    entries["Empty"] = Canvas(CELL, CELL)
    entries["LightBackground"] = background((120, 150, 200, 210))
    entries["DarkBackground"] = background((90, 115, 170, 210))
    entries["Highlight"] = highlight()
    entries["Honey"] = cover((240, 170, 30, 255), 200, "HONEY", under=True)
    entries["Ice"] = cover((200, 235, 255, 255), 130, "ICE")
    entries["ChainLink1"] = chain_link(0)
    entries["ChainLink2"] = chain_link(1)
    entries["Spawn"] = flash((255, 255, 255, 255))
    for name in ARMS:
        entries[name] = border(name)
    entries["SuggestedMatch"] = suggested_match()
    return entries


def layer_sprites():
    sprites = {}
    for n in (1, 2, 3):
        sprites["Cookie%d" % n] = layered((200, 150, 90, 255), n, "C")
        sprites["Jelly%d" % n] = cover((240, 120, 200, 255), 70 + 40 * n, "J%d" % n)
    for n in (1, 2):
        sprites["Syrup%d" % n] = cover((170, 90, 40, 255), 90 + 60 * n, "S%d" % n, under=True)
    return sprites


def main():
    entries = atlas_entries()
    columns = 8
    rows = (len(entries) + columns - 1) // columns
    atlas = Canvas(columns * (CELL + 2), rows * (CELL + 2))
    frames = {}
    for i, (name, canvas) in enumerate(entries.items()):
        x, y = (i % columns) * (CELL + 2), (i // columns) * (CELL + 2)
        atlas.blit(canvas, x, y)
        frames[name] = {"x": x, "y": y, "w": CELL, "h": CELL}
    atlas.save(os.path.join(ROOT, "Atlases", "Match3.png"))
    with open(os.path.join(ROOT, "Atlases", "Match3.json"), "w") as f:
        json.dump({"texture": "resources/Atlases/Match3.png", "sprites": frames}, f, indent=4)
        f.write("\n")
    for name, canvas in layer_sprites().items():
        canvas.save(os.path.join(ROOT, "Game", name + ".png"))


if __name__ == "__main__":
    main()
