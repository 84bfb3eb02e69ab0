#!/usr/bin/env python3
"""Compares two PNG screenshots within a tolerance: same size, a mean channel
difference below MEAN and few pixels off by more than a visible step. With
--near FILE X Y R G B it tells instead whether one pixel has about that
colour (exit 0) or not (exit 1). Reads 8-bit RGB or RGBA PNGs with the
standard library only."""

import struct
import sys
import zlib

MEAN = 2.0           # mean absolute difference per channel, 0..255
FAR = 48             # a pixel "differs" when a channel is off by more than this
FAR_SHARE = 0.01     # at most this share of pixels may differ


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG")
    pos, idat, width = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB/RGBA, not interlaced")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def main(actual, expected):
    wa, ha, ca, ra = read_png(actual)
    we, he, ce, re_ = read_png(expected)
    if (wa, ha) != (we, he):
        print(f"size differs: {wa}x{ha} against {we}x{he}")
        return 1
    total, far, pixels = 0, 0, wa * ha
    for y in range(ha):
        la, le = ra[y], re_[y]
        for x in range(wa):
            worst = 0
            for k in range(3):
                d = abs(la[x * ca + k] - le[x * ce + k])
                total += d
                worst = max(worst, d)
            far += worst > FAR
    mean = total / (pixels * 3)
    print(f"mean difference {mean:.3f}, {far} of {pixels} pixels differ")
    return 0 if mean <= MEAN and far <= FAR_SHARE * pixels else 1


def near(path, x, y, colour):
    width, height, channels, rows = read_png(path)
    if not (0 <= x < width and 0 <= y < height):
        print(f"({x}, {y}) lies outside the {width}x{height} picture")
        return 2
    pixel = rows[y][x * channels:x * channels + 3]
    print(f"pixel ({x}, {y}) is {tuple(pixel)}")
    return 0 if all(abs(p - c) <= FAR // 2 for p, c in zip(pixel, colour)) else 1


if __name__ == "__main__":
    if sys.argv[1] == "--near":
        sys.exit(near(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), [int(v) for v in sys.argv[5:8]]))
    sys.exit(main(sys.argv[1], sys.argv[2]))
