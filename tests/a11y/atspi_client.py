"""What the accessibility tests' AT-SPI clients share: the controls' names, checks and waits.

Run with Debian's /usr/bin/python3, which has the AT-SPI bindings.
"""

import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402

# The names a screen reader finds the main window's text boxes by: their labels' captions.
LETTER_BOX = "Egy betü kipróbálása"
PUZZLE = "A megfejtendő feladvány"
CATEGORY = "A feladvány műfaja"
TOTAL = "Összesen elért pontszám:"
ACHIEVABLE = "Aktuálisan elérhető pontszám:"
WRONG_GUESSES = "Ezeket  a betüket már próbáltad"

# What failed, in the order it was checked; a client ends with status 1 when this is not empty.
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def pump_events():
    """Lets the AT-SPI event listeners run: their calls arrive through GLib's main loop."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, produce, seconds):
    """Calls produce until it gives something other than None; fails after the given time."""
    deadline = time.monotonic() + seconds
    while True:
        pump_events()
        try:
            value = produce()
        except GLib.Error:
            value = None
        if value is not None:
            return value
        if time.monotonic() > deadline:
            sys.exit(f"FAIL gave up waiting for {what}")
        time.sleep(0.1)
