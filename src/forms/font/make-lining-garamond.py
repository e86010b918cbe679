"""Makes the game's own Garamond face: EB Garamond with lining figures.

EB Garamond draws old-style figures unless a program asks for its OpenType feature "lnum", which
Qt 6.4 cannot ask for. This script takes the installed EB Garamond faces, chooses the one the game
draws its texts with, maps the digits 0 to 9 of its character map to the glyphs that the face's
own "lnum" feature substitutes for them, keeps the characters the game can show (Windows-1250 and
Windows-1252, the Latin-1 Supplement and Latin Extended-A) and saves the result under a family
name of its own, as the SIL Open Font Licence asks of a modified font.

    make-lining-garamond.py --output FILE FONT...

FONT are the installed faces of the family (fc-list gives them). The face chosen is the first,
by its English style name, that is upright, of a weight below semibold and has every accented
letter of Hungarian; the game makes it bold itself. Run with Debian's Python (python3-fonttools).
"""

import argparse
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Vurmalo Garamond"
STYLE = "Regular"
POSTSCRIPT_NAME = "VurmaloGaramond-Regular"

HUNGARIAN_LETTERS = "ÁÉÍÓÖŐÚÜŰáéíóöőúüű"
DIGITS = "0123456789"

# Name records that name the font; all of them are replaced, in every language.
NAMING_IDS = {1, 2, 3, 4, 6, 16, 17, 18, 21, 22}
ENGLISH = 0x409


def fail(message):
    sys.exit(f"make-lining-garamond: {message}")


def english_name(font, name_id):
    record = font["name"].getName(name_id, 3, 1, ENGLISH)
    return record.toUnicode() if record is not None else ""


def style_name(font):
    return english_name(font, 17) or english_name(font, 2)


def is_candidate(font):
    """An upright face below semibold that has every accented letter of Hungarian."""
    os2 = font["OS/2"]
    italic = bool(os2.fsSelection & 0x01) or bool(font["head"].macStyle & 0x02)
    cmap = font.getBestCmap() or {}
    return (not italic and os2.usWeightClass < 600
            and all(ord(letter) in cmap for letter in HUNGARIAN_LETTERS))


def choose_face(paths):
    faces = []
    for path in paths:
        font = TTFont(path, lazy=True)
        if is_candidate(font):
            faces.append((style_name(font), path))
    if not faces:
        fail("none of the given faces is upright, below semibold and has every Hungarian letter")
    return sorted(faces)[0][1]


def reserved_names(font):
    """The Reserved Font Names the copyright notice or the licence text declares."""
    names = []
    for name_id in (0, 13):
        text = english_name(font, name_id)
        for match in re.finditer(r"Reserved Font Names?\s+([^\n.]+)", text):
            names += [n.strip(" \"“”'") for n in re.split(r",|\band\b", match.group(1))]
    return [n for n in names if n]


def single_substitutions(gsub, feature_tag):
    """The glyph-to-glyph substitutions of a GSUB feature's single-substitution lookups."""
    mapping = {}
    table = gsub.table
    indices = set()
    for record in table.FeatureList.FeatureRecord:
        if record.FeatureTag == feature_tag:
            indices.update(record.Feature.LookupListIndex)
    for index in sorted(indices):
        lookup = table.LookupList.Lookup[index]
        for subtable in lookup.SubTable:
            if lookup.LookupType == 7:  # an extension wraps the real subtable
                subtable = subtable.ExtSubTable
            if subtable.LookupType == 1:
                mapping.update(subtable.mapping)
    return mapping


def map_digits_to_lining(font):
    cmap = dict(font.getBestCmap())  # a copy: the tables change below
    lining = single_substitutions(font["GSUB"], "lnum")
    for digit in DIGITS:
        if cmap.get(ord(digit)) not in lining:
            fail(f"the face has no lining figure for {digit!r}")
    for table in font["cmap"].tables:
        if not table.isUnicode():
            continue
        for digit in DIGITS:
            code = ord(digit)
            if code in table.cmap:
                table.cmap[code] = lining[cmap[code]]


def repertoire():
    characters = set()
    for codec in ("cp1250", "cp1252"):
        for byte in range(0x20, 0x100):
            try:
                characters.add(bytes([byte]).decode(codec))
            except UnicodeDecodeError:
                pass
    characters.update(chr(code) for code in range(0xA0, 0x180))
    return sorted(ord(c) for c in characters if c.isprintable())


def keep_repertoire(font):
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.notdef_outline = True
    options.glyph_names = True
    options.drop_tables += ["FFTM"]  # FontForge's time stamps, which nothing reads
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=repertoire())
    subsetter.subset(font)


def rename(font, source_name):
    table = font["name"]
    table.names = [record for record in table.names if record.nameID not in NAMING_IDS]
    version = english_name(font, 5).strip()
    names = {
        1: FAMILY,
        2: STYLE,
        3: f"{FAMILY} {STYLE}; derived from {source_name} {version}",
        4: f"{FAMILY} {STYLE}",
        6: POSTSCRIPT_NAME,
        16: FAMILY,
        17: STYLE,
    }
    for name_id, text in names.items():
        table.setName(text, name_id, 3, 1, ENGLISH)
        table.setName(text, name_id, 1, 0, 0)
    table.setName(
        f"A modified version of {source_name}: the digits are mapped to the face's lining "
        "figures and the character set is reduced to the Latin letters of Western and Central "
        "Europe. Made for the game Vurmalo.", 10, 3, 1, ENGLISH)
    cff = font["CFF "].cff
    cff.fontNames = [POSTSCRIPT_NAME]
    top = cff.topDictIndex[0]
    top.FamilyName = FAMILY
    top.FullName = f"{FAMILY} {STYLE}"
    top.Weight = STYLE


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", required=True)
    parser.add_argument("fonts", nargs="+")
    arguments = parser.parse_args()

    path = choose_face(arguments.fonts)
    # The source's own time stamp is kept, so that the same source gives the same bytes.
    font = TTFont(path, recalcTimestamp=False)
    source_name = english_name(font, 4)
    for reserved in reserved_names(font):
        if reserved.lower() in FAMILY.lower():
            fail(f"{source_name} reserves the name {reserved!r}, which {FAMILY!r} contains")
    print(f"make-lining-garamond: {FAMILY} from {source_name}")

    map_digits_to_lining(font)
    keep_repertoire(font)
    rename(font, source_name)
    font.save(arguments.output)


if __name__ == "__main__":
    main()
