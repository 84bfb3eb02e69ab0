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


# Every piece is found under the pointer by its tag and a box over its cell
# (the art is one unit square at 100 pixels per unit).
TILE_COLLIDER = {"type": "Engine.Physics.BoxCollider2D", "size": {"x": 1, "y": 1}}


def piece(name, art, kind, **fields):
    component = {"type": NS + kind}
    component.update(fields)
    components = [sprite(art), component, dict(TILE_COLLIDER)]
    tree = {"name": name, "tag": "Tile", "components": components}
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


def compliment():
    """A word over the board, placed on the HUD's canvas by the level scene:
    it pops in, holds, and goes back to its pool."""
    grow = animator([state("Show", 1.0, [curve("scale", [(0, [0.3]), (0.2, [1.1]), (0.3, [1]), (1.0, [1])]),
                                         curve("opacity", [(0, [1]), (0.8, [1]), (1.0, [0])])])], [], [],
                    restart=True)
    return {"name": "ComplimentText", "components": [
        centred((400, 140), (0, 250)), {"type": "Cobbleton.Core.AutoKillPooled", "time": 1.0},
        {"type": "Cobbleton.Game.UI.ComplimentText", "complimentImage": {"ref": "ComplimentText/Image"},
         "goodSprite": HUD_ART + "Good.png", "superSprite": HUD_ART + "Super.png",
         "yummySprite": HUD_ART + "Yummy.png"}],
        "children": [{"name": "Image", "components": [centred((280, 120)), image("Good", raycast=False), grow]}]}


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
        if name == "ComplimentText":
            write("Match3/Effects/" + name, compliment())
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


# ---- The level HUD ------------------------------------------------------------------------
HUD_ART = "resources/Art/Hud/"
TOOLS = ["Lollipop", "Bomb", "Switch", "ColorBomb"]


def rect(anchor_min, anchor_max, pivot, size, pos):
    return {"type": "Engine.UI.RectTransform", "anchorMin": {"x": anchor_min[0], "y": anchor_min[1]},
            "anchorMax": {"x": anchor_max[0], "y": anchor_max[1]}, "pivot": {"x": pivot[0], "y": pivot[1]},
            "sizeDelta": {"x": size[0], "y": size[1]}, "anchoredPosition": {"x": pos[0], "y": pos[1]}}


def centred(size, pos=(0, 0)):
    return rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), size, pos)


def image(art, colour=None, raycast=True):
    component = {"type": "Engine.UI.Image", "sprite": HUD_ART + art + ".png" if art else ""}
    if colour:
        component["color"] = colour
    if not raycast:
        component["raycastTarget"] = False
    return component


def label(value, size, colour=(0.25, 0.18, 0.3)):
    return {"type": "Engine.UI.Text", "text": value, "fontSize": size, "alignment": 4, "wrap": False,
            "color": {"r": colour[0], "g": colour[1], "b": colour[2], "a": 1}}


# A count or a picture bumps when its animator is told "GoalAchieved".
BUMP = animator([state("Idle"), state("Bump", 0.3, [curve("scale", [(0, [1]), (0.15, [1.3]), (0.3, [1])])])],
                [{"name": "GoalAchieved", "type": "trigger"}],
                [{"from": "Any", "to": "Bump", "conditions": [{"parameter": "GoalAchieved", "mode": "if"}]}])


def goal_element():
    root = "GoalElement/"
    write("Match3/UI/GoalElement", {"name": "GoalElement", "components": [
        centred((140, 140)),
        {"type": "Cobbleton.Game.UI.GoalUiElement", "image": {"ref": root + "Image"},
         "amountText": {"ref": root + "Amount"}, "tickImage": {"ref": root + "Tick"},
         "crossImage": {"ref": root + "Cross"}}],
        "children": [
            {"name": "Image", "components": [centred((90, 90), (0, 22)), image("", raycast=False), BUMP]},
            {"name": "Amount", "components": [centred((140, 50), (0, -48)), label("0", 44), BUMP]},
            {"name": "Tick", "components": [centred((48, 48), (0, -48)), image("Tick", raycast=False), BUMP]},
            {"name": "Cross", "components": [centred((48, 48), (0, -48)), image("Cross", raycast=False)]}]})


def booster_button(index, tool):
    path = "Level/Canvas/BoosterBar/" + tool
    return {"name": tool, "components": [
        centred((170, 170), (-330 + 220 * index, 0)), image(tool),
        {"type": "Engine.UI.Button", "onClick": [{"target": {"ref": path}, "method": "OnButtonPressed"}]},
        {"type": "Cobbleton.Game.UI.BuyBoosterButton", "toolType": index, "gameScene": {"ref": "Level/GameScene"},
         "amountGroup": {"ref": path + "/Amount"}, "moreGroup": {"ref": path + "/More"},
         "amountText": {"ref": path + "/Amount/Text"}}],
        "children": [
            {"name": "Amount", "components": [centred((70, 70), (60, 60)), image("AmountBadge", raycast=False)],
             "children": [{"name": "Text", "components": [centred((70, 70)), label("0", 40, (1, 1, 1))]}]},
            {"name": "More", "active": False,
             "components": [centred((70, 70), (60, 60)), image("MoreBadge", raycast=False)]}]}


def hud():
    """The canvas over the board: moves or time at the top left, the goals at
    the top right, the booster buttons at the bottom."""
    canvas = "Level/Canvas/"
    return {"name": "Canvas", "components": [
        {"type": "Engine.UI.Canvas", "sortingOrder": 10},
        {"type": "Engine.UI.CanvasScaler", "uiScaleMode": 1, "referenceResolution": {"x": 1170, "y": 2532},
         "matchWidthOrHeight": 0.5},
        {"type": "Cobbleton.Game.UI.AdjustCanvasToResolution"},
        {"type": NS + "GameUi", "goalGroup": {"ref": canvas + "GoalContainer/GoalGroup"},
         "goalContainer": {"ref": canvas + "GoalContainer"}, "limitContainer": {"ref": canvas + "LimitContainer"},
         "limitTitleText": {"ref": canvas + "LimitContainer/LimitTitle"},
         "limitText": {"ref": canvas + "LimitContainer/Limit"}, "tapToSkipText": {"ref": canvas + "TapToSkip"},
         "goalPrefab": {"template": "templates/Match3/UI/GoalElement"}}],
        "children": [
            {"name": "LimitContainer", "components": [rect((0, 1), (0, 1), (0, 1), (320, 260), (25, -80)),
                                                      image("Panel")],
             "children": [{"name": "LimitTitle", "components": [centred((320, 70), (0, 70)), label("MOVES", 56)]},
                          {"name": "Limit", "components": [centred((320, 130), (0, -30)), label("0", 90)]}]},
            {"name": "GoalContainer", "components": [rect((1, 1), (1, 1), (1, 1), (780, 260), (-25, -80)),
                                                     image("GoalPanel")],
             "children": [{"name": "GoalGroup", "components": [
                 rect((0, 0), (1, 1), (0.5, 0.5), (-30, -30), (0, 0)),
                 # Up to five goals a row; more than two are drawn smaller, so two rows fit.
                 {"type": "Engine.UI.GridLayoutGroup", "childAlignment": 4, "cellSize": {"x": 150, "y": 115},
                  "constraintCount": 5}]}]},
            {"name": "TapToSkip", "active": False, "components": [
                rect((0, 0), (1, 0), (0.5, 0), (0, 90), (0, 330)), label("Tap to skip", 60, (1, 1, 1))]},
            {"name": "BoosterBar", "components": [
                rect((0.5, 0), (0.5, 0), (0.5, 0), (900, 220), (0, 80)), image("BoosterBar"),
                dict({"type": "Cobbleton.Game.UI.BoosterBar"},
                     **{"button%d" % (i + 1): {"ref": canvas + "BoosterBar/" + t} for i, t in enumerate(TOOLS)})],
             "children": [booster_button(i, t) for i, t in enumerate(TOOLS)]},
            hud_controls(), booster_overlay(),
        ]}


# ---- The level tutorial -------------------------------------------------------------------
TUTORIAL = "Cobbleton.Game.Tutorial."
# Above the HUD (10): the mask, the flying goal icons (20), then the speech bubble.
MASK_CANVAS_ORDER = 15
SPEECH_CANVAS_ORDER = 25


def scaled_canvas(order):
    return [{"type": "Engine.UI.Canvas", "sortingOrder": order},
            {"type": "Engine.UI.CanvasScaler", "uiScaleMode": 1, "referenceResolution": {"x": 1170, "y": 2532},
             "matchWidthOrHeight": 0.5},
            {"type": "Cobbleton.Game.UI.AdjustCanvasToResolution"}]


def tutorial_templates():
    # Every step of a level file becomes a copy of this step; its guide speaks with a smile.
    write("Match3/Tutorial/SpeechStep", {"name": "SpeechStep", "components": [
        {"type": TUTORIAL + "SpeechStep", "interruptable": False, "characterProfile": {"ref": "SpeechStep/Guide"},
         "expression": 1}],
        "children": [{"name": "Guide", "components": [{"type": TUTORIAL + "CharacterProfile",
                                                       "expressionPortraitPairs": [
                                                           {"expression": 0, "portrait": HUD_ART + "PortraitNeutral.png"},
                                                           {"expression": 1, "portrait": HUD_ART + "PortraitHappy.png"}]}]}]})
    # A hole of the mask: one world unit square, scaled to a cell or a panel.
    write("Match3/Tutorial/RoundBox", {"name": "RoundBox", "active": False, "components": [
        {"type": "Engine.Render.SpriteMask", "sprite": HUD_ART + "RoundBox.png"},
        {"type": "Engine.Physics.BoxCollider2D", "size": {"x": 1, "y": 1}}]})


def tutorial_manager():
    return {"name": "TutorialManager", "components": [
        {"type": TUTORIAL + "TutorialManager", "board": {"ref": "Level/GameBoard"},
         "levelTutorial": {"ref": "Level/TutorialManager/LevelTutorial"}}],
        "children": [{"name": "LevelTutorial", "components": [
            # No delay of its own: a level without steps completes its tutorial on
            # the first frame, so the board never waits on an empty tutorial.
            {"type": TUTORIAL + "Tutorial", "beginningDelayInSeconds": 0,
             "speechStepPrefab": {"template": "templates/Match3/Tutorial/SpeechStep"}}]}]}


def tutorial_mask():
    path = "Level/TutorialMask/"
    return {"name": "TutorialMask", "components": [
        {"type": "TutorialMask", "root": {"ref": path + "Root"}, "panel": {"ref": path + "Root/Canvas/Panel"},
         "maskGroup": {"ref": path + "Root/MaskGroup"},
         "roundBoxPrefab": {"template": "templates/Match3/Tutorial/RoundBox"}}],
        "children": [{"name": "Root", "active": False, "children": [
            {"name": "Canvas", "components": scaled_canvas(MASK_CANVAS_ORDER), "children": [
                {"name": "Panel", "components": [
                    rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0)),
                    {"type": "Engine.UI.Image", "color": {"r": 0, "g": 0, "b": 0, "a": 0.72},
                     "maskInteraction": 1}]}]},
            {"name": "MaskGroup"}]}]}


def tutorial_finger():
    path = "Level/TutorialFinger/Container/"
    pulse = animator([state("Idle"), state("Swap", 0.2, [curve("opacity", [(0, [1]), (0.2, [1])]),
                                                         curve("scale", [(0, [1.2]), (0.2, [1])])]),
                      state("DoubleTap", 0.4, [curve("opacity", [(0, [1]), (0.4, [1])]),
                                               curve("scale", [(0, [1]), (0.1, [0.8]), (0.2, [1]),
                                                               (0.3, [0.8]), (0.4, [1])])]),
                      state("Hide", 0.1, [curve("opacity", [(0, [0]), (0.1, [0])])])],
                     [{"name": t, "type": "trigger"} for t in ("Swap", "DoubleTap", "Hide")],
                     [{"from": "Any", "to": t, "conditions": [{"parameter": t, "mode": "if"}]}
                      for t in ("Swap", "DoubleTap", "Hide")])
    return {"name": "TutorialFinger", "components": [
        {"type": TUTORIAL + "UITutorialFinger", "board": {"ref": "Level/GameBoard"},
         "imageContainer": {"ref": path[:-1]}, "image": {"ref": path + "Image"},
         "animator": {"ref": path + "Image"}, "doubleTapParticleSystem": {"ref": path + "Particles"}}],
        "children": [{"name": "Container", "children": [
            # The fingertip, at the top of the picture, is on the cell.
            {"name": "Image", "position": {"x": 0.25, "y": -0.6, "z": 0},
             "components": [{"type": "Engine.Render.SpriteRenderer", "sprite": HUD_ART + "Finger.png",
                             "sortingOrder": 50}, pulse]},
            dict(particles("Spawn"), name="Particles", active=False)]}]}


def tutorial_canvas():
    path = "Level/TutorialCanvas/Speech/"
    return {"name": "TutorialCanvas", "components": scaled_canvas(SPEECH_CANVAS_ORDER), "children": [
        {"name": "Speech", "components": [
            rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0)),
            {"type": TUTORIAL + "UISpeech", "root": {"ref": path + "Root"},
             "portrait": {"ref": path + "Root/SpeechBox/Portrait"}, "speechText": {"ref": path + "Root/SpeechBox/Text"},
             "tapCollector": {"ref": path + "Root/TapCollector"}, "speechBox": {"ref": path + "Root/SpeechBox"},
             "screenCenterPosition": {"ref": path + "Root/ScreenCenter"}}],
         "children": [{"name": "Root", "active": False, "components": [
             rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0))], "children": [
             {"name": "TapCollector", "components": [
                 rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0)),
                 {"type": "Engine.UI.Image", "color": {"r": 0, "g": 0, "b": 0, "a": 0}},
                 {"type": "Engine.UI.Button", "onClick": [{"target": {"ref": "Level/TutorialCanvas/Speech"},
                                                           "method": "Continue"}]}]},
             {"name": "ScreenCenter", "components": [centred((1000, 360))]},
             {"name": "SpeechBox", "components": [
                 rect((0.5, 0), (0.5, 0), (0.5, 0), (1000, 360), (0, 340)), image("SpeechBox"),
                 {"type": "Engine.UI.Button", "onClick": [{"target": {"ref": "Level/TutorialCanvas/Speech"},
                                                           "method": "OnTap"}]}],
              "children": [
                  {"name": "Portrait", "components": [rect((0, 0.5), (0, 0.5), (0.5, 0.5), (220, 220), (150, 0)),
                                                      image("PortraitHappy", raycast=False)]},
                  {"name": "Text", "components": [rect((0, 0), (1, 1), (0, 0.5), (-320, -60), (280, 0)),
                                                  dict(label("", 48), alignment=3, wrap=True)]}]}]}]}]}


def ui_text(name, value, size, width, height, y=0):
    return {"name": name, "components": [
        {"type": "Engine.UI.RectTransform", "sizeDelta": {"x": width, "y": height}, "anchoredPosition": {"x": 0, "y": y}},
        {"type": "Engine.UI.Text", "text": value, "fontSize": size, "alignment": 4,
         "color": {"r": 1, "g": 1, "b": 1, "a": 1}}]}


def hud_controls():
    """The HUD's own canvas area with the pause control; the settings popup
    lifts "SettingsButton" above itself while it shows."""
    button = {"name": "SettingsButton", "components": [
        {"type": "Engine.UI.RectTransform", "anchorMin": {"x": 1, "y": 1}, "anchorMax": {"x": 1, "y": 1},
         "pivot": {"x": 1, "y": 1}, "sizeDelta": {"x": 140, "y": 140}, "anchoredPosition": {"x": -25, "y": -360}},
        {"type": "Engine.UI.Image", "color": {"r": 0.2, "g": 0.47, "b": 0.86, "a": 1}},
        {"type": "Engine.UI.Button",
         "onClick": [{"target": {"ref": "Level/GameScene"}, "method": "OnPauseButtonPressed"}]}],
        "children": [ui_text("Label", "II", 80, 140, 120)]}
    return {"name": "GameUICanvas", "components": [
        {"type": "Engine.UI.RectTransform", "anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 1, "y": 1},
         "sizeDelta": {"x": 0, "y": 0}}], "children": [button]}


def booster_overlay():
    """Booster mode's darkening and prompt; both fade in and out by their
    groups, and the darkening never takes the pointer from the board."""
    prompt = ui_text("BoosterText", "", 70, 1100, 100, 700)
    prompt["components"].append({"type": "Engine.UI.CanvasGroup", "alpha": 0, "blocksRaycasts": False})
    return {"name": "BoosterOverlay", "components": [
        {"type": "Engine.UI.RectTransform", "anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 1, "y": 1},
         "sizeDelta": {"x": 0, "y": 0}},
        {"type": "Engine.UI.Image", "color": {"r": 0, "g": 0, "b": 0, "a": 0.55}, "raycastTarget": False},
        {"type": "Engine.UI.CanvasGroup", "alpha": 0, "blocksRaycasts": False}], "children": [prompt]}


def scene():
    combo_pools = [(name[0].lower() + name[1:], name, 1) for name in COMBOS]
    level = {
        "name": "Level",
        "children": [
            {"name": "GameScene", "components": [{"type": "Cobbleton.Game.Scenes.GameScene",
                                                  "canvas": {"ref": "Level/Canvas", "component": "Engine.UI.Canvas"},
                                                  "gameBoard": {"ref": "Level/GameBoard"},
                                                  "gameUi": {"ref": "Level/Canvas"},
                                                  "fxPool": {"ref": "Level/Pools/FxPool"},
                                                  "ingameBoosterPanel": {"ref": "Level/Canvas/BoosterOverlay",
                                                                         "component": "Engine.UI.Image"},
                                                  "ingameBoosterText": {
                                                      "ref": "Level/Canvas/BoosterOverlay/BoosterText",
                                                      "component": "Engine.UI.Text"}}]},
            {"name": "Loader", "components": [{"type": NS + "Loader",
                                               "gameManager": {"template": "templates/Match3/Match3Managers"}}]},
            {"name": "VFXTimingManager", "components": [{"type": NS + "VFXTimingManager",
                                                         "explodePropagationDelay": [0.1, 0.08, 0.06]}]},
            tutorial_manager(),
            tutorial_mask(),
            tutorial_finger(),
            tutorial_canvas(),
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
            hud(),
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
    write("Match3/Match3Managers", {"name": "Match3Managers", "components": [
        {"type": NS + "LivesSystem"}, {"type": NS + "CoinsSystem"}, {"type": NS + "PuzzleMatchManager"}]})


def main():
    pieces()
    obstacles()
    backgrounds()
    effects()
    combos()
    singles()
    goal_element()
    tutorial_templates()
    scene()


if __name__ == "__main__":
    main()
