#!/usr/bin/python3
"""The program's outside surface: about ten seconds of real use under strace,
on an X server of its own, with an empty home folder and runtime folder so
that no cache already present can hide a write. The program may read what it
likes (libraries, fonts, the X resources); it must create and write no file,
start no other program, and open no socket but the display's and, as Qt's
accessibility bridge does on every desktop, the session bus's."""

import glob
import os
import re
import threading
import time
import unittest

import driver

TRACED = "%file,%network,%process,write,writev,pwrite64,pwritev,pwritev2,ftruncate,memfd_create"
CHANGES = ("mkdir|mkdirat|mknod|mknodat|link|linkat|symlink|symlinkat|rename|renameat|renameat2|unlink|unlinkat|"
           "rmdir|truncate|ftruncate|chmod|fchmodat|chown|fchownat|lchown|utimensat|futimesat|utimes|utime|"
           "setxattr|lsetxattr|removexattr")


class Surface(unittest.TestCase):
    def offences(self, lines, program, display_socket, session_bus, home, runtime):
        """What the trace shows outside the surface: (what, lines) pairs."""

        def calls(pattern, unless=None):
            return [l for l in lines if re.search(pattern, l) and not (unless and re.search(unless, l))]

        found = [
            ("opened for writing",
             [l for l in calls(r"(open|openat|openat2|creat)\(", r'\("/dev/null"|, "/dev/null"')
              if re.search(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND|creat\(", l)]),
            # Only what succeeded changed the file system; Qt's "make sure the
            # runtime folder exists" is a mkdir that fails with EEXIST.
            ("changed the file system", calls(rf"^[0-9]+ ({CHANGES})\(.*\) += 0$", "memfd:")),
            ("started another program", [l for l in calls(r"^[0-9]+ execve") if f'execve("{program}"' not in l]),
            ("opened a socket other than a local one", calls(r"^[0-9]+ socket\(", r"socket\((AF_UNIX|AF_LOCAL),")),
            ("connected elsewhere than to the display and the session bus",
             [l for l in calls(r"^[0-9]+ connect\(") if not any(
                 allowed in l for allowed in (f'sun_path=@"{display_socket}"', f'sun_path="{display_socket}"',
                                              f'sun_path="{session_bus}"'))]),
            # A connected socket sends without an address; one with an address
            # is a datagram to somewhere else (the system log, say).
            ("sent a datagram", calls(r"^[0-9]+ (sendto|sendmsg|sendmmsg)\(.*sun_path=")),
            ("listened for connections", calls(r"^[0-9]+ (bind|listen|accept|accept4)\(")),
            # With -yy strace names each descriptor; a path is a file (sockets,
            # pipes and event descriptors read "UNIX-STREAM:[...]", "pipe:[...]").
            ("wrote to a file", calls(r"^[0-9]+ (write|writev|pwrite64|pwritev|pwritev2)\([0-9]+</",
                                      r"\([0-9]+</(dev/null|dev/pts/[0-9]+|dev/tty[0-9]*|memfd:[^>]*)>")),
            ("left something in the empty home or runtime folder",
             [os.path.join(d, f) for top in (home, runtime) for d, dirs, files in os.walk(top) for f in dirs + files]),
        ]
        return [(what, hits) for what, hits in found if hits]

    def test_ten_seconds_of_use(self):
        program = driver.PROGRAM
        with driver.Session("surface") as s:
            if not os.access(program, os.X_OK):
                s.fail(f"no program at {program}")
            s.start_xvfb()
            display_socket = f"/tmp/.X11-unix/X{s.display_name[1:]}"

            s.step("start under strace")
            home = s.path("home")
            os.mkdir(home)
            # Where the program is told the session bus is; nothing listens there.
            session_bus = os.path.join(s.runtime, "bus")
            # The program's output goes through a pipe, so that a write to a
            # regular file in the trace is always one the program opened itself.
            read_end, write_end = os.pipe()
            with open(s.path("app.log"), "wb") as log:
                def copy():
                    for chunk in iter(lambda: os.read(read_end, 4096), b""):
                        log.write(chunk)

                copier = threading.Thread(target=copy)
                copier.start()
                # LeakSanitizer cannot work under ptrace; a sanitizer build's
                # other tests look for leaks.
                asan = os.environ.get("ASAN_OPTIONS")
                env = dict(s.env, HOME=home, ASAN_OPTIONS=(asan + ":" if asan else "") + "detect_leaks=0")
                s.start(["strace", "-f", "-ff", "-yy", "-s", "96", "-o", s.path("trace"), "-e", f"trace={TRACED}",
                         program], seconds=30, log=os.fdopen(write_end, "wb", closefd=False), env=env)
                os.close(write_end)
                started = time.monotonic()

                s.step("ten seconds of use")
                s.focus(s.win)
                # The hours field has the focus at start, its text selected.
                s.type("12", delay=0.1)
                s.keys("Tab", delay=0.1)
                s.type("34", delay=0.1)
                time.sleep(1)
                s.keys("alt+i")
                box = s.wait_window("^Informationen$")
                time.sleep(2)  # the clock ticks on behind the box
                s.focus(box)
                s.keys("Return")
                s.wait_no_window("^Informationen$")
                s.focus(s.win)
                s.keys("alt+a")
                time.sleep(max(0, 10 - (time.monotonic() - started)))

                s.step("Alt+S ends the program with exit code 0")
                s.quit_alt_s(10)
                copier.join(10)
                os.close(read_end)

            s.step("what the trace shows")
            traces = sorted(glob.glob(s.path("trace.*")))
            if not traces:
                s.fail("strace wrote no trace")
            # One line per system call, each prefixed with the thread it ran in.
            lines = []
            for trace in traces:
                with open(trace, errors="replace") as f:
                    lines += [f"{trace.rsplit('.', 1)[1]} {line.rstrip()}" for line in f]
            with open(s.path("all.log"), "w") as f:
                f.write("\n".join(lines) + "\n")
            if not any(f'execve("{program}"' in l for l in lines):
                s.fail("the trace does not show the program starting")
            offences = self.offences(lines, program, display_socket, session_bus, home, s.runtime)
            if offences:
                for what, hits in offences:
                    print(f"{what}:\n" + "".join(f"    {h}\n" for h in hits))
                s.fail(f"{len(offences)} kind(s) of access outside the program's surface "
                       f"(trace in {s.path('all.log')})")

            # What was allowed, for the record.
            opens = sum(1 for l in lines if re.search(r"^[0-9]+ (open|openat)\(", l))
            writes = sum(1 for l in lines if re.search(r"^[0-9]+ (write|writev)\(", l))
            print(f"   {opens} opens, all read-only; {writes} writes, none to a file")
            for l in lines:
                if re.search(r"^[0-9]+ (connect|memfd_create|mkdir)\(", l):
                    print("   " + l.split(" ", 1)[1])


if __name__ == "__main__":
    driver.main()
