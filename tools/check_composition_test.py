#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The composition check on small, made-up source trees (run by ctest as
composition_checker)."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_composition  # noqa: E402

ROOT = "src/shell/composition_root.cpp"
# A facility's interface, as src/platform/ declares one.
FACILITY = "src/platform/frame_ticker.h"


class CompositionCheckTest(unittest.TestCase):
    def faults(self, path, text):
        with tempfile.TemporaryDirectory() as top:
            for name, content in ((ROOT, ""), (FACILITY, "class FrameTickers\n{\n};\n"),
                                  (path, text)):
                os.makedirs(os.path.join(top, os.path.dirname(name)), exist_ok=True)
                with open(os.path.join(top, name), "a", encoding="utf-8") as file:
                    file.write(content)
            return check_composition.faults(top, list(check_composition.sources(top)))

    def test_each_rule(self):
        cases = [
            # (file, line, breaks a rule)
            ("src/ui/a.h", "#include <QtWidgets/QWidget>", True),
            ("src/ui/a.h", "#include <QtWidgets>", True),
            ("tests/ui/a_test.cpp", "#  include <QtCore/QString>", True),
            ("src/ui/a.h", "#include <QWidget>", False),
            ("src/ui/a.h", "#include <QtMath>", False),
            ("src/ui/a.h", "#include <QtGlobal>", False),
            ("src/model/a.h", "Calendar calendar = Calendar::current();", True),
            ("src/app/a.cpp", "m_calendar(Calendar::current())", True),
            ("bench/a_bench.cpp", "Calendar::current()", True),
            ("src/platform/linux/system_zone.cpp", "m_calendar(Calendar::current())", False),
            (ROOT, "Calendar::current()", False),
            ("src/model/a.h", "Instant f(const Calendar &calendar = berlin());", True),
            ("src/model/a.h", "    Calendar local{ utc() };", True),
            ("src/model/a.h", "Instant f(const Calendar &calendar);", False),
            ("src/model/a.h", "Calendar &operator=(const Calendar &other);", False),
            ("src/model/a.h", "enum class CalendarWording { folder };", False),
            ("src/model/a.cpp", "Calendar local = zone.calendar();", False),
            ("src/app/store/store.cpp", "m_file(StateFile::defaultLocation())", True),
            ("src/shell/main.cpp", "StatePreload(StateFile::defaultLocation())", True),
            (ROOT, "return StateFile::defaultLocation();", False),
            ("src/app/a.cpp", "SystemClock clock;", True),
            ("src/app/a.cpp", "QSettings settings;", True),
            ("src/calendar/a.cpp", "row->setToolTip(calendar.title);", True),
            ("src/ui/widgets/a.cpp", "    setToolTip(line);", True),
            ("src/today/a.cpp", "QToolTip::showText(pos, name);", True),
            ("src/calendar/a.cpp", "Ui::setToolTip(row, calendar.title);", False),
            ("src/ui/widgets/labels.cpp", "    widget->setToolTip(shown);", False),
            ("tests/ui/a_test.cpp", "button.setToolTip(text);", False),
            ("src/companion/a.h", "    QWidget *parent = nullptr, const FrameTickers &frames "
                "= FrameTickers::system());", True),
            ("src/ui/a.h", "    const FrameTickers &frames = ticks(); // the pages' animations",
                True),
            ("src/ui/a.h", "    const FrameTickers *frames { &ticks };", True),
            ("src/app/a.h", "void f(const Clock &clock = SystemClock::shared());", True),
            ("src/ui/a.h", "    const FrameTickers &frames; // the pages' animations", False),
            ("src/ui/a.h", "    FrameTickers *frames = nullptr;", False),
            ("src/ui/a.h", "    FrameTickers *frames {};", False),
            ("src/app/a.h", "void f(const QString &outcome = Outcome::dismissed());", False),
            ("src/ui/a.h", "    FrameTickers &operator=(const FrameTickers &) = delete;", False),
            ("tests/ui/a_test.cpp", "const FrameTickers &frames = stepped.frames;", False),
        ]
        for path, line, breaks in cases:
            with self.subTest(path=path, line=line):
                faults = self.faults(path, line + "\n")
                self.assertEqual(bool(faults), breaks, faults)


if __name__ == "__main__":
    unittest.main()
