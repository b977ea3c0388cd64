"""The request-and-reply channel both protocol drivers speak over: Chromium's
DevTools protocol on a pipe (chromium.py) and WebDriver BiDi on a WebSocket
(firefox.py). Commands carry an id and wait for the reply of that id; a
thread reads every message as it comes and keeps the events with the time
they came.
"""

import json
import threading
import time

from browser import Failure


class Channel:
    """A subclass gives the transport: _receive() (the next messages as JSON
    texts, an empty list at the end), _transmit(text), and how a reply is
    told from an event, and its error from its result."""

    def __init__(self):
        self._next_id = 0
        self._replies = {}
        self.events = []
        # Why the channel closed, once it has: nothing more will be answered.
        self.closed = None
        self._cond = threading.Condition()
        self._reader = threading.Thread(target=self._read, daemon=True)

    def start(self):
        self._reader.start()

    def _read(self):
        why = "the browser closed the channel"
        try:
            while True:
                texts = self._receive()
                if not texts:
                    break
                with self._cond:
                    for text in texts:
                        message = json.loads(text)
                        if self.is_event(message):
                            self.events.append((time.monotonic(), message))
                        else:
                            self._replies[message.get("id")] = message
                    self._cond.notify_all()
        except Exception as error:  # noqa: BLE001 (whatever ends the reading ends the channel)
            # Marked closed at once: a command waiting for its reply would
            # otherwise wait out its whole time for a reader that is gone.
            why = f"the channel broke: {type(error).__name__}: {error}"
        with self._cond:
            self.closed = why
            self._cond.notify_all()

    def send(self, method, params=None, timeout=60, **fields):
        """The result of a command; FIELDS go into the message beside its
        id, method and parameters."""
        with self._cond:
            if self.closed:
                raise Failure(f"{method}: {self.closed}")
            self._next_id += 1
            ident = self._next_id
        self._transmit(json.dumps({"id": ident, "method": method, "params": params or {}, **fields}))
        end = time.monotonic() + timeout
        with self._cond:
            while ident not in self._replies:
                if self.closed:
                    raise Failure(f"{method}: {self.closed}")
                left = end - time.monotonic()
                if left <= 0:
                    raise Failure(f"no answer to {method} within {timeout} s")
                self._cond.wait(left)
            reply = self._replies.pop(ident)
        error = self.error_of(reply)
        if error:
            raise Failure(f"{method}: {error}")
        return reply["result"]

    def join(self, timeout=5):
        self._reader.join(timeout)

    # --- what a protocol says ----------------------------------------------

    def _receive(self):
        raise NotImplementedError

    def _transmit(self, text):
        raise NotImplementedError

    @staticmethod
    def is_event(message):
        raise NotImplementedError

    @staticmethod
    def error_of(reply):
        raise NotImplementedError
