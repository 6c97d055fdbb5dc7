#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that the shell's composition root is the one place that builds what the run
shares (docs/coding.md, section 4).

Usage: tools/check_composition.py SOURCE_DIR

Reads the sources of src/, tests/, bench/ and fuzz/ (tools/ holds programs of their own,
each its own root) and fails on:
  - `SystemClock` outside platform/clock.{h,cpp} and the composition root: everything
    else is given its clock, and tests a fake one;
  - `QSettings` or the settings file's name outside platform/user_defaults.{h,cpp} (and
    the settings table's test, which writes a file as earlier versions did): the one
    `UserDefaults` the root opens is the only way to the user's settings;
  - `QDesktopServices` outside platform/linux and the composition root: views are given
    the root's browser opener, and tests a fake one;
  - an include of a Linux implementation (platform/linux, eds, ical, keyring, power,
    gbus, desktop_services, desktop_module) in src/ outside those folders, other than by
    the composition root and `main`;
  - `Calendar::current()` (the system's zone) outside model/time/calendar, the system zone
    source (platform/linux/system_zone.cpp) and the composition root, or a `Calendar`
    parameter or member of a header of src/ with a default: the zone is passed down
    from the root's one source, and tests pass theirs;
  - a parameter or member of a header of src/ that reaches a service through its
    default: a reference or pointer to a facility (a class a header at the top of
    src/platform/ declares) given a default other than null, or a default that calls a
    `system()`, `shared()` or `instance()` accessor: the root hands the service in;
  - `StateFile::defaultLocation` outside app/document/state_file and the composition root: the
    root decides where the state document is, once;
  - a tooltip set in src/ other than through the UI kit's `Ui::setToolTip`
    (ui/widgets/labels.{h,cpp}): Qt reads a tooltip that looks like markup as rich text,
    and the kit's keeps outside text as written (the tray's own fixed name aside);
  - a Qt header spelled with its module (`<QtWidgets/QWidget>`) or a whole module
    (`<QtWidgets>`): Qt is included by class name (docs/coding.md, section 2).
The shell's folder is the one that holds composition_root.cpp, wherever it lies.
Exit status 0 when every rule holds, 1 with one line per fault, 2 when it cannot check.
"""

import os
import re
import sys

SCANNED = ["src", "tests", "bench", "fuzz"]
SUFFIXES = (".h", ".cpp")
ROOT_FILE = "composition_root.cpp"

IMPLEMENTATIONS = re.compile(
    r'#include\s+"platform/'
    r'(linux|eds|ical|keyring|power|gbus|desktop_services|desktop_module)/[^"]+"')
QT_MODULES = ("Core", "Gui", "Widgets", "Network", "DBus", "Multimedia", "Svg", "SvgWidgets",
              "OpenGL", "OpenGLWidgets", "Test", "Concurrent")
QT_SPELLING = re.compile(
    r"#\s*include\s*<Qt(?:[A-Za-z0-9]+/|(?:%s)>)" % "|".join(QT_MODULES))
# A tooltip set on a widget itself (not the kit's `Ui::setToolTip`), or shown by hand.
DIRECT_TOOLTIP = re.compile(r"(?<![\w:])setToolTip\s*\(|\bQWidget::setToolTip\b|\bQToolTip\b")
TOOLTIP_KIT = ("src/ui/widgets/labels.h", "src/ui/widgets/labels.cpp")
# A parameter or member of type Calendar (or a reference to one) given a default.
DEFAULT_CALENDAR = re.compile(r"\bCalendar\b\s*&?\s*(?!operator\b)\w+\s*(=(?!=)|\{)")
# A default that calls an accessor of a run-wide instance.
DEFAULT_ACCESSOR = re.compile(r"=\s*[\w:]*::(?:system|shared|instance)\s*\(\s*\)")
IMPLEMENTATION_FOLDERS = tuple(
    "src/platform/" + name + "/"
    for name in ("linux", "eds", "ical", "keyring", "power", "gbus", "desktop_services",
                 "desktop_module"))


def sources(top):
    for scanned in SCANNED:
        for folder, _, files in os.walk(os.path.join(top, scanned)):
            for name in sorted(files):
                if name.endswith(SUFFIXES):
                    path = os.path.join(folder, name)
                    yield os.path.relpath(path, top).replace(os.sep, "/")


def facilities(top, paths):
    """The classes the headers at the top of src/platform/ declare."""
    names = set()
    for path in paths:
        if path.startswith("src/platform/") and path.count("/") == 2 and path.endswith(".h"):
            with open(os.path.join(top, path), encoding="utf-8") as file:
                names.update(re.findall(r"^class\s+(\w+)\b(?!\s*;)", file.read(), re.M))
    return names


def service_default(names):
    """A reference or pointer to one of `names` given a default other than null."""
    if not names:
        return None
    return re.compile(r"\b(?:%s)\s*(?:const\s*)?[&*]\s*(?!operator\b)\w+\s*"
                      r"(?:=(?!=)|\{)(?!\s*(?:nullptr\b|\}))" % "|".join(sorted(names)))


def faults(top, paths):
    roots = [p for p in paths if p.startswith("src/") and p.endswith("/" + ROOT_FILE)]
    if len(roots) != 1:
        raise LookupError("expected one src/**/%s, found %d" % (ROOT_FILE, len(roots)))
    root = roots[0]
    shell = root[: -len(ROOT_FILE)]
    linux = {p for p in paths if p.startswith("src/platform/linux/")}
    rules = [
        (re.compile(r"\bCalendar::current\s*\("),
            {"src/model/time/calendar.h", "src/model/time/calendar.cpp",
             "src/platform/linux/system_zone.cpp", "tests/model/time/calendar_test.cpp", root},
            "the system's zone outside the composition root: take the root's ZoneSource"),
        (re.compile(r"\bdefaultLocation\s*\("),
            {"src/app/document/state_file.h", "src/app/document/state_file.cpp", "tests/app/document/state_file_test.cpp",
             root},
            "the state document's default location outside the composition root: take the "
            "path the root decides"),
        (re.compile(r"\bSystemClock\b"), {"src/platform/clock.h", "src/platform/clock.cpp", root},
            "SystemClock outside the composition root: take the clock as a parameter"),
        (re.compile(r"\bQSettings\b|Kelvo\.ini"),
            {"src/platform/user_defaults.h", "src/platform/user_defaults.cpp",
             # writes a file as earlier versions did, to read it back through the table
             "tests/platform/settings_test.cpp"},
            "the settings file outside UserDefaults: take the root's UserDefaults"),
        (re.compile(r"\bQDesktopServices\b"), linux | {root},
            "QDesktopServices outside the composition root: take the root's BrowserOpener"),
    ]
    defaulted = service_default(facilities(top, paths))
    found = []
    for path in paths:
        with open(os.path.join(top, path), encoding="utf-8") as file:
            lines = file.read().splitlines()
        for number, line in enumerate(lines, 1):
            for pattern, allowed, why in rules:
                if path not in allowed and pattern.search(line):
                    found.append("%s:%d: %s" % (path, number, why))
            if (path.startswith("src/") and path.endswith(".h")
                    and DEFAULT_CALENDAR.search(line)):
                found.append("%s:%d: a Calendar with a default: take the zone as a parameter"
                             % (path, number))
            if (path.startswith("src/") and path.endswith(".h")
                    and (DEFAULT_ACCESSOR.search(line)
                         or (defaulted and defaulted.search(line)))):
                found.append("%s:%d: a service reached through a default: take it as a "
                             "parameter from the composition root" % (path, number))
            if (path.startswith("src/") and path not in TOOLTIP_KIT
                    and path != shell + "app_delegate.cpp" and DIRECT_TOOLTIP.search(line)):
                found.append("%s:%d: a tooltip set directly: set it through Ui::setToolTip"
                             % (path, number))
            if QT_SPELLING.search(line):
                found.append("%s:%d: a Qt header by its module: include it by class name"
                             % (path, number))
            if (path.startswith("src/") and not path.startswith(IMPLEMENTATION_FOLDERS)
                    and path not in (root, shell + "main.cpp") and IMPLEMENTATIONS.search(line)):
                found.append("%s:%d: a Linux implementation outside the composition root"
                             % (path, number))
    return found


def main(argv):
    if len(argv) != 2 or not os.path.isdir(os.path.join(argv[1], "src")):
        print("usage: tools/check_composition.py SOURCE_DIR", file=sys.stderr)
        return 2
    try:
        found = faults(argv[1], list(sources(argv[1])))
    except (LookupError, OSError, UnicodeDecodeError) as error:
        print("check_composition: %s" % error, file=sys.stderr)
        return 2
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
