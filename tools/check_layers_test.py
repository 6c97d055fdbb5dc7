#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The layer check on small, made-up dependency listings (run by ctest as layers_checker)."""

import json
import os
import sys
import tempfile
import unittest
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

QT = "/usr/include/x86_64-linux-gnu/qt6"

def subsystem(name, core=(), views=()):
    """A subsystem's two rows as kelvo_subsystem declares them."""
    return {
        f"kelvo_{name}_core": {"folder": f"{name}/core", "links": [
            "kelvo_app", "kelvo_platform", "kelvo_model", "Qt6::Core", *core]},
        f"kelvo_{name}": {"folder": name, "links": [
            f"kelvo_{name}_core", "kelvo_companion", "kelvo_ui", *views]},
    }


# The layer table as CMake writes it (kelvo_layers.json), cut down.
DECLARED = {
    "kelvo_model": {"folder": "model", "links": ["Qt6::Core", "ICU::uc"]},
    "kelvo_platform": {"folder": "platform", "links": ["kelvo_model", "Qt6::Core"]},
    "kelvo_platform_linux": {"folder": "platform/linux", "links": [
        "kelvo_platform", "kelvo_model", "Qt6::Widgets", "Qt6::DBus"]},
    "kelvo_app": {"folder": "app", "links": ["kelvo_model", "kelvo_platform", "Qt6::Core"]},
    "kelvo_ui": {"folder": "ui", "links": ["kelvo_app", "Qt6::Widgets", "Qt6::Svg"]},
    "kelvo_companion": {"folder": "companion", "links": ["kelvo_ui", "Qt6::Widgets"]},
    **subsystem("calendar", core=["Qt6::Network"]),
    **subsystem("journal"),
    **subsystem("focus"),
    **subsystem("today", views=["kelvo_calendar_core", "kelvo_focus_core"]),
    "kelvo_google_core": {"folder": "google/core", "links": [
        "kelvo_app", "Qt6::Core", "kelvo_calendar_core", "Qt6::Network"]},
    "kelvo_mainwindow": {"folder": "mainwindow", "links": [
        "kelvo_calendar", "kelvo_journal", "kelvo_today", "kelvo_focus", "kelvo_companion"],
        "sees": ["companion", "ui", "app", "platform", "model"]},
    "kelvo_shell": {"folder": "shell", "links": ["kelvo_mainwindow", "kelvo_platform_linux"],
                    "sees": ["*"]},
    "kelvo-shortcuts": {"folder": "shortcuts", "links": [], "sees": ["platform"]},
}


class LayerCheckTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.build = os.path.join(self.dir.name, "build")
        self.src = os.path.join(self.dir.name, "src")
        for folder in ("model", "app/store", "ui", "calendar/core", "journal", "mainwindow"):
            os.makedirs(os.path.join(self.src, folder))
        os.makedirs(self.build)
        self.table = check_layers.layer_table(DECLARED)

    def tearDown(self):
        self.dir.cleanup()

    def deps(self, library, source, *headers):
        """One object's `ninja -t deps` record, paths spelled as the compiler wrote them."""
        obj = f"src/CMakeFiles/{library}.dir/{source}.o"
        lines = [f"{obj}: #deps {len(headers) + 1}, deps mtime 1 (VALID)",
                 f"    ../src/{source}"] + [f"    {header}" for header in headers]
        return obj, "\n".join(lines) + "\n\n"

    def faults(self, library, source, *headers):
        obj, text = self.deps(library, source, *headers)
        deps = check_layers.parse_deps(text, self.build)
        faults, missing = check_layers.check(deps, {obj: library}, self.table, self.src)
        self.assertEqual(missing, [])
        return faults

    def test_each_rule_in_any_spelling(self):
        cases = [
            # (library, source, included header as recorded, breaks a rule)
            ("kelvo_model", "model/a.cpp", f"{QT}/QtCore/qstring.h", False),
            ("kelvo_model", "model/a.cpp", f"{QT}/QtWidgets/QWidget", True),
            ("kelvo_model", "model/a.cpp", f"{QT}/QtWidgets/qwidget.h", True),
            ("kelvo_model", "model/a.cpp", f"{QT}/QtGui/qcolor.h", True),
            ("kelvo_app", "app/a.cpp", f"{QT}/QtSvg/qsvgrenderer.h", True),
            ("kelvo_calendar_core", "calendar/core/a.cpp", f"{QT}/QtNetwork/qnetworkreply.h",
             False),
            ("kelvo_calendar_core", "calendar/core/a.cpp", f"{QT}/QtGui/qimage.h", True),
            ("kelvo_model", "model/a.cpp", "../src/app/store/store.h", True),
            ("kelvo_model", "model/a.cpp", "../src/model/../app/store/store.h", True),
            ("kelvo_model", "model/a.cpp", "../src/calendar/calendar_panel.h", True),
            ("kelvo_model", "model/a.cpp", "../src/model/calendar.h", False),
            ("kelvo_app", "app/store/store.cpp", "../src/calendar/core/engine.h", True),
            # A layer's folders by concept are all its own, and below it for those above.
            ("kelvo_app", "app/store/store.cpp", "../src/app/document/state_file.h", False),
            ("kelvo_ui", "ui/a.cpp", "../src/app/store/store.h", False),
            ("kelvo_calendar", "calendar/panel.cpp", "../src/journal/editor.h", True),
            ("kelvo_calendar", "calendar/panel.cpp", "../src/journal/core/book.h", True),
            ("kelvo_calendar", "calendar/panel.cpp", "../src/calendar/core/engine.h", False),
            ("kelvo_calendar", "calendar/panel.cpp", "../src/ui/widgets/card.h", False),
            ("kelvo_calendar", "calendar/panel.cpp", f"{QT}/QtWidgets/qdialog.h", False),
            ("kelvo_calendar", "calendar/panel.cpp", "../src/mainwindow/main_view.h", True),
            ("kelvo_calendar", "calendar/panel.cpp", "../src/platform/linux/x11.h", True),
            ("kelvo_google_core", "google/core/a.cpp", "../src/calendar/core/engine.h", False),
            ("kelvo_journal_core", "journal/core/a.cpp", "../src/calendar/core/engine.h", True),
            # A view may use another subsystem's engine it links, never its views.
            ("kelvo_today", "today/a.cpp", "../src/calendar/core/engine.h", False),
            ("kelvo_today", "today/a.cpp", "../src/calendar/calendar_panel.h", True),
            ("kelvo_focus", "focus/a.cpp", "../src/calendar/core/engine.h", True),
            # An engine reads the Qt modules it links, no other.
            ("kelvo_journal_core", "journal/core/a.cpp", f"{QT}/QtNetwork/qnetworkreply.h",
             True),
            # The window names no page: what it needs of one is declared below the pages.
            ("kelvo_mainwindow", "mainwindow/a.cpp", "../src/journal/editor.h", True),
            ("kelvo_mainwindow", "mainwindow/a.cpp", "../src/today/today_page.h", True),
            ("kelvo_mainwindow", "mainwindow/a.cpp", "../src/journal/core/book.h", True),
            ("kelvo_mainwindow", "mainwindow/a.cpp", "../src/ui/window/window_parts.h", False),
            ("kelvo_today", "today/today_page.cpp", "../src/focus/focus_page.h", True),
            ("kelvo_today", "today/today_cards.cpp", "../src/focus/core/focus_rules.h", False),
            ("kelvo_focus", "focus/focus_page.cpp", "../src/today/today_looks.h", True),
            ("kelvo_focus", "focus/focus_page.cpp", "../src/today/core/today_rules.h", True),
            ("kelvo_focus", "focus/focus_page.cpp", "../src/focus/core/focus_rules.h", False),
            # Another page's sheet is opened through the window, never included.
            ("kelvo_calendar", "calendar/calendar_panel.cpp",
             "../src/today/daily_priority_editor.h", True),
            ("kelvo_calendar", "calendar/calendar_panel.cpp", "../src/ui/window/window_parts.h", False),
            ("kelvo-shortcuts", "shortcuts/main.cpp", "../src/platform/shortcut_folder.h", False),
            ("kelvo-shortcuts", "shortcuts/main.cpp", "../src/model/calendar.h", True),
            ("kelvo-shortcuts", "shortcuts/main.cpp", f"{QT}/QtCore/qstring.h", True),
            ("kelvo_mainwindow", "mainwindow/a.cpp", "../src/shell/delegate.h", True),
            ("kelvo_shell", "shell/a.cpp", "../src/platform/linux/x11.h", False),
            ("kelvo_ui", "ui/a.cpp", "../src/companion/view.h", True),
            # A generated header of the build folder belongs to no layer.
            ("kelvo_model", "model/a.cpp", "src/kelvo_model_autogen/moc_a.cpp", False),
        ]
        for library, source, header, breaks in cases:
            with self.subTest(library=library, header=header):
                faults = self.faults(library, source, header)
                self.assertEqual(bool(faults), breaks, faults)

    def test_a_fault_names_the_file_and_the_header(self):
        faults = self.faults("kelvo_model", "model/a.cpp", "../src/app/store/store.h")
        self.assertEqual(faults, ["model/a.cpp: kelvo_model (model/) may not include "
                                  "src/app/store/store.h"])

    def test_an_object_not_built_is_reported_not_passed(self):
        _, text = self.deps("kelvo_model", "model/a.cpp")
        deps = check_layers.parse_deps(text, self.build)
        objects = {"src/CMakeFiles/kelvo_model.dir/model/b.cpp.o": "kelvo_model"}
        _, missing = check_layers.check(deps, objects, self.table, self.src)
        self.assertEqual(missing, list(objects))

    def test_a_header_its_own_library_never_includes_is_read_on_its_own(self):
        # model/probe.h is included only from the UI kit, where Widgets is allowed: the
        # deps log alone would credit its include to kelvo_ui.
        read = os.path.join(self.src, "model", "a.h")
        probe = os.path.join(self.src, "model", "probe.h")
        for path in (read, probe):
            open(path, "w").close()
        obj, text = self.deps("kelvo_model", "model/a.cpp", "../src/model/a.h")
        deps = check_layers.parse_deps(text, self.build)
        asked = []

        def preprocess(items):
            asked.extend(items)
            return [[f"{QT}/QtWidgets/qwidget.h"] for _ in items]

        faults, _ = check_layers.check(deps, {obj: "kelvo_model"}, self.table, self.src,
                                       preprocess)
        self.assertEqual(asked, [("kelvo_model", os.path.realpath(probe))])
        self.assertEqual(len(faults), 1)
        self.assertTrue(faults[0].startswith("model/probe.h: kelvo_model may not include "
                                             "Qt's QtWidgets"), faults)

    def test_a_header_in_a_sub_folder_is_read_on_its_own_by_its_own_library(self):
        # ui/theme/probe.h is the UI kit's, in one of its folders by concept;
        # calendar/core/probe.h is the engine's, not the calendar views' beside it.
        paths = {}
        for folder, library in (("ui/theme", "kelvo_ui"), ("calendar/core",
                                                           "kelvo_calendar_core")):
            os.makedirs(os.path.join(self.src, folder), exist_ok=True)
            paths[library] = os.path.join(self.src, folder, "probe.h")
            open(paths[library], "w").close()
        os.makedirs(os.path.join(self.src, "calendar"), exist_ok=True)
        objects, text = {}, ""
        for library, source in (("kelvo_ui", "ui/a.cpp"), ("kelvo_calendar", "calendar/a.cpp"),
                                ("kelvo_calendar_core", "calendar/core/a.cpp")):
            obj, record = self.deps(library, source)
            objects[obj] = library
            text += record
        deps = check_layers.parse_deps(text, self.build)
        asked = []

        def preprocess(items):
            asked.extend(items)
            return [[f"{QT}/QtWidgets/qwidget.h"] for _ in items]

        faults, _ = check_layers.check(deps, objects, self.table, self.src, preprocess)
        self.assertEqual(sorted(asked), sorted(
            (library, os.path.realpath(path)) for library, path in paths.items()))
        self.assertEqual(len(faults), 1, faults)
        self.assertTrue(faults[0].startswith("calendar/core/probe.h: kelvo_calendar_core may "
                                             "not include Qt's QtWidgets"), faults)

    def test_without_ninja_the_compiler_is_asked_for_each_object(self):
        # A Makefile build keeps no deps log: each entry of compile_commands.json is
        # preprocessed again, so an upward include fails the check all the same.
        for path, text in (("app/store/store.h", ""),
                           ("model/a.cpp", '#include "app/store/store.h"\n'),
                           ("model/b.cpp", '#include "model/c.h"\n'), ("model/c.h", "")):
            with open(os.path.join(self.src, path), "w") as file:
                file.write(text)
        commands = [{
            "directory": self.build,
            "command": f"c++ -I{self.src} -o CMakeFiles/kelvo_model.dir/model/{name}.o "
                       f"-c {self.src}/model/{name}",
            "file": f"{self.src}/model/{name}",
        } for name in ("a.cpp", "b.cpp")]
        with open(os.path.join(self.build, "compile_commands.json"), "w") as file:
            json.dump(commands, file)
        entries = list(check_layers.compile_commands(self.build))
        with ThreadPoolExecutor(max_workers=2) as pool:
            objects, deps = check_layers.objects_and_deps(self.build, entries, pool)
        self.assertEqual(set(objects.values()), {"kelvo_model"})
        faults, missing = check_layers.check(deps, objects, self.table, self.src)
        self.assertEqual(missing, [])
        self.assertEqual(faults, ["model/a.cpp: kelvo_model (model/) may not include "
                                  "src/app/store/store.h"])


if __name__ == "__main__":
    unittest.main()
