#!/usr/bin/env python3
"""Makes the game's placeholder sounds: short tones and noise bursts, and a
looping tune for the music, that we own, written as 8-bit mono WAV with the
standard library only. Run from anywhere; it writes content/sounds/<name>.wav.
The output is deterministic, so the committed files only change when this
script does."""

import math
import os
import random
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sounds")
RATE = 11025

# name: (seconds, start Hz, end Hz, noise share 0..1)
SOUNDS = {
    "TileSwap": (0.15, 660, 880, 0.0),
    "TileSwapFail": (0.25, 330, 220, 0.0),
    "TileMatch": (0.2, 880, 1320, 0.0),
    "TileMatchGoal": (0.3, 990, 1480, 0.0),
    "RocketExplosion": (0.5, 400, 120, 0.6),
    "BombExplosion": (0.6, 200, 60, 0.8),
    "FirecrackerExplosion": (0.4, 600, 200, 0.7),
    "ColorBomb": (0.7, 500, 1500, 0.2),
    "Button": (0.08, 1000, 1000, 0.0),
    "CoinsPopButton": (0.15, 1200, 1600, 0.0),
    "BuyPopButton": (0.15, 900, 1200, 0.0),
    "ReachedGoal": (0.5, 660, 1320, 0.0),
    "ComplimentText": (0.4, 784, 1046, 0.0),
    "Rain": (2.0, 100, 100, 1.0),
    "Honey": (0.3, 300, 200, 0.3),
    "Ice": (0.25, 1800, 900, 0.5),
    "Chocolate": (0.3, 250, 150, 0.5),
    "Marshmallow": (0.25, 500, 350, 0.2),
    "ChocolateExpand": (0.4, 150, 250, 0.3),
    "TileFall": (0.06, 520, 420, 0.1),
    "Collectable": (0.35, 700, 1050, 0.1),
    "CollectAnchor": (0.3, 880, 1175, 0.0),
    "PowerupSpawn": (0.35, 440, 1320, 0.1),
    "BoosterAward": (0.3, 1046, 1568, 0.0),
    "ColorBombSpawnRainbow": (0.2, 1320, 1760, 0.1),
    "ColorBombEndExplosion": (0.6, 300, 80, 0.7),
    "TwoColorBombEndExplosion": (0.9, 250, 50, 0.8),
}

# name: (seconds per note, note frequencies in Hz). Music loops, so each
# piece ends where it began.
MUSIC = {
    "Match3Music": (0.25, [523, 659, 784, 659, 587, 698, 880, 698, 523, 659, 784, 1046, 784, 659, 587, 494]),
}


def samples(seconds, start, end, noise, rng):
    count = int(seconds * RATE)
    phase = 0.0
    out = bytearray()
    for i in range(count):
        t = i / count
        freq = start + (end - start) * t
        phase += 2 * math.pi * freq / RATE
        envelope = min(1.0, i / (0.01 * RATE + 1)) * (1 - t) ** 1.5
        value = (1 - noise) * math.sin(phase) + noise * (rng.random() * 2 - 1)
        out.append(max(0, min(255, int(128 + 100 * envelope * value))))
    return bytes(out)


def melody(note_seconds, notes):
    out = bytearray()
    per_note = int(note_seconds * RATE)
    for freq in notes:
        for i in range(per_note):
            t = i / per_note
            envelope = min(1.0, i / (0.005 * RATE + 1)) * (1 - t) ** 0.8
            value = math.sin(2 * math.pi * freq * i / RATE)
            out.append(max(0, min(255, int(128 + 60 * envelope * value))))
    return bytes(out)


def wav(data):
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE, 1, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    if len(data) % 2:
        body += b"\0"
    return b"RIFF" + struct.pack("<I", len(body)) + body


def main():
    os.makedirs(ROOT, exist_ok=True)
    rng = random.Random(17)
    for name, (seconds, start, end, noise) in SOUNDS.items():
        with open(os.path.join(ROOT, name + ".wav"), "wb") as f:
            f.write(wav(samples(seconds, start, end, noise, rng)))
    for name, (note_seconds, notes) in MUSIC.items():
        with open(os.path.join(ROOT, name + ".wav"), "wb") as f:
            f.write(wav(melody(note_seconds, notes)))


if __name__ == "__main__":
    main()
