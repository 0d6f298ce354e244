"""Waiting for what a test caused, as every suite here waits: poll until the
event is seen, against a deadline set for a slow machine whose two cores
other builds keep busy (a Wine program took over 30 s to show its window
there). A wait returns as soon as its event comes, so a long deadline costs
time only when something is already wrong. TAVRELO_TEST_TIMEOUT_SCALE
stretches every deadline at once, for a slower machine still.
"""

import os
import time

TIMEOUT_SCALE = float(os.environ.get("TAVRELO_TEST_TIMEOUT_SCALE") or 1)
WAIT = 30.0  # an event the suite caused: a key's effect, a window, a focus change


class Failure(Exception):
    """A test saw something other than what it expected."""


class EngineCrash(Failure):
    """What runs the program died under it (a browser's own process): no wait
    can see anything any more, and no wait polls on."""


def deadline_of(seconds):
    return seconds * TIMEOUT_SCALE


def wait_for(what, probe, timeout=WAIT, interval=0.05, fatal=()):
    """Polls probe() until it returns a true value and returns that value.
    An exception from probe() is taken for a moment of change (a window or a
    page in the middle of loading) and polled again, unless it is one of
    `fatal` or an EngineCrash."""
    fatal = (EngineCrash, *(fatal if isinstance(fatal, tuple) else (fatal,)))
    deadline = time.monotonic() + deadline_of(timeout)
    last_error = None
    while True:
        try:
            value = probe()
            if value:
                return value
        except fatal:
            raise
        except Exception as error:
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise Failure(f"timed out waiting for {what}{detail}")
        time.sleep(interval)
