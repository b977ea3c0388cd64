#!/usr/bin/python3
"""Makes the Wine prefix the Windows tests copy, once for all of them.

Usage: wine_template.py DIR"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import driver  # noqa: E402

driver.wine_template(sys.argv[1])
