#!/usr/bin/env python3
"""Makes the level HUD's and the level tutorial's placeholder art: the goal
pictures under content/resources/Game/ (one per goal kind, drawn like the
board's pieces), and under content/resources/Art/Hud/ the panels, tick and
cross, booster icons and badges, compliment words, the tutorial's finger,
arrows, speech box, portrait and the mask's round box. Flat shapes and block
letters that we own; run after make_puzzle_art.py, whose drawings it reuses.
Deterministic: the committed files change only when this script does."""

import os

import make_puzzle_art as art
from make_placeholder_art import GLYPHS, Canvas, ROOT

GLYPHS.update({
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "+": ["00000", "00100", "00100", "11111", "00100", "00100", "00000"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
})

WHITE = (255, 255, 255, 255)
DARK = (40, 30, 50, 255)


def goal_pictures():
    """The HUD shows a goal by the piece or cover it asks for."""
    pictures = {}
    for name, colour in art.CANDY_COLOURS.items():
        pictures[name + "Candy"] = art.candy(colour, "round" if name in ("Blue", "Red", "Yellow") else "square")
    pictures["Honey"] = art.cover((240, 170, 30, 255), 255, "HONEY", under=True)
    pictures["Ice"] = art.cover((200, 235, 255, 255), 255, "ICE")
    pictures["Syrup"] = art.cover((170, 90, 40, 255), 255, "S", under=True)
    pictures["Chain"] = art.chain_link(0)
    pictures["Jelly"] = art.cover((240, 120, 200, 255), 255, "J")
    pictures["Marshmallow"] = art.block((245, 200, 225, 255), "M")
    pictures["Chocolate"] = art.block((110, 65, 40, 255), "CHOC")
    pictures["Unbreakable"] = art.block((90, 90, 100, 255), "X")
    pictures["Cherry"] = art.badge((200, 20, 60, 255), "CH", 5)
    pictures["Watermelon"] = art.badge((40, 150, 60, 255), "W", 8)
    pictures["CherryApple"] = art.badge((230, 90, 90, 255), "AP", 5)
    return pictures


def panel(w, h, fill):
    c = Canvas(w, h)
    c.rect(0, 0, w, h, DARK, radius=28)
    c.rect(6, 6, w - 12, h - 12, fill, radius=24)
    return c


def round_badge(size, fill, text="", dot=6):
    c = Canvas(size, size)
    r = size // 2
    c.circle(r, r, r - 1, DARK)
    c.circle(r, r, r - 5, fill)
    if text:
        c.label(text, r, r, dot, WHITE)
    return c


def tick():
    c = Canvas(80, 80)
    c.circle(40, 40, 38, (40, 140, 60, 255))
    for i in range(14):
        c.rect(18 + i, 38 + i, 8, 8, WHITE)
    for i in range(26):
        c.rect(30 + i, 50 - i, 8, 8, WHITE)
    return c


def cross():
    c = Canvas(80, 80)
    c.circle(40, 40, 38, (190, 40, 40, 255))
    for i in range(40):
        c.rect(18 + i, 18 + i, 8, 8, WHITE)
        c.rect(58 - i, 18 + i, 8, 8, WHITE)
    return c


def word(text, fill):
    c = Canvas(len(text) * 60 + 40, 120)
    c.rect(0, 0, c.width, c.height, DARK, radius=30)
    c.rect(6, 6, c.width - 12, c.height - 12, fill, radius=26)
    c.label(text, c.width // 2, 60, 9, WHITE)
    return c


def finger():
    c = Canvas(120, 160)
    skin = (250, 215, 180, 255)
    c.rect(38, 0, 40, 100, DARK, radius=20)
    c.rect(43, 5, 30, 95, skin, radius=15)
    c.rect(20, 70, 90, 90, DARK, radius=30)
    c.rect(26, 76, 78, 78, skin, radius=26)
    return c


def arrow(direction):
    yellow = (250, 210, 40, 255)
    # Draw a downward arrow, then turn it to the wanted direction.
    c = Canvas(100, 100)
    for y in range(100):
        for x in range(100):
            if y < 50 and 35 <= x < 65 or y >= 50 and abs(x - 50) <= (100 - y):
                c.put(x, y, yellow)
    turned = Canvas(100, 100)
    for y in range(100):
        for x in range(100):
            sx, sy = {"Down": (x, y), "Up": (x, 99 - y), "Right": (y, x), "Left": (99 - y, x)}[direction]
            i = (sy * 100 + sx) * 4
            turned.put(x, y, tuple(c.pixels[i:i + 4]))
    return turned


def portrait(mouth):
    c = Canvas(240, 240)
    c.circle(120, 120, 118, DARK)
    c.circle(120, 120, 112, (120, 180, 230, 255))
    c.circle(120, 130, 80, (250, 215, 180, 255))
    c.rect(50, 40, 140, 50, (120, 70, 40, 255), radius=24)
    c.circle(92, 125, 9, DARK)
    c.circle(148, 125, 9, DARK)
    if mouth == "smile":
        for i in range(-24, 25):
            c.rect(120 + i, 182 - (i * i) // 60, 6, 6, DARK)
    else:
        c.rect(96, 172, 50, 6, DARK)
    return c


def main():
    for name, canvas in goal_pictures().items():
        canvas.save(os.path.join(ROOT, "Game", name + ".png"))
    hud = {
        "Panel": panel(400, 260, (250, 240, 225, 235)),
        "GoalPanel": panel(640, 260, (250, 240, 225, 235)),
        "BoosterBar": panel(900, 220, (250, 240, 225, 200)),
        "Tick": tick(),
        "Cross": cross(),
        "Lollipop": round_badge(160, (230, 90, 160, 255), "L", 12),
        "Bomb": round_badge(160, (40, 40, 40, 255), "B", 12),
        "Switch": round_badge(160, (60, 160, 220, 255), "S", 12),
        "ColorBomb": round_badge(160, (160, 90, 210, 255), "C", 12),
        "AmountBadge": round_badge(70, (220, 50, 60, 255)),
        "MoreBadge": round_badge(70, (60, 170, 80, 255), "+", 6),
        "Good": word("GOOD", (60, 170, 80, 255)),
        "Super": word("SUPER", (60, 130, 220, 255)),
        "Yummy": word("YUMMY", (220, 80, 160, 255)),
        "Finger": finger(),
        "SpeechBox": panel(1000, 360, (255, 255, 255, 245)),
        "PortraitNeutral": portrait("flat"),
        "PortraitHappy": portrait("smile"),
        "RoundBox": panel(100, 100, WHITE),
    }
    for direction in ("Up", "Down", "Left", "Right"):
        hud["Arrow" + direction] = arrow(direction)
    for name, canvas in hud.items():
        canvas.save(os.path.join(ROOT, "Art", "Hud", name + ".png"))


if __name__ == "__main__":
    main()
