#!/usr/bin/env python3
"""Writes the level's popups, the templates the level scene opens by the
resource path "Popups/" plus the popup's class name (content/resources/Popups/),
and the rows and goal items they fill in (content/templates/Match3/Popups/).
Placeholder layout: a light panel over the darkening, a title, texts and
coloured buttons with their labels, all drawn by the UI layer itself."""

import json
import os

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
UI = "resources/Atlases/UI.json#"
PIECES = "resources/Atlases/Match3.json#"
POPUPS = "Cobbleton.Game.Popups."
DARK = {"r": 0.16, "g": 0.1, "b": 0.26, "a": 1}
WHITE = {"r": 1, "g": 1, "b": 1, "a": 1}
GREEN = {"r": 0.24, "g": 0.67, "b": 0.35, "a": 1}
RED = {"r": 0.82, "g": 0.27, "b": 0.24, "a": 1}
BLUE = {"r": 0.2, "g": 0.47, "b": 0.86, "a": 1}
GOLD = {"r": 0.95, "g": 0.72, "b": 0.15, "a": 1}
GREY = {"r": 0.55, "g": 0.55, "b": 0.6, "a": 1}
LIGHT_GREY = {"r": 0.82, "g": 0.82, "b": 0.86, "a": 1}


def rect(width, height, x=0, y=0, stretch=False):
    if stretch:
        return {"type": "Engine.UI.RectTransform", "anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 1, "y": 1},
                "sizeDelta": {"x": 0, "y": 0}}
    return {"type": "Engine.UI.RectTransform", "sizeDelta": {"x": width, "y": height},
            "anchoredPosition": {"x": x, "y": y}}


def text(name, value, y, size=56, width=900, height=None, colour=DARK, x=0, active=True):
    node = {"name": name, "components": [rect(width, height or size + 30, x, y),
                                         {"type": "Engine.UI.Text", "text": value, "fontSize": size,
                                          "alignment": 4, "color": colour}]}
    if not active:
        node["active"] = False
    return node


def image(name, y, width, height, colour=None, sprite=None, x=0, children=(), active=True):
    component = {"type": "Engine.UI.Image"}
    if colour:
        component["color"] = colour
    if sprite:
        component["sprite"] = sprite
    node = {"name": name, "components": [rect(width, height, x, y), component]}
    if children:
        node["children"] = list(children)
    if not active:
        node["active"] = False
    return node


def group(name, y, children, height=200, active=True):
    node = {"name": name, "components": [rect(900, height, 0, y)], "children": list(children)}
    if not active:
        node["active"] = False
    return node


def press_animator():
    """A button's press: a quick squash when "Pressed" is set."""
    return {"type": "Engine.UI.Animator",
            "states": [{"name": "Idle", "clip": {"duration": 0, "loop": False, "curves": []}},
                       {"name": "Pressed", "clip": {"duration": 0.15, "loop": False, "curves": [
                           {"property": "scale", "path": "", "keys": [{"time": 0, "value": [0.9, 0.9]},
                                                                      {"time": 0.15, "value": [1, 1]}]}]}}],
            "parameters": [{"name": "Pressed", "type": "trigger"}],
            "transitions": [{"from": "Any", "to": "Pressed", "conditions": [{"parameter": "Pressed", "mode": "if"}]},
                            {"from": "Pressed", "to": "Idle", "hasExitTime": True, "exitTime": 1,
                             "conditions": []}]}


def button(name, label, y, target, method, colour=GREEN, width=420, x=0, extra=()):
    """An animated button calling `method` on the component of `target` (a path from the root)."""
    components = [rect(width, 140, x, y), {"type": "Engine.UI.Image", "color": colour}, press_animator(),
                  {"type": "Cobbleton.Core.AnimatedButton",
                   "onClick": [{"target": {"ref": target}, "method": method}]}]
    components.extend(extra)
    return {"name": name, "components": components,
            "children": [text("Label", label, 0, 60, width - 20, 120, WHITE)]}


def pictured_button(name, label, y, target, method, sprite, width=264, x=190, label_width=340, extra=()):
    """A button showing `sprite` at its own proportions, with its label in dark text to its left, off the
    picture: the placeholder button sprites carry lettering of their own, which a label over them would
    cover. The label is the button's child and takes taps, so a tap on it presses the button too."""
    node = button(name, label, y, target, method, None, width, x, extra)
    node["components"][0]["sizeDelta"]["y"] = width * 100 // 240
    node["components"][1] = {"type": "Engine.UI.Image", "sprite": sprite}
    label_node = text("Label", label, 0, 60, label_width, 120, DARK, x=-(width + label_width) // 2 - 30)
    label_node["components"][1]["raycastTarget"] = True
    node["children"] = [label_node]
    return node


def close_animator():
    """The popup's "Close" state: it shrinks away while the panel fades."""
    return {"type": "Engine.UI.Animator",
            "states": [{"name": "Open", "clip": {"duration": 0.2, "loop": False, "curves": [
                {"property": "scale", "path": "", "keys": [{"time": 0, "value": [0.85, 0.85]},
                                                           {"time": 0.2, "value": [1, 1]}]}]}},
                       {"name": "Close", "clip": {"duration": 0.3, "loop": False, "curves": [
                           {"property": "scale", "path": "", "keys": [{"time": 0, "value": [1, 1]},
                                                                      {"time": 0.3, "value": [0.2, 0.2]}]}]}}],
            "parameters": [], "transitions": []}


def popup(name, kind_fields, panel_height, children, extra_components=()):
    """A full-screen popup root with a centred panel holding `children`."""
    component = {"type": POPUPS + name}
    component.update(kind_fields)
    components = [rect(0, 0, stretch=True), component, close_animator()]
    components.extend(extra_components)
    return {"name": name, "components": components, "children": [
        image("Panel", 0, 1000, panel_height, sprite=UI + "Panel", children=children)]}


def ref(name, path, component=None):
    value = {"ref": name + "/Panel/" + path}
    if component:
        value["component"] = component
    return value


TEXT = "Engine.UI.Text"
IMAGE = "Engine.UI.Image"


def write(path, tree):
    full = os.path.join(CONTENT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(tree, f, indent=2)
        f.write("\n")


def goal_item():
    """One goal in the goals preview and the end popups: its piece, the count, a tick or a cross."""
    return {"name": "GoalItem", "components": [
        rect(220, 260), {"type": "Cobbleton.Game.UI.GoalUiElement",
                         "image": {"ref": "GoalItem/Image", "component": IMAGE},
                         "amountText": {"ref": "GoalItem/Amount", "component": TEXT},
                         "tickImage": {"ref": "GoalItem/Tick", "component": IMAGE},
                         "crossImage": {"ref": "GoalItem/Cross", "component": IMAGE}}],
        "children": [image("Image", 40, 160, 160, sprite=PIECES + "RedCandy"),
                     text("Amount", "0", -90, 60, 220, 80),
                     image("Tick", -90, 70, 70, GREEN, children=[text("Mark", "OK", 0, 30, 70, 60, WHITE)]),
                     image("Cross", -90, 70, 70, RED, children=[text("Mark", "X", 0, 40, 70, 60, WHITE)])]}


def goal_row(y, height, cell_height=250):
    """Goal items in rows of four, centred both ways in the room given."""
    return {"name": "Goals", "components": [
        rect(900, height, 0, y), {"type": "Engine.UI.GridLayoutGroup", "cellSize": {"x": 200, "y": cell_height},
                                  "spacing": {"x": 20, "y": 10}, "constraintCount": 4, "childAlignment": 4}]}


def level_goals():
    name = "LevelGoalsPopup"
    fields = {"goalGroup": ref(name, "Goals"), "goalPrefab": {"template": "templates/Match3/Popups/GoalItem"},
              "scoreGoalGroup": ref(name, "ScoreGoal"),
              "scoreGoalAmountText": ref(name, "ScoreGoal/Amount", TEXT),
              "scoreGoalOnlyItem": ref(name, "ScoreOnly"),
              "scoreGoalOnlyItemText": ref(name, "ScoreOnly/Amount", TEXT)}
    write("resources/Popups/" + name, popup(name, fields, 1200, [
        text("Title", "GOALS", 480, 90), goal_row(20, 780),
        group("ScoreGoal", -470, [text("Label", "Score:", 0, 50, 400, x=-200), text("Amount", "0", 0, 50, 400, x=200)],
              100),
        group("ScoreOnly", 20, [text("Label", "Reach the score", 60, 50), text("Amount", "0", -40, 80)])]))


def end_game(name, title, colour):
    fields = {"levelText": ref(name, "Level", TEXT), "scoreText": ref(name, "Score", TEXT),
              "goalGroup": ref(name, "Goals"), "scoreOnlyReachedText": ref(name, "ScoreOnlyReached"),
              "girl": ref(name, "Girl"), "boy": ref(name, "Boy")}
    extra = [{"type": "Cobbleton.Core.SceneTransition"}]
    # The goal copies are the HUD's own elements: three rows of four fit between the score and the buttons.
    children = [image("Banner", 420, 820, 140, colour, children=[text("Title", title, 0, 72, 800, 120, WHITE)]),
                text("Level", "Level 0", 290, 70), text("ScoreLabel", "Score", 210, 44), text("Score", "0", 150, 60),
                goal_row(-105, 410, 130), text("ScoreOnlyReached", "Score reached!", -105, 56, active=False),
                image("Girl", 220, 120, 120, GOLD, x=-370), image("Boy", 220, 120, 120, BLUE, x=370),
                button("Replay", "Replay", -380, name, "Replay", GREEN, 360, -200),
                button("Exit", "Exit", -380, name, "PerformTransition", RED, 360, 200)]
    if name == "WinPopup":
        children.insert(1, group("Stars", 560, [image("Star" + str(i), 0, 120, 120, GOLD, x=(i - 2) * 160)
                                                for i in (1, 2, 3)], 140))
    write("resources/Popups/" + name, popup(name, fields, 1100, children, extra))


def no_moves():
    name = "NoMovesOrTimePopup"
    fields = {"numCoinsText": ref(name, "Coins/Amount", TEXT), "movesGroup": ref(name, "Moves"),
              "timeGroup": ref(name, "Time"), "title1Text": ref(name, "Title1", TEXT),
              "title2Text": ref(name, "Title2", TEXT), "numExtraMovesText": ref(name, "Moves/Extra", TEXT),
              "costText": ref(name, "Play/Cost", TEXT), "girl": ref(name, "Girl"), "boy": ref(name, "Boy")}
    play = button("Play", "Play", -220, name, "Play", GREEN, 520)
    play["children"].append(text("Cost", "0", -110, 44, 520, 60))
    write("resources/Popups/" + name, popup(name, fields, 1100, [
        text("Title1", "Out of moves!", 380, 80), text("Title2", "", 260, 48),
        group("Coins", 150, [text("Label", "Coins:", 0, 48, 400, x=-150), text("Amount", "0", 0, 48, 400, x=150)],
              80),
        group("Moves", 20, [text("Extra", "+0", 0, 110, 400, 140)], 160),
        group("Time", 20, [text("Clock", "+ TIME", 0, 90, 400, 140)], 160),
        image("Girl", 20, 120, 120, GOLD, x=-380), image("Boy", 20, 120, 120, BLUE, x=380), play,
        button("Exit", "Give up", -460, name, "Exit", RED, 520)]))


def exit_game():
    name = "ExitGamePopup"
    write("resources/Popups/" + name, popup(name, {}, 700, [
        text("Title", "Leave the level?", 220, 70), text("Message", "You will lose a life.", 100, 48),
        button("Resume", "Resume", -60, name, "CloseAndResume", GREEN, 520),
        button("Exit", "Exit", -230, name, "Exit", RED, 520)], [{"type": "Cobbleton.Core.SceneTransition"}]))


def settings():
    name = "InGameSettingsPopup"
    swapper = lambda: {"type": "Cobbleton.Core.SpriteSwapper", "enabledSprite": UI + "ButtonGreen",
                       "disabledSprite": UI + "ButtonRed"}
    sound = pictured_button("Sound", "Sound", 110, name, "Sound", UI + "ButtonGreen", extra=[swapper()])
    music = pictured_button("Music", "Music", -60, name, "Music", UI + "ButtonGreen", extra=[swapper()])
    for b in (sound, music):
        b["components"][3]["onClick"].append({"target": {"ref": name + "/Panel/" + b["name"]}, "method": "SwapSprite"})
    fields = {"soundButton": ref(name, "Sound", "Cobbleton.Core.AnimatedButton"),
              "musicButton": ref(name, "Music", "Cobbleton.Core.AnimatedButton")}
    write("resources/Popups/" + name, popup(name, fields, 800, [
        text("Title", "PAUSED", 290, 80), sound, music,
        button("Exit", "Exit level", -240, name, "Exit", RED, 520)], [{"type": "Cobbleton.Core.SceneTransition"}]))


def buy_boosters():
    name = "BuyBoostersPopup"
    fields = {"lollipopSprite": PIECES + "RedCandy", "bombSprite": PIECES + "UniversalBomb",
              "switchSprite": PIECES + "HorizontalRocket", "colorBombSprite": PIECES + "ColorBomb",
              "boosterNameText": ref(name, "Name", TEXT), "boosterDescriptionText": ref(name, "Description", TEXT),
              "boosterImage": ref(name, "Picture", IMAGE), "boosterAmountText": ref(name, "Amount", TEXT),
              "boosterCostText": ref(name, "Buy/Cost", TEXT), "numCoinsText": ref(name, "Coins", TEXT)}
    buy = button("Buy", "Buy", -220, name, "Buy", GREEN, 520)
    buy["children"].append(text("Cost", "0", -110, 44, 520, 60))
    write("resources/Popups/" + name, popup(name, fields, 1100, [
        text("Name", "Booster", 450, 80), image("Picture", 300, 160, 160, sprite=PIECES + "RedCandy"),
        text("Description", "", 150, 44, 860, 110), text("AmountLabel", "Amount:", 20, 48, 400, x=-150),
        text("Amount", "1", 20, 60, 400, x=150), text("CoinsLabel", "Coins:", -80, 44, 400, x=-150),
        text("Coins", "0", -80, 44, 400, x=150), buy, button("Close", "Close", -460, name, "Close", GREY, 360)]))


def iap_row():
    name = "IapRow"
    write("templates/Match3/Popups/" + name, {"name": name, "components": [
        rect(860, 180), {"type": "Engine.UI.Image", "color": {"r": 0.93, "g": 0.88, "b": 0.78, "a": 1}},
        {"type": "Cobbleton.Game.UI.IapRow", "mostPopular": {"ref": name + "/MostPopular"},
         "bestValue": {"ref": name + "/BestValue"}, "discount": {"ref": name + "/Discount"},
         "discountText": {"ref": name + "/Discount/Text", "component": TEXT},
         "numCoinsText": {"ref": name + "/Coins", "component": TEXT},
         "priceText": {"ref": name + "/Buy/Label", "component": TEXT},
         "coinsImage": {"ref": name + "/Icon", "component": IMAGE},
         "coinIcons": [UI + "Coin"] * 6}],
        "children": [image("Icon", 0, 100, 100, sprite=UI + "Coin", x=-360), text("Coins", "0", 0, 56, 300, x=-130),
                     image("Discount", 40, 140, 60, RED, x=90, children=[text("Text", "", 0, 36, 140, 50, WHITE)]),
                     image("MostPopular", -40, 140, 50, BLUE, x=90,
                           children=[text("Text", "Popular", 0, 28, 140, 40, WHITE)]),
                     image("BestValue", -40, 140, 50, GREEN, x=90,
                           children=[text("Text", "Best", 0, 28, 140, 40, WHITE)]),
                     button("Buy", "$5,99", 0, name, "OnPurchaseButtonPressed", GREEN, 240, 290)]})


def buy_coins():
    name = "BuyCoinsPopup"
    fields = {"iapItemsParent": ref(name, "Offers"), "iapRowPrefab": {"template": "templates/Match3/Popups/IapRow"},
              "numCoinsText": ref(name, "Coins", TEXT), "loadingPopup": ref(name, "Loading")}
    write("resources/Popups/" + name, popup(name, fields, 1200, [
        text("Title", "COINS", 500, 90), text("Coins", "0", 390, 56),
        {"name": "Offers", "components": [rect(880, 620, 0, 0),
                                          {"type": "Engine.UI.VerticalLayoutGroup", "spacing": 20,
                                           "childAlignment": 1}]},
        image("Loading", 0, 400, 200, GREY, active=False, children=[text("Text", "Loading...", 0, 48, 400, 80)]),
        button("Close", "Close", -480, name, "Close", GREY, 360)]))


def buy_lives():
    name = "BuyLivesPopup"
    fields = {"lifeSprite": UI + "Heart",
              "lifeImages": [ref(name, "Lives/Life" + str(i), IMAGE) for i in range(1, 6)],
              "refillCostText": ref(name, "Refill/Cost", TEXT), "timeToNextLifeText": ref(name, "Timer", TEXT),
              "refillButton": ref(name, "Refill", "Cobbleton.Core.AnimatedButton"),
              "refillButtonImage": ref(name, "Refill", IMAGE), "refillButtonDisabledSprite": UI + "ButtonBlue"}
    refill = pictured_button("Refill", "Refill", -150, name, "Refill", UI + "ButtonGreen")
    refill["children"].append(text("Cost", "0", -90, 44, 264, 60))
    write("resources/Popups/" + name, popup(name, fields, 1000, [
        text("Title", "LIVES", 400, 90),
        # A light tint: an empty slot shows on the panel, and a heart keeps its colour.
        group("Lives", 220, [image("Life" + str(i), 0, 120, 120, LIGHT_GREY, x=(i - 3) * 150) for i in range(1, 6)],
              140),
        text("Timer", "Full", 60, 60), refill,
        button("Close", "Close", -400, name, "CloseButtonPressed", GREY, 360)]))


def regen():
    """A dark box with white text: it says what happens while the board is redealt."""
    name = "RegenLevelPopup"
    tree = popup(name, {"text": ref(name, "Text", TEXT)}, 320, [text("Text", "Regenerating level.", 0, 80, 900,
                                                                      colour=WHITE)])
    tree["children"][0]["components"][1] = {"type": "Engine.UI.Image",
                                            "color": {"r": 0.36, "g": 0.22, "b": 0.55, "a": 1}}
    write("resources/Popups/" + name, tree)


def award():
    name = "SpecialCandiesAwardPopup"
    write("resources/Popups/" + name, popup(name, {}, 400, [
        text("Title", "BONUS!", 60, 100), text("Message", "Moves left become power-ups", -70, 44)]))


def main():
    goal = goal_item()
    write("templates/Match3/Popups/GoalItem", goal)
    level_goals()
    end_game("WinPopup", "LEVEL COMPLETE", GREEN)
    end_game("LosePopup", "LEVEL FAILED", RED)
    no_moves()
    exit_game()
    settings()
    buy_boosters()
    iap_row()
    buy_coins()
    buy_lives()
    regen()
    award()


if __name__ == "__main__":
    main()
