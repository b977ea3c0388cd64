"""The session's D-Bus: a session bus with AT-SPI's bus launcher on it, as
a desktop has for screen readers."""

import os

from screen import deadline_loop


class Buses:
    """Starts the buses a screen reader talks over."""

    def start_buses(self):
        """A session bus at the address the program is given, with AT-SPI's
        bus launcher on it."""
        bus = self.spawn(["dbus-daemon", "--session", "--nofork", f"--address={self.env['DBUS_SESSION_BUS_ADDRESS']}"],
                         "bus.log")
        socket = os.path.join(self.runtime, "bus")
        for _ in deadline_loop(5):
            if os.path.exists(socket):
                break
            if not bus.running():
                break
        if not os.path.exists(socket):
            self.fail(f"no session bus: {self.read('bus.log')}")
        self.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], "launcher.log")
