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


def curve(prop, keys, path=""):
    return {"property": prop, "path": path, "keys": [{"time": t, "value": v} for t, v in keys]}


def animator(states, parameters, transitions, restart=False):
    """An animation state machine; the first state is the resting one."""
    component = {"type": "Engine.UI.Animator", "states": states, "parameters": parameters,
                 "transitions": transitions}
    if restart:
        component["restartOnEnable"] = True
    return component


def state(name, duration=0, curves=(), loop=False):
    return {"name": name, "clip": {"duration": duration, "loop": loop, "curves": list(curves)}}


def on_trigger(trigger, target):
    """Leaves any state for `target` when `trigger` is set."""
    return animator([state("Idle"), state(target, 0.3, [
        curve("scale", [(0, [1, 1]), (0.3, [1.6, 0.6] if "Horizontal" in target else
                                        [0.6, 1.6] if "Vertical" in target else [1.5, 1.5])]),
        curve("opacity", [(0, [1]), (0.3, [0])])])],
        [{"name": trigger, "type": "trigger"}],
        [{"from": "Any", "to": target, "conditions": [{"parameter": trigger, "mode": "if"}]}])


# What the pieces' animator names do on the placeholder art: a rocket
# stretches along its flight and fades, the airplane swells and fades, the
# colour bomb pulses while its combo runs.
PIECE_ANIMATORS = {
    "HorizontalRocket": on_trigger("HorizontalFlying", "HorizontalFlying"),
    "VerticalRocket": on_trigger("VerticalFlying", "VerticalFlying"),
    "Airplane": on_trigger("Kill", "Kill"),
    "ColorBomb": animator(
        [state("Idle"), state("Rainbow", 0.3, [curve("scale", [(0, [1]), (0.15, [1.25]), (0.3, [1])])], loop=True)],
        [{"name": "RainbowBomb", "type": "bool"}],
        [{"from": "Idle", "to": "Rainbow", "conditions": [{"parameter": "RainbowBomb", "mode": "if"}]},
         {"from": "Rainbow", "to": "Idle", "conditions": [{"parameter": "RainbowBomb", "mode": "ifNot"}]}]),
}


# The move hint: the board sets "SuggestedMatch" on the pieces of the move it
# shows and "Reset" when the hint goes. A ring child pulses around the piece
# meanwhile; the piece itself is left alone, so the hint never fights the
# swap, fall and explosion animations over its scale. "Cleared" hides the
# ring and hands over to the resting state at once; it is also the state a
# piece is put back to when it returns to its pool, so a piece pooled in the
# middle of a hint comes out again without its ring, and the resting state
# itself animates nothing frame after frame.
HINT_CHILD = "Hint"
HINT_ORDER = 2


def with_hint(machine):
    machine = json.loads(json.dumps(machine)) if machine else animator([state("Idle")], [], [])
    rest = machine["states"][0]["name"]
    machine["defaultState"] = "Cleared"
    machine["states"] += [
        state("Cleared", 0, [curve("opacity", [(0, [0])], HINT_CHILD), curve("scale", [(0, [1])], HINT_CHILD)]),
        state("SuggestedMatch", 0.8, [
            curve("opacity", [(0, [1]), (0.4, [0.6]), (0.8, [1])], HINT_CHILD),
            curve("scale", [(0, [1]), (0.4, [1.1]), (0.8, [1])], HINT_CHILD)], loop=True)]
    machine["parameters"] += [{"name": "SuggestedMatch", "type": "trigger"}, {"name": "Reset", "type": "trigger"}]
    # Each trigger is used up in every state it can be set in, since an unused
    # trigger stays set: a "Reset" at rest would otherwise end the next hint.
    on = lambda trigger: [{"parameter": trigger, "mode": "if"}]
    machine["transitions"] = [
        {"from": "SuggestedMatch", "to": "Cleared", "conditions": on("Reset")},
        {"from": rest, "to": "Cleared", "conditions": on("Reset")},
        {"from": "Cleared", "to": "Cleared", "conditions": on("Reset")},
        {"from": "SuggestedMatch", "to": "SuggestedMatch", "conditions": on("SuggestedMatch")},
        {"from": "Any", "to": "SuggestedMatch", "conditions": on("SuggestedMatch")},
        {"from": "Cleared", "to": rest, "conditions": [], "hasExitTime": True, "exitTime": 1},
    ] + machine["transitions"]
    return machine


def hint_ring():
    return {"name": HINT_CHILD, "components": [
        sprite("SuggestedMatch", HINT_ORDER, {"r": 1, "g": 1, "b": 1, "a": 0})]}


def piece(name, art, kind, **fields):
    component = {"type": NS + kind}
    component.update(fields)
    components = [sprite(art), component]
    tree = {"name": name, "components": components}
    if kind in HINTED_KINDS:
        components.append(with_hint(PIECE_ANIMATORS.get(name)))
        tree["children"] = [hint_ring()]
    elif name in PIECE_ANIMATORS:
        components.append(PIECE_ANIMATORS[name])
    write("Match3/Pieces/" + name, tree)


# The pieces a hint can show: candies and power-ups.
HINTED_KINDS = {"Candy", "UniversalRocket", "UniversalBomb", "Airplane", "ColorBomb"}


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
        # A link breaks by swelling and fading.
        "children": [{"name": link, "components": [sprite(link, 2), animator(
            [state("Whole", 0, [curve("opacity", [(0, [1])]), curve("scale", [(0, [1])])]),
             state("Broken", 0.5, [curve("scale", [(0, [1]), (0.5, [1.5])]), curve("opacity", [(0, [1]), (0.5, [0])])])],
            [{"name": "Brake", "type": "trigger"}],
            [{"from": "Whole", "to": "Broken", "conditions": [{"parameter": "Brake", "mode": "if"}]}])]}
            for link in ("ChainLink1", "ChainLink2")],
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


# A colour bomb's trails wait their turn at the bomb, a tenth of a second
# after each other, before they fly: they stay long enough for a full board.
EFFECT_TIMES = {"RainbowTrail": 3.0, "ElectricTrail": 3.0}


# Particle colours of the explosions, by the art's colour.
PARTICLE_COLOURS = {
    "Blue": (0.3, 0.5, 1.0), "Green": (0.3, 0.9, 0.3), "Orange": (1.0, 0.6, 0.2), "Purple": (0.7, 0.3, 0.9),
    "Red": (1.0, 0.25, 0.25), "Yellow": (1.0, 0.9, 0.2), "Spawn": (1.0, 1.0, 1.0),
}


def particles(art):
    r, g, b = PARTICLE_COLOURS.get(art.replace("Explosion", ""), (1.0, 1.0, 1.0))
    return {"name": "Particles", "components": [{
        "type": "Engine.Fx.ParticleSystem", "duration": 0.5, "bursts": [{"time": 0, "count": 14}],
        "maxParticles": 40, "lifetime": {"x": 0.3, "y": 0.5}, "speed": {"x": 2, "y": 4},
        "size": {"x": 0.12, "y": 0.22}, "gravity": {"x": 0, "y": -6}, "endSize": 0.3,
        "startColor": {"r": r, "g": g, "b": b, "a": 1}, "endColor": {"r": r, "g": g, "b": b, "a": 0},
        "sortingOrder": EFFECT_ORDER + 1}]}


# An effect's picture pops: it swells and fades while its particles fly.
POP = animator([state("Pop", 0.4, [curve("scale", [(0, [0.6]), (0.4, [1.4])]),
                                   curve("opacity", [(0, [1]), (0.4, [0])])])], [], [], restart=True)


def effects():
    for colour in COLOURS:
        EFFECTS[colour + "CandyExplosion"] = colour + "Explosion"
    for name, art in EFFECTS.items():
        if name == "LensDistortion":
            # The bomb's tweens drive its ring and scale, and return it when they end.
            write("Match3/Effects/" + name, {"name": name, "components": [dict(
                sprite(art, EFFECT_ORDER), color={"r": 1, "g": 1, "b": 1, "a": 0.35},
                material={"program": 2, "programProperty": "Vector1_489BE3A6"})]})
            continue
        components = [sprite(art, EFFECT_ORDER), {"type": "Cobbleton.Core.AutoKillPooled",
                                                  "time": EFFECT_TIMES.get(name, 0.5)}]
        children = []
        if name.endswith("Explosion"):
            components.append(POP)
            children.append(particles(art))
        tree = {"name": name, "components": components}
        if children:
            tree["children"] = children
        write("Match3/Effects/" + name, tree)


COMBOS = ["AirplaneWithUniversalBombCombo", "AirplaneWithUniversalRocketCombo", "ColorBombWithAirplaneCombo",
          "ColorBombWithCandyCombo", "ColorBombWithUniversalBombCombo", "ColorBombWithUniversalRocketCombo",
          "TwoAirplaneCombo", "TwoColorBombCombo", "TwoUniversalBombCombo", "TwoUniversalRocketCombo",
          "UniversalBombWithUniversalRocketCombo"]


# No pair uses the airplane-with-bomb pool (that pair runs the bomb-with-rocket
# combo), so its objects carry no combo.
UNUSED_COMBO_POOLS = {"AirplaneWithUniversalBombCombo"}


def combos():
    for name in COMBOS:
        components = [] if name in UNUSED_COMBO_POOLS else [{"type": NS + name}]
        write("Match3/Combos/" + name, {"name": name, "components": components})


def singles():
    # A goal icon flies on the doober canvas, anchored at its bottom left so
    # that its position is the screen point it is at.
    write("Match3/Doober", {"name": "Doober", "components": [
        {"type": "Engine.UI.RectTransform", "anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 0, "y": 0},
         "sizeDelta": {"x": 110, "y": 110}},
        {"type": "Engine.UI.Image", "sprite": ATLAS + "Spawn", "raycastTarget": False},
        {"type": NS + "Doober", "image": {"ref": "Doober"}}]})
    write("Match3/GoalUiElement", {"name": "GoalUiElement", "components": [
        {"type": "Engine.UI.RectTransform", "sizeDelta": {"x": 120, "y": 120}},
        {"type": "Engine.UI.Image", "raycastTarget": False},
        {"type": "Cobbleton.Game.UI.GoalUiElement", "image": {"ref": "GoalUiElement"},
         "amountText": {"ref": "GoalUiElement/Amount"}}],
        "children": [{"name": "Amount", "components": [
            {"type": "Engine.UI.RectTransform", "anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 1, "y": 0},
             "pivot": {"x": 0.5, "y": 1}, "sizeDelta": {"x": 40, "y": 70}, "anchoredPosition": {"x": 0, "y": 10}},
            {"type": "Engine.UI.Text", "text": "0", "fontSize": 50, "alignment": 4,
             "color": {"r": 1, "g": 1, "b": 1, "a": 1}}]}]})
    write("Match3/BorderPiece", {"name": "BorderPiece", "components": [sprite("", BORDER_ORDER)]})


# The level scene's pools: (holder field, template, initial size).
TILE_POOLS = [(c[0].lower() + c[1:] + "CandyPool", "Pieces/" + c + "Candy", 20) for c in COLOURS] + [
    ("emptyBlockTilePool", "Pieces/EmptyBlock", 20), ("colorBombCandyPool", "Pieces/ColorBomb", 2),
    ("honeyPool", "Obstacles/Honey", 2), ("icePool", "Obstacles/Ice", 2), ("syrupPool", "Obstacles/Syrup", 2),
    ("chainPool", "Obstacles/Chain", 2), ("jellyPool", "Obstacles/Jelly", 2),
    ("marshmallowPool", "Pieces/Marshmallow", 2), ("chocolatePool", "Pieces/Chocolate", 4),
    ("unbreakablePool", "Pieces/Unbreakable", 2), ("cherryPool", "Pieces/Cherry", 2),
    ("watermelonPool", "Pieces/Watermelon", 2), ("cherryApplePool", "Pieces/CherryApple", 2),
    ("lightBgTilePool", "Backgrounds/LightBackground", 50), ("darkBgTilePool", "Backgrounds/DarkBackground", 50),
    ("horizontalUniversalRocketPool", "Pieces/HorizontalRocket", 2),
    ("verticalUniversalRocketPool", "Pieces/VerticalRocket", 2), ("universalBombPool", "Pieces/UniversalBomb", 2),
    ("airplanePool", "Pieces/Airplane", 2), ("cookiePool", "Pieces/Cookie", 2),
]
FX_POOLS = [("spawnParticles", "Spawn"), ("swapParticles", "Swap")] + [
    (c[0].lower() + c[1:] + "CandyExplosion", c + "CandyExplosion") for c in COLOURS] + [
    ("horizontalUniversalRocketExplosion", "HorizontalRocketExplosion"),
    ("verticalUniversalRocketExplosion", "VerticalRocketExplosion"),
    ("universalBombExplosion", "UniversalBombExplosion"),
    ("twoUniversalBombExplosionPool", "TwoUniversalBombExplosion"),
    ("rocketBombLightningStrikePool", "RocketBombLightningStrike"),
    ("rocketFirecrackerExplosionPool", "RocketFirecrackerExplosion"), ("colorBombExplosion", "ColorBombExplosion"),
    ("rainbowTrailPool", "RainbowTrail"), ("electricTrailPool", "ElectricTrail"),
    ("rainbowSpawnPool", "RainbowSpawn"), ("electricSpawnPool", "ElectricSpawn"),
    ("honeyExplosion", "HoneyExplosion"), ("iceExplosion", "IceExplosion"), ("syrupExplosion", "SyrupExplosion"),
    ("jellyExplosion", "JellyExplosion"), ("cookieExplosion", "CookieExplosion"),
    ("marshmallowExplosion", "MarshmallowExplosion"), ("chocolateExplosion", "ChocolateExplosion"),
    ("collectableExplosion", "CollectableExplosion"), ("complimentTextPool", "ComplimentText"),
    ("lensDistortionPool", "LensDistortion"),
]


# The clips the board registers for its pieces, obstacles and blocks.
GAME_SOUNDS = ["TileSwap", "TileSwapFail", "TileFall", "TileMatch", "TileMatchGoal", "RocketExplosion",
               "BombExplosion", "FirecrackerExplosion", "ColorBomb", "Honey", "Ice", "Chocolate", "Marshmallow",
               "ChocolateExpand", "Collectable", "CollectAnchor", "PowerupSpawn", "BoosterAward",
               "ColorBombSpawnRainbow", "ColorBombEndExplosion", "TwoColorBombEndExplosion"]
# The sound manager's own clips: the popups' and the HUD's.
MANAGER_SOUNDS = ["Button", "CoinsPopButton", "BuyPopButton", "ReachedGoal", "ComplimentText", "Rain"]


def holder(name, kind, pools, base, parent="Level/Pools"):
    """A pool holder object with one child pool per field, the fields referring to them."""
    path = parent + "/" + name
    component = {"type": NS + kind}
    children = []
    for field, template, size in pools:
        component[field] = {"ref": path + "/" + field}
        children.append({"name": field, "components": [
            {"type": "Cobbleton.Core.ObjectPool", "prefab": {"template": "templates/Match3/" + base + template},
             "initialSize": size}]})
    return {"name": name, "components": [component], "children": children}


def text(name, value, size, y, bottom=False, active=True):
    """A centred label across the canvas, `y` from its top (or from its bottom)."""
    edge = 0 if bottom else 1
    tree = {"name": name, "components": [
        {"type": "Engine.UI.RectTransform", "anchorMin": {"x": 0, "y": edge}, "anchorMax": {"x": 1, "y": edge},
         "pivot": {"x": 0.5, "y": edge}, "sizeDelta": {"x": 0, "y": size + 20}, "anchoredPosition": {"x": 0, "y": y}},
        {"type": "Engine.UI.Text", "text": value, "fontSize": size, "alignment": 4,
         "color": {"r": 1, "g": 1, "b": 1, "a": 1}}]}
    if not active:
        tree["active"] = False
    return tree


def scene():
    combo_pools = [(name[0].lower() + name[1:], name, 1) for name in COMBOS]
    level = {
        "name": "Level",
        "children": [
            {"name": "GameScene", "components": [{"type": "Cobbleton.Game.Scenes.GameScene",
                                                  "gameBoard": {"ref": "Level/GameBoard"},
                                                  "gameUi": {"ref": "Level/Canvas"},
                                                  "fxPool": {"ref": "Level/Pools/FxPool"}}]},
            {"name": "Loader", "components": [{"type": NS + "Loader",
                                               "gameManager": {"template": "templates/Match3/Match3Managers"}}]},
            {"name": "VFXTimingManager", "components": [{"type": NS + "VFXTimingManager",
                                                         "explodePropagationDelay": [0.1, 0.08, 0.06]}]},
            {"name": "TutorialManager", "components": [{"type": "Cobbleton.Game.Tutorial.TutorialManager"}]},
            {"name": "TutorialMask", "components": [{"type": "TutorialMask"}]},
            {"name": "BoardCenter", "position": {"x": 0, "y": -0.5, "z": 0}},
            {"name": "GameBoard", "components": [{
                "type": NS + "GameBoard",
                "gameScene": {"ref": "Level/GameScene"},
                "gameUi": {"ref": "Level/Canvas"},
                "gameBoardBorder": {"ref": "Level/GameBoardBorder"},
                "boosterBar": {"ref": "Level/Canvas/BoosterBar"},
                "comboPool": {"ref": "Level/Pools/ComboPool"},
                "tilePool": {"ref": "Level/Pools/TilePool"},
                "fxPool": {"ref": "Level/Pools/FxPool"},
                "dooberPool": {"ref": "Level/Doobers/DooberPool"},
                "boardCenter": {"ref": "Level/BoardCenter"},
                "gameSounds": GAME_SOUNDS}]},
            {"name": "GameBoardBorder", "components": [{"type": NS + "GameBoardBorder",
                                                        "borderPrefab": {"template": "templates/Match3/BorderPiece"},
                                                        "spriteAtlas": "resources/Atlases/Match3.json"}]},
            {"name": "Pools", "children": [
                holder("TilePool", "TilePool", TILE_POOLS, ""),
                holder("FxPool", "FxPool", [(f, t, 3) for f, t in FX_POOLS], "Effects/"),
                holder("ComboPool", "ComboPool", combo_pools, "Combos/"),
            ]},
            {"name": "Canvas", "components": [
                {"type": "Engine.UI.Canvas", "sortingOrder": 10},
                {"type": "Engine.UI.CanvasScaler", "uiScaleMode": 1, "referenceResolution": {"x": 1170, "y": 2532},
                 "matchWidthOrHeight": 0.5},
                {"type": "Cobbleton.Game.UI.AdjustCanvasToResolution"},
                {"type": NS + "GameUi", "goalGroup": {"ref": "Level/Canvas/Goals"},
                 "limitTitleText": {"ref": "Level/Canvas/LimitTitle"}, "limitText": {"ref": "Level/Canvas/Limit"},
                 "tapToSkipText": {"ref": "Level/Canvas/TapToSkip"},
                 "goalPrefab": {"template": "templates/Match3/GoalUiElement"}}],
             "children": [text("LimitTitle", "MOVES", 60, -120), text("Limit", "0", 90, -200),
                          {"name": "Goals", "components": [
                              {"type": "Engine.UI.RectTransform", "anchorMin": {"x": 0, "y": 1},
                               "anchorMax": {"x": 1, "y": 1}, "pivot": {"x": 0.5, "y": 1},
                               "sizeDelta": {"x": 0, "y": 170}, "anchoredPosition": {"x": 0, "y": -330}},
                              {"type": "Engine.UI.HorizontalLayoutGroup", "spacing": 10, "childAlignment": 4}]},
                          text("TapToSkip", "Tap to skip", 60, 160, bottom=True, active=False),
                          {"name": "BoosterBar", "components": [{"type": "Cobbleton.Game.UI.BoosterBar"}]}]},
            # Goal icons fly over the HUD on a canvas of their own, which holds their pool.
            {"name": "Doobers", "components": [
                {"type": "Engine.UI.Canvas", "sortingOrder": 20},
                {"type": "Engine.UI.CanvasScaler", "uiScaleMode": 1, "referenceResolution": {"x": 1170, "y": 2532},
                 "matchWidthOrHeight": 0.5},
                {"type": NS + "DooberManager", "defaultDooberPrefab": {"template": "templates/Match3/Doober"}}],
             "children": [holder("DooberPool", "DooberPool", [("genericDooberPool", "Doober", 5)], "", "Level/Doobers")]},
        ],
    }
    camera = {"name": "Main Camera", "components": [
        {"type": "Engine.Render.Camera", "orthographicSize": 5,
         "backgroundColor": {"r": 0.18, "g": 0.12, "b": 0.3, "a": 1}}]}
    # Roots, so the first of each lives on across scene loads.
    sound_manager = {"name": "SoundManager", "components": [
        {"type": "Cobbleton.Core.ObjectPool", "prefab": {"template": "templates/Match3/SoundFx"}},
        {"type": "Cobbleton.Core.SoundManager", "sounds": MANAGER_SOUNDS}]}
    music = {"name": "BackgroundMusic", "components": [
        {"type": "Engine.Audio.AudioSource", "clip": "Match3Music", "loop": True, "volume": 0.6},
        {"type": "Cobbleton.Core.BackgroundMusic"}]}
    full = os.path.join(CONTENT, "scenes", "GameScene.json")
    with open(full, "w") as f:
        json.dump({"objects": [camera, level, sound_manager, music]}, f, indent=2)
        f.write("\n")
    write("Match3/SoundFx", {"name": "SoundFx", "components": [
        {"type": "Engine.Audio.AudioSource"}, {"type": "Cobbleton.Core.SoundFx"}]})
    write("Match3/Match3Managers", {"name": "Match3Managers", "components": [{"type": NS + "PuzzleMatchManager"}]})


def main():
    pieces()
    obstacles()
    backgrounds()
    effects()
    combos()
    singles()
    scene()


if __name__ == "__main__":
    main()
