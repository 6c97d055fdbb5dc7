#!/usr/bin/python3
"""Checks that every source file says its licence on an `SPDX-License-Identifier:` line
near its top.

Usage: tools/check_spdx.py [--fix] [SOURCE_DIR]

The files are the tracked ones (git ls-files; every file under the folder where there is
no git) named *.cpp, *.h, *.py, *.sh, *.cmake or CMakeLists.txt. A file passes when one of
its first lines carries the identifier. --fix gives each file that lacks it the project's
licence in its own comment syntax: first, or right after a `#!` line.
"""

import os
import re
import subprocess
import sys

LICENSE = "GPL-3.0-or-later"
NEAR_TOP = 5  # the lines looked at: a shebang, an encoding line, a pragma may come first
IDENTIFIER = re.compile(r"SPDX-License-Identifier:\s*\S")
SLASHES = (".cpp", ".h")
HASH = (".py", ".sh", ".cmake")


def comment_for(path):
    """The identifier's line in the file's comment syntax, or None for a file not checked."""
    name = os.path.basename(path)
    if name.endswith(SLASHES):
        return f"// SPDX-License-Identifier: {LICENSE}\n"
    if name.endswith(HASH) or name == "CMakeLists.txt":
        return f"# SPDX-License-Identifier: {LICENSE}\n"
    return None


def source_files(root):
    """The files to check, relative to root, sorted."""
    try:
        listed = subprocess.run(["git", "-C", root, "ls-files", "-z"], check=True,
                                capture_output=True).stdout.decode().split("\0")
    except (OSError, subprocess.CalledProcessError):
        listed = []
        for folder, dirs, files in os.walk(root):
            dirs[:] = [d for d in dirs if not d.startswith((".", "build"))]
            listed += [os.path.relpath(os.path.join(folder, f), root) for f in files]
    return sorted(f for f in listed if f and comment_for(f)
                  and os.path.isfile(os.path.join(root, f)))


def has_identifier(text):
    return any(IDENTIFIER.search(line) for line in text.splitlines()[:NEAR_TOP])


def with_identifier(path, text):
    """The text with the identifier's line added where it belongs."""
    line = comment_for(path)
    if text.startswith("#!"):
        end = text.find("\n")
        if end < 0:
            return text + "\n" + line
        return text[:end + 1] + line + text[end + 1:]
    return line + text


def check(root, fix=False):
    """The files without the identifier (fixed ones included when fixing)."""
    missing = []
    for relative in source_files(root):
        path = os.path.join(root, relative)
        with open(path, encoding="utf-8", newline="") as f:
            text = f.read()
        if has_identifier(text):
            continue
        missing.append(relative)
        if fix:
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write(with_identifier(relative, text))
    return missing


def main(argv):
    fix = "--fix" in argv
    rest = [a for a in argv if a != "--fix"]
    root = rest[0] if rest else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    missing = check(os.path.abspath(root), fix)
    if fix:
        for relative in missing:
            print(f"added: {relative}")
        return 0
    for relative in missing:
        print(f"{relative}: no 'SPDX-License-Identifier:' line in its first {NEAR_TOP} lines")
    if missing:
        print(f"{len(missing)} files without a licence line; tools/check_spdx.py --fix adds "
              f"{LICENSE} to each", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
