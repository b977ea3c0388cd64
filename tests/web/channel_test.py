"""The page drivers' request-and-reply channel (channel.py) over a transport
of the test's own: replies find their command, events are kept, and a
message the reader cannot read closes the channel at once."""

import json
import os
import queue
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Failure  # noqa: E402
from channel import Channel  # noqa: E402
from chromium import DevToolsPipe  # noqa: E402


class Loopback(Channel):
    """Answers each command with what ANSWER makes of it; texts put in
    INBOX come to the reader as if the browser had sent them. Its messages
    have the DevTools protocol's shape, so it reads them as Chromium's
    channel does."""

    is_event = staticmethod(DevToolsPipe.is_event)
    error_of = staticmethod(DevToolsPipe.error_of)

    def __init__(self, answer):
        super().__init__()
        self.answer = answer
        self.inbox = queue.Queue()

    def _receive(self):
        text = self.inbox.get()
        return [] if text is None else [text]

    def _transmit(self, text):
        for reply in self.answer(json.loads(text)):
            self.inbox.put(reply)


class ChannelTest(unittest.TestCase):
    def channel(self, answer):
        channel = Loopback(answer)
        channel.start()
        self.addCleanup(channel.join, 1)
        self.addCleanup(channel.inbox.put, None)
        return channel

    def test_replies_find_their_command_and_events_are_kept(self):
        def answer(command):
            yield json.dumps({"method": "seen", "params": {"of": command["method"]}})
            if command["method"] == "fails":
                yield json.dumps({"id": command["id"], "error": {"message": "no"}})
            else:
                yield json.dumps({"id": command["id"], "result": command["params"]})

        channel = self.channel(answer)
        self.assertEqual(channel.send("one", {"n": 1}), {"n": 1})
        self.assertEqual(channel.send("two", {"n": 2}, sessionId="s"), {"n": 2})
        with self.assertRaisesRegex(Failure, "fails: .*no"):
            channel.send("fails")
        self.assertEqual([e["params"]["of"] for _, e in channel.events], ["one", "two", "fails"])

    def test_a_malformed_message_closes_the_channel_at_once_and_says_why(self):
        channel = self.channel(lambda command: ["{not json"])
        began = time.monotonic()
        with self.assertRaisesRegex(Failure, "broke: JSONDecodeError"):
            channel.send("anything", timeout=30)
        self.assertLess(time.monotonic() - began, 5, "waited out the reply's time")
        self.assertIsNotNone(channel.closed)
        with self.assertRaisesRegex(Failure, "broke"):
            channel.send("later", timeout=30)

    def test_an_unanswered_command_fails_after_its_time(self):
        channel = self.channel(lambda command: [])
        with self.assertRaisesRegex(Failure, "no answer to quiet within 0.2 s"):
            channel.send("quiet", timeout=0.2)


if __name__ == "__main__":
    unittest.main(verbosity=2)
