#!/usr/bin/env python3
"""Writes the twenty typed CSV tables of the character catalogue
(content/csvs/<Kind>.csv) from the story bundle (content/story/story_bundle.json),
so the two forms of the sample catalogue hold the same records and cannot drift.

Each table has the record kind's fields as columns, in declaration order, a
row of column types ("string", "int", "bool", "float") and one row per record
in bundle order. Absent text becomes an empty cell.

Usage: make_catalogue_csvs.py [--check] [CONTENT_DIR]
  --check  write nothing; fail when a table differs from what would be written.
"""
import json
import pathlib
import sys

S, I, B, F = "string", "int", "bool", "float"
APPAREL = [("identifier", S), ("imageFormat", S), ("apparelType", S), ("apparelName", S), ("assetName", S),
           ("assetNameWebp", S), ("trimmedAssetName", S), ("trimmedAssetNameWebp", S), ("supportedColors", S)]
COLOR = [("identifier", S), ("displayName", S), ("colorValue", S), ("isComplexColor", B), ("baseColorValue", S),
         ("highlightColorValue", S), ("highlightColorMax", I), ("highlightColorMin", I), ("highlightColorGamma", F),
         ("shadowColorValue", S), ("shadowColorMax", I), ("shadowColorMin", I), ("shadowColorGamma", F)]
FIELDS = {
    "Animation": [("identifier", S), ("filename_36053", S), ("skeletonFilename_36053", S)],
    "ApparelType": [("identifier", S), ("name", S), ("zOrder", I), ("bodyParts", S), ("consideredApparel", I)],
    "Behavior": [("identifier", S), ("loops", I)],
    "Body": [("identifier", S), ("bodyType", S), ("imageFormat", S), ("trimmedAssetName", S),
             ("trimmedAssetNameWebp", S), ("assetNameWebp", S), ("assetName", S)],
    "BodyColor": COLOR,
    "BodyPart": [("identifier", S), ("name", S), ("filenameScheme", S), ("requiresApparel", I),
                 ("bodyPartsDisconnect", S)],
    "Character": [(name, S) for name in (
        "identifier", "displayName", "outfit", "bodyType", "hairType", "faceType", "eyebrowsType", "faceEyesType",
        "faceMouthType", "noseType", "name", "bodyColor", "hairColor", "faceEyesColor", "faceMouthColor",
        "eyebrowsColor", "noseColor", "faceColor")],
    "Clothing": APPAREL,
    "ClothingColor": COLOR,
    "Eyebrows": APPAREL,
    "EyebrowsColor": COLOR,
    "Face": APPAREL,
    "FaceEyes": APPAREL,
    "FaceEyesColor": COLOR,
    "FaceMouth": APPAREL,
    "FaceMouthColor": COLOR,
    "Hair": APPAREL,
    "HairColor": COLOR,
    "Nose": APPAREL,
    "Outfit": [("identifier", S), ("displayName", S), ("clothingIdentifiers", S), ("clothingColorIdentifiers", S)],
}


def escape(text):
    """As the game's CSV writer: double the quotes, quote a cell with a comma, quote or line break."""
    escaped = text.replace('"', '""')
    return f'"{escaped}"' if any(c in text for c in ',"\n\r') else escaped


def cell(value, kind):
    if value is None:
        return ""
    if kind == B:
        return "True" if value else "False"
    if kind == S:
        return escape(str(value))
    return repr(float(value)) if kind == F else str(int(value))


def table(kind, records):
    fields = FIELDS[kind]
    lines = [",".join(name for name, _ in fields), ",".join(type_ for _, type_ in fields)]
    for record in records:
        lines.append(",".join(cell(record.get(name), type_) for name, type_ in fields))
    return "\n".join(lines) + "\n"


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    content = pathlib.Path(args[0]) if args else pathlib.Path(__file__).resolve().parent.parent / "content"
    bundle = json.loads((content / "story" / "story_bundle.json").read_text())["infomodels"]
    out = content / "csvs"
    out.mkdir(exist_ok=True)
    stale = []
    for kind in FIELDS:
        text = table(kind, bundle.get(kind, []))
        path = out / f"{kind}.csv"
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(str(path))
        else:
            path.write_text(text)
    if stale:
        print("out of date (run tools/make_catalogue_csvs.py):", *stale, sep="\n  ", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
