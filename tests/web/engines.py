"""The engines the page is tried in, and the --engine argument that picks
one: each name is its driver's module here, whose Session drives it and says
what it lacks (Session.MISSING) and how its page's process is known
(Session.PAGE_PROCESS)."""

import argparse
import importlib

ENGINES = {"chromium": "chromium", "firefox": "firefox", "webkit": "webkit"}


def session_class(engine, tests=False):
    """The engine's Session, as a visitor has the engine; with TESTS, the
    page tests' one, where a driver has one (webkit: its TestSession)."""
    module = importlib.import_module(ENGINES[engine])
    return getattr(module, "TestSession", module.Session) if tests else module.Session


def add_engine_argument(parser: argparse.ArgumentParser):
    parser.add_argument("--engine", choices=sorted(ENGINES), default="chromium",
                        help="the browser engine to drive (default: chromium)")
