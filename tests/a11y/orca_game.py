"""Plays a whole game with the screen reader Orca listening, and checks what Orca said.

The game and Orca share the test's display, session bus and accessibility bus. This client is
the blind player: it uses the keyboard only (xdotool), and reads the game's displays over AT-SPI
to learn what each key did, which is the truth that the speech must tell. Each key that should
make Orca speak is recorded with the time it was pressed and the words expected of it. When the
game is over, Orca is stopped (which writes out its debug output) and, for every such key, the
words must appear in its speech in the given order within the allowed time after the key. What
was said is printed; any difference is a failure (exit status 1).

The puzzles are drawn at random, so the player picks the category "Hardware", whose 20 puzzles
it knows as any player of the game may (HARDWARE_PUZZLES), and finds the puzzle from the letters
it uncovers before it types the whole solution.

Run with Debian's /usr/bin/python3, which has the AT-SPI bindings.
"""

import argparse
import datetime
import os
import re
import signal
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402
import pyatspi  # noqa: E402

from atspi_client import (  # noqa: E402
    ACHIEVABLE, CATEGORY, LETTER_BOX, PUZZLE, TOTAL, WRONG_GUESSES, check, failures, wait_for)

MESSAGE_BOX_TITLE = "^Vurmalo$"
ERRORS_THAT_LOSE = 8

# The words the speech must say after a key, at most this many seconds after it.
WITHIN = 2.0
# The start of the game, with Orca meeting a new application, may take longer.
START_WITHIN = 10.0

# How the speech names the cells of the puzzle that are not letters or digits.
CELL_NAMES = {"_": "üres", " ": "szóköz", "-": "kötőjel", ",": "vessző", ".": "pont",
              "/": "perjel"}
SEPARATORS = " -,./"
# The keys of the accented capitals, typed as keysyms: xdotool's "type" drops them on Xvfb.
KEYSYMS = {"Á": "aacute", "É": "eacute", "Í": "iacute", "Ó": "oacute", "Ö": "odiaeresis",
           "Ő": "odoubleacute", "Ú": "uacute", "Ü": "udiaeresis", "Ű": "udoubleacute",
           " ": "space", "-": "minus", ",": "comma", ".": "period", "/": "slash"}
# The texts of the main window's controls that a Tab stop or the category list says: each must be
# said whole, never a letter short.
CATEGORY_NAMES = ["Filmcím", "Fogalom", "Hardware", "Minden", "Növény, Állat", "Ország, Város",
                  "Tárgy", "Zene"]
WHOLE_TEXTS = ["Kipróbálom (ENTER)", "Megfejtem !!!", "Top Lista", "Műfaj választó:",
               "A feladvány műfaja", "Mehet!", "Kilépés", "Információ", "Akasztófa",
               "A teljes megfejtés", LETTER_BOX, *CATEGORY_NAMES]
# The 20 puzzles of the category "Hardware".
HARDWARE_PUZZLES = [
    "BILLENTYŰZET", "DIGITÁLIS RAJZTÁBLA", "EGÉR", "ÉRINTŐKÉPERNYŐ", "FEJHALLGATÓ", "HANGSZÓRÓ",
    "INTERAKTÍV TÁBLA", "JOYSTICK", "LAPOLVASÓ", "LÉZERNYOMTATÓ", "MEREVLEMEZ", "MIKROFON",
    "MODEM", "MONITOR", "NYOMTATÓ", "OPTIKAI MEGHAJTÓ", "PENDRIVE", "PLOTTER", "PROJECTOR",
    "WEBKAMERA"]
# Letters that none of the "Hardware" puzzles holds, and digits no puzzle holds: eight misses.
LOSING_GUESSES = ["q", "u", "x", "0", "1", "2", "3", "4"]

steps = []
# Orca's and the game's process ids, set at the start.
ORCA_PID = [0]
GAME_PID = [0]


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True, timeout=20)


def key(*names):
    xdotool("key", "--delay", "80", *names)


def orca_busy_time(pid):
    """The processor time Orca has used so far, in clock ticks."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def orca_waits_for_events(pid):
    """Whether Orca's main thread waits for events (in poll) and none of its threads runs or
    waits for a processor (state R), as the threads of a starved Orca do."""
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/stat") as stat:
                state = stat.read().rsplit(")", 1)[1].split()[0]
        except FileNotFoundError:
            continue
        if state == "R":
            return False
    with open(f"/proc/{pid}/wchan") as wchan:
        return "poll" in wchan.read()


def wait_until_game_is_idle():
    """Waits until the game's main thread has waited for events (in poll) at three looks in a
    row, 50 ms apart: it has handled the keys before and sent what they changed."""
    deadline = time.monotonic() + 60
    seen = 0
    while seen < 3:
        if time.monotonic() > deadline:
            sys.exit("FAIL the game did not become idle within 60 s")
        with open(f"/proc/{GAME_PID[0]}/wchan") as wchan:
            seen = seen + 1 if "poll" in wchan.read() else 0
        time.sleep(0.05)


def wait_until_orca_is_idle():
    """Waits until Orca has waited for events for half a second, using no processor time: it has
    said all it had to say about the keys before, and the next key's words are its own. A starved
    Orca, which uses no processor time either, is not taken for idle."""
    deadline = time.monotonic() + 60
    last = orca_busy_time(ORCA_PID[0])
    quiet_since = time.monotonic()
    while time.monotonic() - quiet_since < 0.5:
        if time.monotonic() > deadline:
            sys.exit("FAIL Orca did not become idle within 60 s")
        time.sleep(0.1)
        now = orca_busy_time(ORCA_PID[0])
        if now != last or not orca_waits_for_events(ORCA_PID[0]):
            last = now
            quiet_since = time.monotonic()


def expect(label, moment, words, within=WITHIN, whole=()):
    """Orca must say the words, in this order, within the time after the moment; the texts in
    whole must never be said cut short there."""
    steps.append({"label": label, "time": moment, "words": words, "within": within,
                  "whole": whole})


def press(label, name, words, whole=()):
    """Presses the key, once Orca is idle, and expects the words of it; returns once the game has
    handled it."""
    wait_until_orca_is_idle()
    moment = time.time()
    key(name)
    expect(label, moment, words, whole=whole)
    wait_until_game_is_idle()


def cut_short(text, said):
    """Whether the speech says the text without its last letter anywhere: "Hardwar" for
    "Hardware"."""
    head, last = text[:-1], text[-1]
    position = said.find(head)
    while position >= 0:
        if said[position + len(head):position + len(text)] != last:
            return True
        position = said.find(head, position + 1)
    return False


def tab_around(stops, label):
    """Tabs through the stops, each with the words it must say; the texts of each stop are the
    control's whole name and text, and none of them may be cut short."""
    for number, words in enumerate(stops, 1):
        whole = [word for word in words if word in WHOLE_TEXTS]
        press(f"{label} {number}", "Tab", words, whole=whole)


class Game:
    """The running game as AT-SPI shows it."""

    def __init__(self, pid):
        desktop = pyatspi.Registry.getDesktop(0)

        def find_app():
            for index in range(desktop.childCount):
                app = desktop.getChildAtIndex(index)
                if app is not None and app.get_process_id() == pid:
                    return app
            return None

        self.app = wait_for("the game among the accessible applications", find_app, 30)
        self.app.set_cache_mask(Atspi.Cache.NONE)
        self.boxes = {}
        for name in (LETTER_BOX, PUZZLE, CATEGORY, TOTAL, ACHIEVABLE, WRONG_GUESSES):
            self.boxes[name] = wait_for(
                f"a text box named {name!r}",
                lambda n=name: pyatspi.findDescendant(
                    self.app, lambda a: a is not None and a.name == n
                    and a.getRole() == pyatspi.ROLE_TEXT), 20)

    def text(self, name):
        return self.boxes[name].queryText().getText(0, -1)

    def cells(self):
        """The cells of the masked puzzle: the display puts two blanks between neighbours."""
        return self.text(PUZZLE)[0::3]

    def wrong_guesses(self):
        return [item[1:] for item in self.text(WRONG_GUESSES).split(";") if item[1:]]


def spoken(cells):
    return ", ".join(CELL_NAMES.get(cell, cell) for cell in cells)


def candidates(puzzles, cells, wrong):
    """The puzzles that the cells shown and the wrong letters allow."""
    revealed = {cell for cell in cells if cell not in CELL_NAMES}
    found = []
    for puzzle in puzzles:
        if len(puzzle) != len(cells) or any(letter in puzzle for letter in wrong):
            continue
        if all(cell == letter if cell != "_"
               else letter not in SEPARATORS and letter not in revealed
               for cell, letter in zip(cells, puzzle)):
            found.append(puzzle)
    return found


def message_box():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", MESSAGE_BOX_TITLE],
                           capture_output=True, text=True, timeout=20).stdout.split()
    return found[0] if found else None


def closing_window_active():
    active = subprocess.run(["xdotool", "getactivewindow", "getwindowname"],
                            capture_output=True, text=True, timeout=20).stdout.strip()
    return True if active == "Top Lista" else None


def close_message_box(game, label, words_after):
    """The round's message box is open: Enter closes it and the letter box speaks again."""
    wait_for("the message box", message_box, 10)
    press(label + ", closed with Enter", "Return", [])
    total = game.text(TOTAL)
    steps[-1]["words"] = [LETTER_BOX, "Új feladvány.", "Feladvány, ", *words_after,
                          f"Összesen {total} pont."]


def guess_letter(game, letter):
    """Types the letter into the letter box and presses Enter; tells whether the round ended."""
    key(letter)
    wait_until_orca_is_idle()
    moment = time.time()
    key("Return")
    # Orca idle once the game is idle has heard all the game did for the key.
    wait_until_game_is_idle()
    wait_until_orca_is_idle()
    shown = letter.upper()
    if message_box() is not None:
        return moment
    wrong = game.wrong_guesses()
    cells = game.cells()
    if wrong and wrong[-1] == shown and len(wrong) > len(guess_letter.wrong_before):
        expect(f"miss {shown}", moment,
               [f"Nincs benne: {shown}.", "Feladvány, ", f": {spoken(cells)}.",
                f"Még {game.text(ACHIEVABLE)} pont szerezhető, "
                f"{len(wrong)} hiba a {ERRORS_THAT_LOSE}-ból."])
        guess_letter.misses += 1
    else:
        expect(f"hit {shown}", moment, [f"Talált: {shown}.", "Feladvány, ", f": {spoken(cells)}."])
        guess_letter.hits += 1
    guess_letter.wrong_before = wrong
    return None


guess_letter.wrong_before = []
guess_letter.hits = 0
guess_letter.misses = 0


def next_letter(possible, cells, tried):
    """A letter to try: one that splits the possible puzzles best, never one that would
    uncover the last hidden letters of the only one left."""
    letters = [chr(c) for c in range(ord("A"), ord("Z") + 1) if chr(c) not in tried]
    if len(possible) == 1:
        hidden = {letter for cell, letter in zip(cells, possible[0]) if cell == "_"}
        typeable = sorted(hidden & set(letters))
        return typeable[0] if len(hidden) > 1 and typeable else None
    return max(letters, key=lambda letter: min(
        sum(letter in puzzle for puzzle in possible),
        sum(letter not in puzzle for puzzle in possible)))


def type_text(text):
    for letter in text:
        name = KEYSYMS.get(letter, letter.lower())
        key(name)


def parse_speech(log_path):
    """What Orca spoke, in order: (seconds of the day, text)."""
    with open(log_path, encoding="utf-8", errors="replace") as log:
        content = log.read()
    spoken_lines = []
    # The text ends at its closing quote before the voice's settings, which Orca writes as
    # {...} or, for a list of utterances, as [{...}].
    pattern = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*?)'(?= ?\[?\{| ?$| ACSS)",
                         re.M | re.S)
    for match in pattern.finditer(content):
        hours, minutes, seconds, text = match.groups()
        text = re.sub(r"\n\s*", " ", text).strip()
        spoken_lines.append((int(hours) * 3600 + int(minutes) * 60 + float(seconds), text))
    return spoken_lines


def seconds_of_day(moment):
    at = datetime.datetime.fromtimestamp(moment)
    return at.hour * 3600 + at.minute * 60 + at.second + at.microsecond / 1e6


def check_speech(spoken_lines):
    for step in steps:
        start = seconds_of_day(step["time"])
        said = [text for at, text in spoken_lines
                if 0 <= (at - start) % 86400 <= step["within"]]
        joined = "\n".join(said)
        position = 0
        missing = None
        for words in step["words"]:
            found = joined.find(words, position)
            if found < 0:
                missing = words
                break
            position = found + len(words)
        check(missing is None,
              f"{step['label']}: said within {step['within']:.0f} s {said!r}"
              + ("" if missing is None else f", missing {missing!r}"))
        for text in step["whole"]:
            check(not cut_short(text, joined), f"{step['label']}: {text!r} said whole")


def stop_orca(pid):
    """Orca writes out its debug output when it ends."""
    os.kill(pid, signal.SIGTERM)
    deadline = time.monotonic() + 20
    while os.path.exists(f"/proc/{pid}") and time.monotonic() < deadline:
        with open(f"/proc/{pid}/stat") as stat:
            if stat.read().split(") ")[-1].startswith("Z"):
                break
        time.sleep(0.2)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pid", type=int, required=True, help="process id of the game")
    parser.add_argument("--started", type=float, required=True,
                        help="the time the game was started, in seconds since the epoch")
    parser.add_argument("--orca-pid", type=int, required=True)
    parser.add_argument("--orca-log", required=True, help="Orca's debug output")
    parser.add_argument("--top-list", required=True, help="the game's top-list file")
    args = parser.parse_args()
    puzzles = HARDWARE_PUZZLES

    ORCA_PID[0] = args.orca_pid
    GAME_PID[0] = args.pid
    game = Game(args.pid)
    category = game.text(CATEGORY)
    expect("the start", args.started,
           ["Vurmalo V1.1", LETTER_BOX, "Feladvány, ", "Még 10 pont szerezhető, 0 hiba a 8-ból.",
            "Rossz tipp még nincs.", f"Műfaj: {category}.", "Összesen még nincs pont."],
           START_WITHIN)

    # Every stop of the Tab order says what it is and its whole text, the picture how far it is
    # drawn. "Minden" draws from six categories: the category box shows one of their names.
    check(category in CATEGORY_NAMES[:2] + CATEGORY_NAMES[4:],
          f"the first puzzle's category {category!r} is one that Minden draws from")
    tab_around([["Kipróbálom (ENTER)"], ["Megfejtem !!!"], ["Top Lista"],
                ["Műfaj választó:", "Minden"], ["A feladvány műfaja", category], ["Mehet!"],
                ["Kilépés"], ["Információ"], ["Akasztófa", "Még üres, nincs hiba."],
                ["A teljes megfejtés"], [LETTER_BOX, "Feladvány, ", f"Műfaj: {category}."]],
               "Tab stop")

    # A new category, typed into the list and applied with "Mehet!": the new puzzle is told.
    for _ in range(4):
        key("Tab")
    key("ctrl+a")
    xdotool("type", "--delay", "60", "Hardware")
    key("Tab", "Tab")
    press("a new puzzle of Hardware", "space",
          ["Új feladvány.", "Feladvány, ", "Még 10 pont szerezhető", "Műfaj: Hardware."])
    # Back through the category row: the box and the list say the new category whole, and the
    # arrow keys in the list move from the name it shows, to the next name and back.
    press("Shift+Tab to the category box", "shift+Tab", ["A feladvány műfaja", "Hardware"],
          whole=["A feladvány műfaja", "Hardware"])
    press("Shift+Tab to the category list", "shift+Tab", ["Műfaj választó:", "Hardware"],
          whole=["Műfaj választó:", "Hardware"])
    press("Down in the category list", "Down", ["Minden"], whole=["Minden"])
    press("Up in the category list", "Up", ["Hardware"], whole=["Hardware"])
    # On to the letter box: the category box, "Mehet!", "Kilépés", "Információ", the picture,
    # the solution box and the letter box.
    for _ in range(7):
        key("Tab")

    # Letters until the puzzle is known: a miss first, hits and misses after it, each told.
    tried = set()
    guess_letter.wrong_before = game.wrong_guesses()
    letter = "Q"
    while True:
        tried.add(letter)
        moment = guess_letter(game, letter.lower())
        if moment is not None:
            # The letters found the whole puzzle, or lost it: the next round goes on.
            expect(f"a round ended by {letter}", moment, ["Vurmalo"])
            close_message_box(game, f"the round ended by {letter}", ["Műfaj: Hardware."])
            tried = set()
            guess_letter.wrong_before = []
        cells = game.cells()
        possible = candidates(puzzles, cells, game.wrong_guesses())
        check(len(possible) >= 1, f"the puzzle shown, {cells!r}, is one of Hardware")
        if not possible:
            return 1
        letter = next_letter(possible, cells, tried)
        if letter is None and guess_letter.hits and guess_letter.misses:
            break
        if letter is None:
            letter = "Q"

    # A guess that changes nothing is answered in words after every Enter, also where the answer
    # is word for word the one before: a letter found before, twice.
    found = next(cell for cell in game.cells() if cell not in CELL_NAMES)
    for turn in ("once", "twice"):
        type_text(found)
        press(f"{found} guessed again, {turn}", "Return",
              [f"Már látszik: {found}.", "Feladvány, ", f": {spoken(game.cells())}."])

    # A letter tried with its button, "Kipróbálom (ENTER)": the focus comes back to the letter
    # box, and the guess is told. No "Hardware" puzzle holds X.
    key("x", "Tab")
    press("a letter tried with its button", "space", [])
    wait_until_orca_is_idle()
    steps[-1]["words"] = ["Nincs benne: X.", "Feladvány, ", f": {spoken(game.cells())}.",
                          f"Még {game.text(ACHIEVABLE)} pont szerezhető, "
                          f"{len(game.wrong_guesses())} hiba a {ERRORS_THAT_LOSE}-ból."]

    # The whole solution, typed into its box and sent with the "Megfejtem !!!" button.
    solution = possible[0]
    print(f"the puzzle is {solution!r}", flush=True)
    press("Shift+Tab to the solution box", "shift+Tab", ["A teljes megfejtés"])
    type_text(solution)
    key("Tab", "Tab")
    press("Tab to the solution button", "Tab", ["Megfejtem !!!"])
    press("the whole solution", "space",
          ["S I K E R Ü L T", "G R A T U L Á L O K"])
    close_message_box(game, "the won round", ["Műfaj: Hardware."])

    # A lost round: eight misses, the last one reported in a message box.
    guess_letter.wrong_before = []
    for letter in LOSING_GUESSES[:-1]:
        check(guess_letter(game, letter) is None, f"{letter!r} does not end the round")
    key(LOSING_GUESSES[-1])
    press("the eighth miss", "Return", ["Sajnos ez most nem sikerült.", "A Helyes megfejtés:"])
    close_message_box(game, "the lost round", ["Műfaj: Hardware."])

    # Where am I, on the letter box: the whole state of the round.
    total = game.text(TOTAL)
    press("where am I", "KP_Enter",
          [LETTER_BOX, "Feladvány, ", "Még 10 pont szerezhető, 0 hiba a 8-ból.",
           "Rossz tipp még nincs.", "Műfaj: Hardware.", f"Összesen {total} pont."])

    # The information window and the viewer read out their texts as they open; "Bezár" closes
    # each, and the letter box has the focus again.
    press("the information window", "alt+i",
          ["Információ", "Egy feladványkor elérhető maximális pontszám 10 pont.",
           "A programot készítette:", "Bezár"])
    press("the information window closed", "space", [LETTER_BOX])
    press("the viewer", "alt+t",
          ["Top Lista", "1. Anna, 100 pont. 2. Bela, -20 pont. 3. Cili, -30 pont.", "Bezár"])
    press("the viewer closed", "space", [LETTER_BOX])

    # The closing window: the name box of the place taken tells the place and the total.
    press("the closing window", "alt+k", ["2. hely", f"{total} pont"])
    wait_for("the closing window to be the active one", closing_window_active, 20)
    wait_until_orca_is_idle()
    xdotool("type", "--delay", "60", "Vak")
    key("Return")
    wait_for("the game to end", lambda: None if os.path.exists(f"/proc/{args.pid}/stat")
             and not open(f"/proc/{args.pid}/stat").read().split(") ")[-1].startswith("Z")
             else True, 15)
    with open(args.top_list, "rb") as saved:
        content = saved.read()
    check(content.startswith(b'"Anna","100","Vak","' + total.encode() + b'"'),
          f"the name and the total are saved on place 2: {content!r}")

    stop_orca(args.orca_pid)
    spoken_lines = parse_speech(args.orca_log)
    check(len(spoken_lines) > 0, f"Orca spoke {len(spoken_lines)} times")
    check(not any("aláhúzás" in text for _, text in spoken_lines),
          "Orca never said 'aláhúzás'")
    check_speech(spoken_lines)
    if failures:
        print(f"{len(failures)} check(s) failed", flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
