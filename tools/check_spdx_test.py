#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The licence-line check on made-up trees (run by ctest as spdx_checker)."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_spdx  # noqa: E402

GPL = "SPDX-License-Identifier: GPL-3.0-or-later"


class SpdxCheckTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name

    def tearDown(self):
        self.dir.cleanup()

    def write(self, relative, text):
        path = os.path.join(self.root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def read(self, relative):
        with open(os.path.join(self.root, relative), encoding="utf-8") as f:
            return f.read()

    def test_each_kind_of_source_without_the_line_is_reported_and_others_are_not(self):
        for relative in ("src/a.cpp", "src/a.h", "tools/t.py", "tools/t.sh", "CMakeLists.txt",
                         "src/CMakeLists.txt", "cmake/K.cmake"):
            self.write(relative, "x\n")
        # Not sources: data, templates, documents.
        for relative in ("README.md", "resources/a.sh.in", "fuzz/seeds/a.ics", "src/a.hpp.txt"):
            self.write(relative, "x\n")
        self.assertEqual(check_spdx.check(self.root), [
            "CMakeLists.txt", "cmake/K.cmake", "src/CMakeLists.txt", "src/a.cpp", "src/a.h",
            "tools/t.py", "tools/t.sh"])

    def test_a_line_near_the_top_passes_and_one_further_down_does_not(self):
        self.write("near.cpp", f"#pragma once\n\n// {GPL}\n")
        self.write("other.py", "#!/usr/bin/python3\n# SPDX-License-Identifier: MIT\n")
        self.write("far.cpp", "\n" * check_spdx.NEAR_TOP + f"// {GPL}\n")
        self.write("empty.h", "// SPDX-License-Identifier:\n")
        self.assertEqual(check_spdx.check(self.root), ["empty.h", "far.cpp"])

    def test_fix_adds_the_line_in_each_syntax_after_a_shebang_and_then_passes(self):
        self.write("a.cpp", "#include <QString>\n")
        self.write("b.sh", "#!/usr/bin/env bash\nset -e\n")
        self.write("c.py", "#!/usr/bin/python3")  # a shebang without its line's end
        self.write("CMakeLists.txt", "project(X)\n")
        self.write("d.h", f"// {GPL}\n#pragma once\n")
        self.assertEqual(check_spdx.check(self.root, fix=True),
                         ["CMakeLists.txt", "a.cpp", "b.sh", "c.py"])
        self.assertEqual(self.read("a.cpp"), f"// {GPL}\n#include <QString>\n")
        self.assertEqual(self.read("b.sh"), f"#!/usr/bin/env bash\n# {GPL}\nset -e\n")
        self.assertEqual(self.read("c.py"), f"#!/usr/bin/python3\n# {GPL}\n")
        self.assertEqual(self.read("CMakeLists.txt"), f"# {GPL}\nproject(X)\n")
        self.assertEqual(self.read("d.h"), f"// {GPL}\n#pragma once\n")
        self.assertEqual(check_spdx.check(self.root), [])
        # A second fix changes nothing.
        self.assertEqual(check_spdx.check(self.root, fix=True), [])

    def test_the_exit_status_fails_with_files_missing_and_passes_after_the_fix(self):
        self.write("a.cpp", "int x;\n")
        self.assertEqual(check_spdx.main([self.root]), 1)
        self.assertEqual(check_spdx.main(["--fix", self.root]), 0)
        self.assertEqual(check_spdx.main([self.root]), 0)


if __name__ == "__main__":
    unittest.main()
