#!/usr/bin/env python3
"""Makes the game's placeholder art: flat shapes, colours and block-letter
labels that we own, written as PNG with the standard library only (zlib and
struct). Run from anywhere; it writes under content/resources/Art/ and
content/resources/Atlases/. The output is deterministic, so the committed
files only change when this script does."""

import json
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "resources")

# 5x7 block letters for the labels.
GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "G": ["01111", "10000", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    " ": ["00000"] * 7,
}


class Canvas:
    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.pixels = bytearray(bytes(fill) * (width * height))

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            i = (y * self.width + x) * 4
            self.pixels[i:i + 4] = bytes(colour)

    def rect(self, x0, y0, w, h, colour, radius=0):
        for y in range(max(0, y0), min(self.height, y0 + h)):
            for x in range(max(0, x0), min(self.width, x0 + w)):
                # Rounded corners: skip pixels outside the corner circles.
                dx = max(x0 + radius - x - 0.5, 0, x - (x0 + w - radius) + 0.5)
                dy = max(y0 + radius - y - 0.5, 0, y - (y0 + h - radius) + 0.5)
                if radius and dx * dx + dy * dy > radius * radius:
                    continue
                self.put(x, y, colour)

    def circle(self, cx, cy, r, colour):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, colour)

    def label(self, text, cx, cy, dot, colour):
        width = len(text) * 6 * dot - dot
        x = cx - width // 2
        y = cy - 7 * dot // 2
        for ch in text:
            for row, bits in enumerate(GLYPHS[ch]):
                for col, bit in enumerate(bits):
                    if bit == "1":
                        self.rect(x + col * dot, y + row * dot, dot, dot, colour)
            x += 6 * dot

    def blit(self, other, x0, y0):
        for y in range(other.height):
            row = other.pixels[y * other.width * 4:(y + 1) * other.width * 4]
            i = ((y0 + y) * self.width + x0) * 4
            self.pixels[i:i + len(row)] = row

    def save(self, path):
        raw = b"".join(b"\x00" + bytes(self.pixels[y * self.width * 4:(y + 1) * self.width * 4])
                       for y in range(self.height))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(png)


def logo():
    c = Canvas(1000, 600)
    c.rect(0, 0, 1000, 600, (92, 52, 140, 255), radius=80)
    c.rect(24, 24, 952, 552, (130, 84, 190, 255), radius=60)
    c.label("HALVORN", 500, 210, 20, (255, 236, 170, 255))
    c.label("PUZZLE", 500, 390, 14, (255, 255, 255, 255))
    for i, colour in enumerate([(235, 64, 52), (250, 190, 40), (60, 180, 90), (50, 130, 230), (200, 80, 200)]):
        c.circle(180 + i * 160, 510, 34, colour + (255,))
    return c


def ui_atlas():
    """Buttons and panels for menus and dialogs, one atlas image."""
    sprites = {}
    atlas = Canvas(512, 512)
    entries = [
        ("ButtonGreen", 240, 100, (60, 170, 90, 255), "OK"),
        ("ButtonRed", 240, 100, (210, 70, 60, 255), "NO"),
        ("ButtonBlue", 240, 100, (50, 120, 220, 255), ""),
        ("Panel", 240, 240, (245, 240, 230, 255), ""),
        ("Close", 80, 80, (120, 120, 130, 255), "X"),
        ("Coin", 80, 80, (236, 178, 38, 255), "C"),
        ("Star", 80, 80, (250, 214, 60, 255), "S"),
        ("Heart", 80, 80, (226, 62, 88, 255), "L"),
    ]
    x = y = 0
    row_height = 0
    for name, w, h, colour, text in entries:
        if x + w > atlas.width:
            x, y = 0, y + row_height + 4
            row_height = 0
        piece = Canvas(w, h)
        piece.rect(0, 0, w, h, colour, radius=min(w, h) // 5)
        if text:
            piece.label(text, w // 2, h // 2, max(2, h // 14), (255, 255, 255, 255))
        atlas.blit(piece, x, y)
        sprites[name] = {"x": x, "y": y, "w": w, "h": h}
        x += w + 4
        row_height = max(row_height, h)
    return atlas, sprites


def main():
    logo().save(os.path.join(ROOT, "Art", "LoadingScreen", "Logo.png"))
    atlas, sprites = ui_atlas()
    atlas.save(os.path.join(ROOT, "Atlases", "UI.png"))
    with open(os.path.join(ROOT, "Atlases", "UI.json"), "w") as f:
        json.dump({"texture": "resources/Atlases/UI.png", "sprites": sprites}, f, indent=4)
        f.write("\n")


if __name__ == "__main__":
    main()
