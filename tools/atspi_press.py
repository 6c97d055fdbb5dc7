#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Presses a control through the accessibility bus, as a screen reader does (gdbus only, no
extra packages). Runs inside the session whose bus starts the accessibility bus.

  atspi_press.py NAME [TIMEOUT]   finds the first accessible named NAME in any application
                                  on the accessibility bus and triggers its press action
                                  (else its first action); exits 1 when none is found in
                                  TIMEOUT seconds (default 20)
"""
import re
import subprocess
import sys
import time


def gdbus(address, destination, path, method, *args, timeout=5):
    command = ["gdbus", "call", "--address", address, "--dest", destination,
               "--object-path", path, "--method", method, "--timeout", str(timeout), *args]
    done = subprocess.run(command, capture_output=True, text=True, timeout=timeout + 2)
    if done.returncode != 0:
        raise RuntimeError(done.stderr.strip())
    return done.stdout


def accessibility_address():
    done = subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus",
                           "--object-path", "/org/a11y/bus", "--method",
                           "org.a11y.Bus.GetAddress"], capture_output=True, text=True,
                          timeout=10)
    found = re.search(r"'([^']+)'", done.stdout)
    if not found:
        raise RuntimeError("no accessibility bus: " + done.stderr.strip())
    return found.group(1)


def children(address, name, path):
    reply = gdbus(address, name, path, "org.a11y.atspi.Accessible.GetChildren")
    return re.findall(r"\('([^']+)', (?:objectpath )?'([^']+)'\)", reply)


def property_of(address, name, path, interface, prop):
    reply = gdbus(address, name, path, "org.freedesktop.DBus.Properties.Get", interface, prop)
    found = re.search(r"<'(.*)'>|<(\d+)>", reply)
    if not found:
        return ""
    return found.group(1) if found.group(1) is not None else found.group(2)


def press(address, name, path):
    count = int(property_of(address, name, path, "org.a11y.atspi.Action", "NActions") or 0)
    chosen = 0
    for index in range(count):
        reply = gdbus(address, name, path, "org.a11y.atspi.Action.GetName", str(index))
        if re.search(r"'(press|Press|click)'", reply):
            chosen = index
            break
    gdbus(address, name, path, "org.a11y.atspi.Action.DoAction", str(chosen))


def main():
    wanted = sys.argv[1]
    deadline = time.monotonic() + (float(sys.argv[2]) if len(sys.argv) > 2 else 20)
    address = accessibility_address()
    while time.monotonic() < deadline:
        try:
            queue = children(address, "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
            seen = 0
            while queue and time.monotonic() < deadline and seen < 2000:
                name, path = queue.pop(0)
                seen += 1
                if property_of(address, name, path, "org.a11y.atspi.Accessible", "Name") == wanted:
                    press(address, name, path)
                    return 0
                queue.extend(children(address, name, path))
        except (RuntimeError, subprocess.TimeoutExpired):
            pass  # the application is still starting, or going
        time.sleep(0.2)
    return 1


if __name__ == "__main__":
    sys.exit(main())
