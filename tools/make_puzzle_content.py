#!/usr/bin/env python3
"""Writes the match-3 puzzle's object templates (pieces, obstacles, cell
backgrounds, effects, combos, the goal icon and the border piece) under
content/templates/Match3/. They are repetitive by nature, so they are made
here rather than by hand; run make_puzzle_art.py first for their sprites."""

import json
import os

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
ATLAS = "resources/Atlases/Match3.json#"
NS = "Cobbleton.Game.Common."
COLOURS = ["Blue", "Green", "Orange", "Purple", "Red", "Yellow"]

# Drawing orders within the board: backgrounds, covers under the piece (-1),
# the piece (0), covers over it (1), effects, then the border.
BACKGROUND_ORDER = -10
EFFECT_ORDER = 3
BORDER_ORDER = 5


def sprite(name, order=0, colour=None):
    renderer = {"type": "Engine.Render.SpriteRenderer", "sprite": ATLAS + name if name else "", "sortingOrder": order}
    if colour:
        renderer["color"] = colour
    return renderer


def write(path, tree):
    full = os.path.join(CONTENT, "templates", path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(tree, f, indent=2)
        f.write("\n")


def piece(name, art, kind, **fields):
    component = {"type": NS + kind}
    component.update(fields)
    write("Match3/Pieces/" + name, {"name": name, "components": [sprite(art), component]})


def pieces():
    for number, colour in enumerate(COLOURS):
        piece(colour + "Candy", colour + "Candy", "Candy", color=number)
    piece("EmptyBlock", "Empty", "EmptyBlock")
    # The colour bomb's combo times its trails by how long the bomb stays.
    piece("ColorBomb", "ColorBomb", "ColorBomb", softKillTime=1.2)
    piece("HorizontalRocket", "HorizontalRocket", "UniversalRocket", direction=0, softKillTime=0.3)
    piece("VerticalRocket", "VerticalRocket", "UniversalRocket", direction=1, softKillTime=0.3)
    piece("UniversalBomb", "UniversalBomb", "UniversalBomb", softKillTime=0.4)
    piece("Airplane", "Airplane", "Airplane", softKillTime=0.3)
    piece("Cherry", "Cherry", "Collectable", collectableType=0)
    piece("Watermelon", "Watermelon", "Collectable", collectableType=1)
    piece("CherryApple", "CherryApple", "CherryApple")
    piece("Cookie", "", "Cookie")
    piece("Marshmallow", "Marshmallow", "Marshmallow", specialBlockType=0)
    piece("Chocolate", "Chocolate", "Chocolate", specialBlockType=1)
    piece("Unbreakable", "Unbreakable", "Unbreakable", specialBlockType=2, destructable=False)


def obstacles():
    for name in ["Honey", "Ice", "Syrup", "Jelly"]:
        write("Match3/Obstacles/" + name,
              {"name": name, "components": [sprite(name if name in ("Honey", "Ice") else "")]})
    write("Match3/Obstacles/Chain", {
        "name": "Chain",
        "components": [],
        "children": [{"name": link, "components": [sprite(link, 2)]} for link in ("ChainLink1", "ChainLink2")],
    })


def backgrounds():
    for name in ["LightBackground", "DarkBackground"]:
        write("Match3/Backgrounds/" + name, {
            "name": name,
            "components": [
                sprite(name, BACKGROUND_ORDER),
                {"type": "Cobbleton.Core.BackgroundTile", "blinkingBackgroundPrefab": {"ref": name + "/Highlight"}},
            ],
            "children": [{"name": "Highlight", "active": False, "components": [sprite("Highlight", BACKGROUND_ORDER + 1)]}],
        })


EFFECTS = {
    "Spawn": "Spawn", "Swap": "Spawn",
    "HorizontalRocketExplosion": "OrangeExplosion", "VerticalRocketExplosion": "OrangeExplosion",
    "UniversalBombExplosion": "PurpleExplosion", "TwoUniversalBombExplosion": "PurpleExplosion",
    "RocketBombLightningStrike": "YellowExplosion", "RocketFirecrackerExplosion": "RedExplosion",
    "ColorBombExplosion": "Spawn", "RainbowTrail": "Spawn", "ElectricTrail": "BlueExplosion",
    "RainbowSpawn": "Spawn", "ElectricSpawn": "BlueExplosion",
    "HoneyExplosion": "OrangeExplosion", "IceExplosion": "BlueExplosion", "SyrupExplosion": "OrangeExplosion",
    "JellyExplosion": "PurpleExplosion", "CookieExplosion": "OrangeExplosion",
    "MarshmallowExplosion": "Spawn", "ChocolateExplosion": "RedExplosion", "CollectableExplosion": "GreenExplosion",
    "ComplimentText": "Spawn", "LensDistortion": "Spawn",
}


def effects():
    for colour in COLOURS:
        EFFECTS[colour + "CandyExplosion"] = colour + "Explosion"
    for name, art in EFFECTS.items():
        write("Match3/Effects/" + name, {"name": name, "components": [
            sprite(art, EFFECT_ORDER), {"type": "Cobbleton.Core.AutoKillPooled", "time": 0.5}]})


COMBOS = ["AirplaneWithUniversalBombCombo", "AirplaneWithUniversalRocketCombo", "ColorBombWithAirplaneCombo",
          "ColorBombWithCandyCombo", "ColorBombWithUniversalBombCombo", "ColorBombWithUniversalRocketCombo",
          "TwoAirplaneCombo", "TwoColorBombCombo", "TwoUniversalBombCombo", "TwoUniversalRocketCombo",
          "UniversalBombWithUniversalRocketCombo"]


def combos():
    for name in COMBOS:
        write("Match3/Combos/" + name, {"name": name, "components": []})


def singles():
    write("Match3/Doober", {"name": "Doober", "components": [sprite("Spawn", EFFECT_ORDER + 1)]})
    write("Match3/BorderPiece", {"name": "BorderPiece", "components": [sprite("", BORDER_ORDER)]})


def main():
    pieces()
    obstacles()
    backgrounds()
    effects()
    combos()
    singles()


if __name__ == "__main__":
    main()
