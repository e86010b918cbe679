"""An AT-SPI client that reads the game the way a screen reader does.

It finds the running game among the accessible applications by its process id, finds the
controls by the names a screen reader announces, reads their texts, types a digit that no puzzle
holds into the letter box with xdotool, presses Enter and reads the displays again. What it reads
is printed; any difference from what the game must show is a failure (exit status 1).

Run with Debian's /usr/bin/python3, which has the AT-SPI bindings.
"""

import argparse
import subprocess
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402
import pyatspi  # noqa: E402

from atspi_client import (  # noqa: E402
    ACHIEVABLE, CATEGORY, LETTER_BOX, PUZZLE, TOTAL, WRONG_GUESSES, check, failures, pump_events,
    wait_for)

GALLOWS = "Akasztófa"
CATEGORY_CHOOSER_LABEL = "Műfaj választó:"

# A digit that no puzzle of the catalogue holds (its digits are 0, 1, 2, 3, 7 and 8): whatever
# puzzle was drawn, it is a wrong guess.
WRONG_GUESS = "9"


def find_application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def find_by_name(app, name, role):
    return pyatspi.findDescendant(app, lambda a: a is not None and a.name == name
                                  and a.getRole() == role)


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def labels_of(accessible):
    """The names of the objects that label this one (its "labelled by" relation)."""
    names = []
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            for index in range(relation.getNTargets()):
                names.append(relation.getTarget(index).name)
    return names


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pid", type=int, required=True, help="process id of the game")
    pid = parser.parse_args().pid

    app = wait_for("the game among the accessible applications", lambda: find_application(pid),
                   30)
    # Every property is asked of the game itself, never taken from the client's cache: what is
    # read after the guess is what the game reports then, not what an event left behind.
    app.set_cache_mask(Atspi.Cache.NONE)
    print(f"application: {app.name!r} (pid {pid})", flush=True)

    # Every text box of the main window has the role "text" in AT-SPI; their names are the
    # captions of their labels, which have the same texts but the role "label".
    text_role = pyatspi.ROLE_TEXT
    controls = {}
    for name in (LETTER_BOX, PUZZLE, CATEGORY, TOTAL, ACHIEVABLE, WRONG_GUESSES):
        controls[name] = wait_for(f"a text box named {name!r}",
                                  lambda n=name: find_by_name(app, n, text_role), 20)
    gallows = pyatspi.findDescendant(app, lambda a: a is not None and a.name == GALLOWS)
    check(gallows is not None, f"the gallows picture is found by the name {GALLOWS!r}")
    if gallows is None:
        return 1
    chooser = pyatspi.findDescendant(app, lambda a: a is not None
                                     and a.getRole() == pyatspi.ROLE_COMBO_BOX)
    check(chooser is not None and CATEGORY_CHOOSER_LABEL in labels_of(chooser),
          f"the category list is labelled by {CATEGORY_CHOOSER_LABEL!r}: "
          f"{labels_of(chooser) if chooser else None}")

    for name, accessible in [*controls.items(), (GALLOWS, gallows)]:
        print(f"found:  {name!r} with the role {accessible.getRoleName()!r}", flush=True)

    before = {name: text_of(accessible) for name, accessible in controls.items()}
    for name, text in before.items():
        print(f"before: {name!r} reads {text!r}", flush=True)
    print(f"before: {GALLOWS!r} is described as {gallows.description!r}", flush=True)
    check(before[LETTER_BOX] == "", "the letter box is empty")
    check(before[TOTAL] == "", "the total score is empty before the first round ends")
    check(before[ACHIEVABLE] == "10", "a new puzzle is worth 10 points")
    check(before[WRONG_GUESSES] == "", "no wrong letter yet")
    # Every letter and digit is masked at the start; only separators show.
    check(before[PUZZLE].startswith("_") and set(before[PUZZLE]) <= set("_ -,./"),
          "the masked puzzle shows only marks and separators")
    check(before[CATEGORY] != "", "the category of the puzzle is shown")
    check(gallows.description == "Még üres, nincs hiba.", "the gallows is described as empty")
    # The main window puts the focus into the letter box when it becomes active.
    wait_for("the focus in the letter box",
             lambda: True if controls[LETTER_BOX].getState().contains(pyatspi.STATE_FOCUSED)
             else None, 10)
    check(controls[LETTER_BOX].getState().contains(pyatspi.STATE_FOCUSED),
          "the letter box has the focus")

    # The screen reader hears of the changed description through an event.
    descriptions = []

    def on_property_change(event):
        if event.source is not None and event.source.name == GALLOWS:
            descriptions.append(event.source.description)

    pyatspi.Registry.registerEventListener(on_property_change,
                                           "object:property-change:accessible-description")
    pump_events()

    for keys in (["type", "--delay", "50", WRONG_GUESS], ["key", "Return"]):
        subprocess.run(["xdotool", *keys], check=True, timeout=20)

    def changed():
        achievable = text_of(controls[ACHIEVABLE])
        wrong = text_of(controls[WRONG_GUESSES])
        return (achievable, wrong) if achievable != "10" and wrong != "" else None

    wait_for("the displays to change after the wrong guess", changed, 15)
    wait_for("the gallows' description-change event", lambda: True if descriptions else None, 15)

    after = {name: text_of(accessible) for name, accessible in controls.items()}
    # The game's events come in the order it sent them: once the letter box has told of a letter
    # typed after the guess, every event the guess caused has come.
    later_letters = []

    def on_insert(event):
        if event.source is not None and event.source.name == LETTER_BOX:
            later_letters.append(event.any_data)

    pyatspi.Registry.registerEventListener(on_insert, "object:text-changed:insert")
    subprocess.run(["xdotool", "type", WRONG_GUESS], check=True, timeout=20)
    wait_for("the letter box to tell of a letter typed after the guess",
             lambda: True if later_letters else None, 15)
    pyatspi.Registry.deregisterEventListener(on_insert, "object:text-changed:insert")
    for name, text in after.items():
        print(f"after:  {name!r} reads {text!r}", flush=True)
    print(f"after:  {GALLOWS!r} is described as {gallows.description!r}", flush=True)
    print(f"description-change events of the gallows: {descriptions!r}", flush=True)
    check(after[ACHIEVABLE] == "7", "the achievable points fell from 10 to 7")
    check(after[WRONG_GUESSES] == " " + WRONG_GUESS + ";", "the wrong letter is listed")
    check(after[LETTER_BOX] == "", "the letter box is emptied after the guess")
    check(after[TOTAL] == "", "the total score is unchanged")
    check(after[PUZZLE] == before[PUZZLE], "the masked puzzle is unchanged")
    check(gallows.description == "1 hiba a 8-ból: a talaj és az oszlop.",
          "the gallows is described with its first stage")
    check(descriptions == ["1 hiba a 8-ból: a talaj és az oszlop."],
          "one description-change event told the new description")

    pyatspi.Registry.deregisterEventListener(on_property_change,
                                             "object:property-change:accessible-description")
    if failures:
        print(f"{len(failures)} check(s) failed", flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
