"""What the two WebDriver drivers (firefox.py over BiDi, webkit.py over
classic WebDriver) say alike: the input actions for keys and the mouse, and
the way a script's value comes back.
"""

import socket

from browser import Failure

# WebDriver's code points for the keys the tests press.
KEYS = {
    "Tab": "\ue004",
    "Enter": "\ue007",
    "Space": " ",
    "Escape": "\ue00c",
    "Backspace": "\ue003",
    "End": "\ue010",
    "Alt": "\ue00a",
    "Shift": "\ue008",
    "Control": "\ue009",
}


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def key_actions(name, modifiers):
    """WebDriver's key actions for a key pressed with modifiers held."""
    value = KEYS.get(name, name)
    if len(value) != 1:
        raise Failure(f"no key {name}")
    held = [KEYS[m] for m in modifiers]
    return ([{"type": "keyDown", "value": m} for m in held]
            + [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]
            + [{"type": "keyUp", "value": m} for m in reversed(held)])


def pointer_actions(points):
    """A press at the first point, moves through the rest, a release at the
    last; CSS pixels, rounded as WebDriver wants them."""
    # The moves of a drag take a moment each, as a hand's do: WebKitGTK let a
    # drag of instant moves go unseen now and then.
    moves = [{"type": "pointerMove", "x": round(x), "y": round(y), "origin": "viewport",
              "duration": 20 if i else 0}
             for i, (x, y) in enumerate(points)]
    return ([moves[0], {"type": "pointerDown", "button": 0}] + moves[1:]
            + [{"type": "pointerUp", "button": 0}])


def json_expression(expression):
    """The expression's value as JSON text, awaited if it is a promise, so
    that every engine hands back plain data."""
    return f"(async () => JSON.stringify(await ({expression})))()"


class WebDriverInput:
    """click, drag and key as WebDriver's input actions, for a session that
    sends one input source's actions with _actions(source)."""

    def _pointer(self, points):
        self._actions({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                       "actions": pointer_actions(points)})

    def click(self, x, y):
        self._pointer([(x, y)])

    def drag(self, start, end, steps=8):
        self._pointer([start] + [[a + (b - a) * i / steps for a, b in zip(start, end)]
                                 for i in range(1, steps + 1)])

    def key(self, name, modifiers=()):
        self._actions({"type": "key", "id": "keyboard", "actions": key_actions(name, modifiers)})
