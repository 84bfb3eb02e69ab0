#!/usr/bin/env python3
"""Plays a puzzle level of the real game by reading its screen, headless.

The game replays a scripted input file on its virtual clock, so a run with the
same script (and --seed) shows the same frames. The player here grows that
script: it runs the game from a fresh copy of the starting data folder up to a
frame, reads the screenshot, and either appends moves (drags) found on the
board or looks again a little later, until a popup ends the level. Nothing
depends on the frame at which the level shows: the board is read only once it
shows the move hint, which the game puts up after the board has been still for
a second, so the pieces are at rest and the input is open. Each look runs the
game to a few frames a poll apart at once, in parallel.

A recording (--recorded, the recording.json of an earlier play) is tried first
when the level's first board is the recorded one: its moves are made at their
frames counted from that first look, and the recorded end must show. A
recording that no longer fits (the board, the rules or the random draws
changed) is said on stderr, and the play goes on by the screen, only slower;
tools/record_level_plays.sh records the tests' plays again. Either way the run
that shows the end is run a second time (or twice at once), and both must show
the very same picture.

  play_level.py GAME WORK --policy win|lose [--data DIR] [--prefix SCRIPT]
                [--from-meta] [--leave] [--recorded FILE] [--start FRAME]
                [--moves N] [--width N] [--verbose] -- GAME_ARGUMENTS...

GAME_ARGUMENTS are passed to every run (e.g. --level 1 --seed 3 or
--content-dir DIR --seed 3); the player adds --headless, --frames, --input,
--data-dir and --screenshot. --data is the data folder each run starts from (a
copy; none: an empty one). --prefix holds input events played first (JSON
lines or an array). --from-meta first waits for the meta game, then taps the
HUD's play button. --leave then leaves the ended level for the meta game
through its popups (a lost level: the offer of more moves declined). Policies:
"win" takes the move that collects most of the goal's colour (red), the
longest lines and power-ups; "lose" avoids red and power-ups and plays short
lines near the top.

On success WORK holds script.json (the whole input), recording.json, result.json
({"outcome": "win" | "out_of_moves", "frame": the frame of the last run,
"moves": drags played, "runs": game runs, "left": whether it left the level})
and last/ (the data folder, screenshot and log of that last run). Exit 1 with
the reason on stderr otherwise: a run that fails or logs an unexpected error,
two pictures of the same input that differ, or no end within the bounds.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys

# Nothing is written into the source tree, which may be read-only.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from board_cells import CANDIES, SIZE, geometry  # noqa: E402
from compare_png import read_png  # noqa: E402

GOAL = "r"
# A drag: press on the piece, the pointer onto the neighbour a frame later,
# release a frame after that.
DRAG_FRAMES = 3
# Frames from a drag to the first look: a plain match has settled after about
# 25 frames, and the hint shows one second (30 frames) after that.
FIRST_LOOK = 60
POLL = 20
# Frames between two moves planned from one look: the first has settled.
# (A cascade that makes a power-up keeps the board busy for about 100 frames;
# a move made meanwhile is ignored, which costs nothing but the look.)
MOVE_GAP = 120
MOVES_PER_LOOK = 3
# A recorded play is replayed this many frames later than it was recorded:
# more than a poll, so no move comes before the rest it was planned on.
REPLAY_DELAY = 2 * POLL
MAX_RUNS = 120
MAX_FRAMES = 12000

# Screen points of the 1170 x 2532 screen (the popups' layout is centred; the
# HUD's play button of the meta game).
SCREEN = (1170, 2532)
CENTRE = (585, 1266)
PLAY_BUTTON = (585, 2412)
LOCATION = ((300, 1000), (92, 140, 97))  # the meta game's location backdrop
# The end popups' buttons, from the screen's centre (x right, y up).
EXIT = (200, -380)
GIVE_UP = (0, -460)
BUTTON_WAIT = 20
PRESSES = 3
# The return to the meta game after the Exit: the flights (a quarter second's
# delay, 0.65 s of hover, 0.35 s of travel), then the level's unload.
RETURN = 75
# Popup probes: a point above the panel's centre and its colour, per popup.
# The board's two background shades, where a cell is empty.
BACKGROUNDS = ((106, 128, 177), (82, 99, 153))
GREEN = (61, 171, 89)
RED = (209, 69, 61)
POPUPS = {
    "win": [((0, 420), GREEN), ((-300, 420), GREEN), ((300, 420), GREEN)],
    "lose": [((0, 420), RED), ((-300, 420), RED), ((300, 420), RED)],
    # The offer of extra moves: its green Play and its red Give up buttons.
    "out_of_moves": [((-200, -220), GREEN), ((200, -220), GREEN), ((-200, -460), RED), ((200, -460), RED)],
}


def near(colour, target, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, target))


class Screen:
    """One screenshot: the board's cells, the hint and the popups."""

    def __init__(self, path):
        self.width, self.height, self.channels, self.rows = read_png(path)
        self.cell, self.centre = geometry(self.width, self.height)

    def at(self, x, y):
        row = self.rows[y]
        return tuple(row[x * self.channels:x * self.channels + 3])

    def popup(self):
        for name, probes in POPUPS.items():
            if all(near(self.at(CENTRE[0] + dx, CENTRE[1] - dy), colour, 30) for (dx, dy), colour in probes):
                return name
        return None

    def shows_meta(self):
        (x, y), colour = LOCATION
        return near(self.at(x, y), colour, 24)

    def piece(self, x, y):
        """A candy's letter; on a settled board "*" for a power-up (neither a
        candy nor the board's background), "?" for an empty cell."""
        px, py = self.centre(x, y)
        colour = self.at(px, py)
        name, distance = min(((n, sum((a - b) ** 2 for a, b in zip(c, colour))) for n, c in CANDIES.items()),
                             key=lambda item: item[1])
        if distance < 30 ** 2:
            return name
        return "?" if any(near(colour, empty, 16) for empty in BACKGROUNDS) else "*"

    def hinted(self, x, y):
        """The hint's pale yellow ring shows around the cell."""
        px, py = self.centre(x, y)
        d = int(0.44 * self.cell)
        ring = [self.at(px + dx, py + dy) for dx, dy in ((d, 0), (-d, 0), (0, d), (0, -d))]
        return sum(r > 180 and g > 180 and b < 185 and r - b > 40 for r, g, b in ring) >= 2

    def board(self):
        return [[self.piece(x, y) for x in range(SIZE)] for y in range(SIZE)]

    def hint_shows(self):
        return sum(self.hinted(x, y) for y in range(SIZE) for x in range(SIZE)) >= 2


# ---- Moves -----------------------------------------------------------------------------------

def lines(cells):
    """The cells cleared by the lines of three or more and the squares of four,
    and whether any of them is longer than three (a power-up is made)."""
    cleared, power = set(), False
    for y in range(SIZE):
        for x in range(SIZE):
            c = cells[y][x]
            if c not in CANDIES:
                continue
            for dx, dy in ((1, 0), (0, 1)):
                if 0 <= x - dx and 0 <= y - dy and cells[y - dy][x - dx] == c:
                    continue  # not the start of this run
                run = [(x, y)]
                while True:
                    nx, ny = run[-1][0] + dx, run[-1][1] + dy
                    if nx >= SIZE or ny >= SIZE or cells[ny][nx] != c:
                        break
                    run.append((nx, ny))
                if len(run) >= 3:
                    cleared.update(run)
                    power |= len(run) > 3
            if x + 1 < SIZE and y + 1 < SIZE and cells[y][x + 1] == c == cells[y + 1][x] == cells[y + 1][x + 1]:
                cleared.update({(x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1)})
                power = True
    return cleared, power


def swapped(cells, a, b):
    grid = [list(row) for row in cells]
    (ax, ay), (bx, by) = a, b
    grid[ay][ax], grid[by][bx] = grid[by][bx], grid[ay][ax]
    return grid


def fall(cells, cleared):
    """The board after the cleared cells went: what was above falls, unknown
    pieces come in at the top."""
    grid = [list(row) for row in cells]
    for x in range(SIZE):
        kept = [grid[y][x] for y in range(SIZE) if (x, y) not in cleared]
        column = ["?"] * (SIZE - len(kept)) + kept
        for y in range(SIZE):
            grid[y][x] = column[y]
    return grid


def settle(cells, cleared):
    """The board after a move: the cleared cells fall away, and the lines the
    known pieces make as they land go too. What the unknown new pieces will
    make is not known: a later move that they spoil is refused by the game and
    costs nothing."""
    grid = fall(cells, cleared)
    while True:
        more, _ = lines(grid)
        if not more:
            return grid
        grid = fall(grid, more)


def candidates(cells):
    """Every swap of two known neighbours that makes a match (or sets off a
    power-up), with what it clears."""
    found = []
    for y in range(SIZE):
        for x in range(SIZE):
            for dx, dy in ((1, 0), (0, 1)):
                a, b = (x, y), (x + dx, y + dy)
                if b[0] >= SIZE or b[1] >= SIZE:
                    continue
                pa, pb = cells[y][x], cells[b[1]][b[0]]
                if "?" in (pa, pb) or pa == pb:
                    continue
                if "*" in (pa, pb):
                    found.append({"swap": (a, b), "cleared": None, "power": True, "red": 0})
                    continue
                cleared, power = lines(swapped(cells, a, b))
                if not cleared:
                    continue
                grid = swapped(cells, a, b)
                red = sum(grid[cy][cx] == GOAL for cx, cy in cleared)
                found.append({"swap": (a, b), "cleared": cleared, "power": power, "red": red})
    return found


def score(move, policy):
    a, b = move["swap"]
    top = min(a[1], b[1])
    size = len(move["cleared"]) if move["cleared"] else 0
    if policy == "win":
        return (move["red"] * 10 + size + (8 if move["power"] else 0), -top)
    # Losing: no red, no power-up, as little as possible, high on the board.
    return (-(move["red"] * 100 + (50 if move["power"] else 0) + size), -top)


def plan(cells, policy, count):
    """Up to `count` moves to play one after the other, each on cells the ones
    before it cannot have touched."""
    moves = []
    for _ in range(count):
        found = candidates(cells)
        if policy == "lose":
            safe = [m for m in found if not m["power"] and m["red"] == 0]
            # A later move of the look is played only when it is safe.
            found = safe if (safe or not moves) else []
        if not found:
            break
        best = max(found, key=lambda m: score(m, policy))
        moves.append(best["swap"])
        if best["power"]:
            break  # what a power-up makes or sets off is not followed
        cells = settle(swapped(cells, *best["swap"]), best["cleared"])
    return moves


# ---- Runs ------------------------------------------------------------------------------------

class Player:
    """Runs the game; a look at several frames at once runs in parallel."""

    def __init__(self, game, work, data, extra):
        self.game, self.work, self.data, self.extra = game, work, data, extra
        self.runs = 0
        expected = os.path.join(os.path.dirname(game), "resources", "git.txt")
        self.no_git_allowed = not os.path.isfile(expected)

    def start(self, script, frames, slot):
        self.runs += 1
        folder = os.path.join(self.work, f"run{slot}")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        data = os.path.join(folder, "data")
        if self.data:
            shutil.copytree(self.data, data)
        script_path = os.path.join(folder, "input.json")
        write_script(script_path, script)
        command = [self.game, "--headless", "--frames", str(frames), "--input", script_path, "--data-dir", data,
                   "--screenshot", os.path.join(folder, "shot.png")] + self.extra
        err = open(os.path.join(folder, "log.txt"), "w")
        return folder, frames, err, subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=err)

    def finish(self, started):
        folder, frames, err, process = started
        code = process.wait()
        err.close()
        text = open(os.path.join(folder, "log.txt"), encoding="utf-8", errors="replace").read()
        errors = [line for line in text.splitlines() if line.startswith("[error]") and
                  not (self.no_git_allowed and line == "[error] Git hash cannot be found.")]
        if code != 0 or errors:
            fail(f"the run to frame {frames} {'exited ' + str(code) if code else 'logged errors'}:\n{text}")
        return folder

    def look(self, script, frames):
        """Runs to each of `frames`: their folders, in the same order."""
        started = [self.start(script, f, i) for i, f in enumerate(frames)]
        return [self.finish(s) for s in started]


def same_picture(first, second, frame):
    shots = [open(os.path.join(folder, "shot.png"), "rb").read() for folder in (first, second)]
    if shots[0] != shots[1]:
        fail(f"the same input to frame {frame} showed two different pictures ({first}, {second})")
    return True


def write_script(path, events):
    with open(path, "w") as f:
        for event in sorted(events, key=lambda e: e["frame"]):
            f.write(json.dumps(event) + "\n")


def read_script(path):
    text = open(path).read().strip()
    if not text:
        return []
    if text.startswith("["):
        return json.loads(text)
    return [json.loads(line) for line in text.splitlines() if line.strip()]


def write_recording(path, recording):
    """One move a line, so a new recording reads well as a change."""
    with open(path, "w") as f:
        f.write("{\n")
        for key in ("policy", "outcome", "end", "board"):
            f.write(f'  "{key}": {json.dumps(recording[key])},\n')
        moves = ",\n    ".join(json.dumps(move) for move in recording["moves"])
        f.write(f'  "moves": [\n    {moves}\n  ]\n}}\n')


def drag(frame, a, b, centre):
    (sx, sy), (tx, ty) = centre(*a), centre(*b)
    return [{"frame": frame, "type": "down", "x": sx, "y": sy},
            {"frame": frame + 1, "type": "move", "x": tx, "y": ty},
            {"frame": frame + 2, "type": "up", "x": tx, "y": ty}]


def fail(message):
    print("play_level: " + message, file=sys.stderr)
    sys.exit(1)


class Play:
    """The script being grown, with the moves of the level and their frames
    counted from the level's first look."""

    def __init__(self, options, extra):
        self.options = options
        self.player = Player(options.game, options.work, options.data, extra)
        self.script = read_script(options.prefix) if options.prefix else []
        self.moves = []
        self.anchor = None
        self.board = None
        self.confirmed = False

    def look(self, frame, want, width=None):
        """Runs to `frame` and the next few polls in parallel; the first
        (frame, folder, screen) for which `want(screen)` holds, or the frame
        to look at next and None."""
        if self.player.runs >= MAX_RUNS or frame > MAX_FRAMES:
            fail(f"no end of the level after {self.player.runs} runs, at frame {frame}, {len(self.moves)} moves")
        frames = [frame + i * POLL for i in range(width or self.options.width)]
        for seen, folder in zip(frames, self.player.look(self.script, frames)):
            screen = Screen(os.path.join(folder, "shot.png"))
            if want(screen):
                return seen, folder, screen
        return frames[-1] + POLL, None, None

    def until(self, frame, want, looks=None, first_width=None):
        count = 0
        while looks is None or count < looks:
            seen, folder, screen = self.look(frame, want, first_width if count == 0 else None)
            if folder:
                return seen, folder, screen
            frame, count = seen, count + 1
        return frame, None, None

    def move(self, frame, a, b, centre):
        self.script.extend(drag(frame, a, b, centre))
        self.moves.append([frame - self.anchor, list(a), list(b)])

    def replay(self, recording, centre):
        """Plays a recorded level from its first look, a little later than it
        was recorded: while the board rests nothing in the level runs on, so
        the same moves made later on the same board play the same."""
        for offset, a, b in recording["moves"]:
            self.move(self.anchor + REPLAY_DELAY + offset, tuple(a), tuple(b), centre)
        end = self.anchor + REPLAY_DELAY + recording["end"]
        # The recorded end, run twice at once: the same input shows the same
        # picture, however busy the machine.
        first, second = self.player.look(self.script, [end, end])
        self.confirmed = same_picture(first, second, end)
        screen = Screen(os.path.join(first, "shot.png"))
        if screen.popup() == recording["outcome"]:
            return end, first, screen
        return self.until(end + POLL, lambda s: s.popup() == recording["outcome"], looks=2)

    def confirm(self, frame, folder):
        """The same input to `frame` once more shows the very same picture."""
        if not self.confirmed:
            again = self.player.start(self.script, frame, "again")
            self.confirmed = same_picture(folder, self.player.finish(again), frame)

    def adaptive(self, frame):
        policy = self.options.policy
        while True:
            seen, folder, screen = self.until(frame, lambda s: s.popup() or (s.hint_shows() and plan(
                s.board(), policy, 1)))
            outcome = screen.popup()
            if outcome:
                return seen, folder, screen
            chosen = plan(screen.board(), policy, self.options.moves)
            for i, (a, b) in enumerate(chosen):
                self.move(seen + i * MOVE_GAP, a, b, screen.centre)
            if self.options.verbose:
                print(f"{seen}: {chosen} on " + "/".join("".join(row) for row in screen.board()), file=sys.stderr)
            frame = seen + (len(chosen) - 1) * MOVE_GAP + DRAG_FRAMES + FIRST_LOOK


    def tap(self, frame, point):
        x, y = CENTRE[0] + point[0], CENTRE[1] - point[1]
        self.script.append({"frame": frame, "type": "tap", "x": x, "y": y})

    def leave(self, outcome, frame):
        """Leaves the ended level for the meta game through its popups: the
        win popup's Exit; or the offer of moves declined (Give up), then the
        lose popup's Exit. The frame and folder of the run that shows the meta
        game again, the return over. The buttons are pressed a few times over
        a span, each where the next popup's button will be, so that one run
        shows the end of it all: a press that comes early lands where nothing
        takes it (or on the same button again), and a later one on the meta
        game's location, which takes no taps."""
        if outcome not in ("win", "out_of_moves"):
            fail(f"a level that ended in {outcome} is not left")
        frame += BUTTON_WAIT
        if outcome == "out_of_moves":
            for i in range(PRESSES):
                self.tap(frame + i * POLL, GIVE_UP)
            frame += PRESSES * POLL
        for i in range(PRESSES):
            self.tap(frame + i * POLL, EXIT)
        # One run first, late enough for any return; polls only if it is not.
        seen, folder, _ = self.until(frame + PRESSES * POLL + RETURN, Screen.shows_meta, first_width=1)
        return seen, folder


def play(options, extra):
    os.makedirs(options.work, exist_ok=True)
    game = Play(options, extra)
    frame = options.start
    if options.from_meta:
        # The meta game is up: its play button enters the level.
        seen, _, _ = game.until(frame, Screen.shows_meta)
        x, y = PLAY_BUTTON
        game.script.append({"frame": seen, "type": "tap", "x": x, "y": y})
        frame = seen + FIRST_LOOK
    # The level's first look: its board at rest, the goals preview gone.
    game.anchor, _, screen = game.until(frame, Screen.hint_shows)
    game.board = ["".join(row) for row in screen.board()]
    recording = json.load(open(options.recorded)) if options.recorded else None
    folder = None
    if recording and recording["board"] == game.board and recording["policy"] == options.policy:
        seen, folder, end = game.replay(recording, screen.centre)
        if not folder:
            print("play_level: the recorded play no longer ends the level; playing on by the screen", file=sys.stderr)
            frame = seen
    elif recording:
        print("play_level: the level's first board is not the recorded one; playing by the screen", file=sys.stderr)
    if not folder:
        seen, folder, end = game.adaptive(frame if game.moves else game.anchor)
    outcome = end.popup()
    game.confirm(seen, folder)
    recording = {"policy": options.policy, "board": game.board, "moves": game.moves, "end": seen - game.anchor,
                 "outcome": outcome}
    if options.leave:
        seen, folder = game.leave(outcome, seen)
    write_script(os.path.join(options.work, "script.json"), game.script)
    write_recording(os.path.join(options.work, "recording.json"), recording)
    kept = os.path.join(options.work, "last")
    shutil.rmtree(kept, ignore_errors=True)
    os.rename(folder, kept)
    result = {"outcome": outcome, "frame": seen, "moves": len(game.moves), "runs": game.player.runs,
              "left": bool(options.leave)}
    with open(os.path.join(options.work, "result.json"), "w") as f:
        json.dump(result, f)
    print(json.dumps(result))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("game")
    parser.add_argument("work")
    parser.add_argument("--policy", choices=("win", "lose"), required=True)
    parser.add_argument("--data")
    parser.add_argument("--prefix")
    parser.add_argument("--from-meta", action="store_true")
    parser.add_argument("--start", type=int, default=90)
    parser.add_argument("--verbose", action="store_true")
    parser.add_argument("--leave", action="store_true", help="then leave the level for the meta game")
    parser.add_argument("--recorded", help="a recording.json of an earlier play, tried first")
    parser.add_argument("--width", type=int, default=3, help="runs of one look, a poll apart, in parallel")
    parser.add_argument("--moves", type=int, default=MOVES_PER_LOOK, help="moves planned from one look")
    argv = sys.argv[1:]
    extra = []
    if "--" in argv:
        extra = argv[argv.index("--") + 1:]
        argv = argv[:argv.index("--")]
    play(parser.parse_args(argv), extra)


if __name__ == "__main__":
    main()
