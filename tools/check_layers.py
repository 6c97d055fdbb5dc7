#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the layer rules of docs/architecture.md against what the compiler really read.

Usage: tools/check_layers.py BUILD_DIR    (after building, with any CMake generator)

Every library's include path holds all of src/ and Qt's root folder, so the compiler
alone would accept `#include <QtWidgets/QWidget>` or an upward `#include "app/..."` in
src/model. This check reads the headers each object file of each library and program
included, as the compiler recorded them (`ninja -t deps` in a Ninja build; elsewhere it
asks the preprocessor for each entry of compile_commands.json), so the spelling of an
include does not matter, and fails on:
  - a Qt header outside the modules the library's layer may use (Gui, Widgets, Svg,
    OpenGL... below the UI kit);
  - a header of src/ from a folder the library's layer may not see (upwards, or
    sideways: a page's views including another page's folder).
A header that no object of its own library includes is preprocessed on its own with
that library's flags, so its includes are checked as well.
Exit status 0 when every rule holds, 1 with one line per fault, 2 when it cannot check.
"""

import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

# The layer table is what CMake declares (kelvo_library and kelvo_layer in
# cmake/KelvoTargets.cmake, written to BUILD_DIR/kelvo_layers.json): a library may
# include the folders of the libraries it links, directly or through another, and the Qt
# modules among them; a row's "sees" names the folders instead ("*" for every folder).
LAYERS_FILE = "kelvo_layers.json"
# Linking one of these draws: the library may include every Qt module.
DRAWING_QT = {"Gui", "Widgets", "Svg", "OpenGL", "OpenGLWidgets", "Multimedia"}

OBJECT = re.compile(r"CMakeFiles/([^/]+)\.dir/")
QT_HEADER = re.compile(r"/qt6/(Qt[A-Za-z0-9]+)/")


def layer_table(declared, libraries=None):
    """library -> (folder, allowed folders, allowed Qt modules or None for any), from the
    declared rows: {library: {"folder", "links", ["sees"]}}; only `libraries` if given."""
    def reached(library):
        seen, stack = set(), list(declared[library]["links"])
        while stack:
            link = stack.pop()
            if link in seen:
                continue
            seen.add(link)
            if link in declared:
                stack.extend(declared[link]["links"])
        return seen

    table = {}
    for library, row in declared.items():
        links = reached(library)
        modules = {link.split("::", 1)[1] for link in links if link.startswith("Qt6::")}
        qt = None if modules & DRAWING_QT else {f"Qt{module}" for module in modules}
        sees = row.get("sees")
        if sees is None:
            sees = [declared[link]["folder"] for link in links if link in declared]
        table[library] = (row["folder"], list(sees), qt)
    if libraries is None:
        return table
    return {library: rule for library, rule in table.items() if library in libraries}


def folder_of(relative, folders):
    """The folder of the table that holds a path relative to src/ (the longest match)."""
    best = None
    for folder in folders:
        if relative.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best if best else relative.split("/", 1)[0]


def faults_of(library, source, headers, table, src_root):
    """The rule breaks among the headers one object (or one header) of `library` read."""
    folder, sees, qt = table[library]
    folders = [rule[0] for rule in table.values()]
    faults = []
    # One fault per module or folder: the first header of it is the one the file (or a
    # header of its own) included; the rest came in through that one.
    reported = set()
    for header in headers:
        module = QT_HEADER.search(header)
        if module:
            if qt is not None and module.group(1) not in qt and module.group(1) not in reported:
                reported.add(module.group(1))
                faults.append(f"{source}: {library} may not include Qt's {module.group(1)} "
                              f"({header})")
            continue
        if not header.startswith(src_root + os.sep):
            continue
        relative = os.path.relpath(header, src_root)
        owner = folder_of(relative, folders)
        if owner == folder or "*" in sees or owner in sees or owner in reported:
            continue
        reported.add(owner)
        faults.append(f"{source}: {library} ({folder}/) may not include src/{relative}")
    return faults


def parse_deps(text, build_dir):
    """object -> list of absolute, resolved header paths, from `ninja -t deps` output."""
    deps = {}
    current = None
    for line in text.splitlines():
        if not line.strip():
            current = None
        elif not line.startswith(" "):
            current = line.split(":", 1)[0]
            deps[current] = []
        elif current is not None:
            deps[current].append(os.path.realpath(os.path.join(build_dir, line.strip())))
    return deps


def check(deps, objects, table, src_root, preprocess=None):
    """The faults of the objects of the table's libraries, and the objects not built.

    `objects`: object -> library for every object of the build manifest; `deps`: what
    `parse_deps` read; `preprocess([(library, header)...])` gives, for each, the headers
    that header reads on its own (for headers no object of their library includes)."""
    faults = []
    missing = []
    seen = {library: set() for library in table}
    for obj, library in sorted(objects.items()):
        if library not in table:
            continue
        if obj not in deps:
            missing.append(obj)
            continue
        headers = deps[obj]
        source = os.path.relpath(headers[0], src_root) if headers else obj
        faults += faults_of(library, source, headers[1:], table, src_root)
        seen[library].update(headers)
    if preprocess and not missing:
        unread = list(own_headers_unread(table, seen, src_root))
        for (library, header), headers in zip(unread, preprocess(unread)):
            faults += faults_of(library, os.path.relpath(header, src_root), headers, table,
                                src_root)
    return faults, missing


def own_headers_unread(table, seen, src_root):
    """(library, header) for every header in a library's folder, its sub-folders
    included, that none of its objects read: their includes are not in the deps log under
    the right library. A sub-folder that is another library's (calendar/core) is its."""
    folders = {rule[0]: library for library, rule in table.items()}
    for library, (folder, _, _) in table.items():
        directory = os.path.join(src_root, folder)
        for parent, subfolders, names in os.walk(directory):
            subfolders.sort()
            for name in sorted(names):
                path = os.path.realpath(os.path.join(parent, name))
                if name.endswith(".h") and path not in seen[library]:
                    owner = folder_of(os.path.relpath(path, src_root), folders)
                    if folders.get(owner) == library:
                        yield library, path


def compile_commands(build_dir):
    """(object, directory, command words without its source, output and dependency
    flags, source) for every entry of the build's compile_commands.json."""
    with open(os.path.join(build_dir, "compile_commands.json")) as file:
        commands = json.load(file)
    for entry in commands:
        words = shlex.split(entry["command"])
        kept = []
        output = entry.get("output")
        source = entry.get("file")
        skip = None
        for word in words:
            if skip:
                if skip == "-o":
                    output = output or word
                elif skip == "-c":
                    source = word
                skip = None
            elif word in ("-o", "-c", "-MF", "-MT", "-MQ"):
                skip = word
            elif word not in ("-MD", "-MMD"):
                kept.append(word)
        if output and source:
            yield output, entry["directory"], kept, source


def read_includes(directory, command, path):
    """The headers `path` reads when compiled by `command`; None when it does not build."""
    result = subprocess.run(command + ["-M", "-MG", "-x", "c++", path], cwd=directory,
                            capture_output=True, text=True)
    if result.returncode != 0:
        return None
    names = result.stdout.replace("\\\n", " ").split(":", 1)[1].split()
    return [os.path.realpath(os.path.join(directory, name)) for name in names]


def preprocessor(entries):
    """Lists what a header includes when compiled with its library's own flags."""
    flags = {}
    for output, directory, command, _ in entries:
        match = OBJECT.search(output)
        if match and match.group(1) not in flags:
            flags[match.group(1)] = (directory, command)

    def run(library, header):
        directory, command = flags[library]
        # A header that does not build alone is the compiler's to report.
        return (read_includes(directory, command, header) or [None])[1:]

    return run


def objects_and_deps(build_dir, entries, pool):
    """object -> library, and object -> [source, headers...], for a finished build.

    A Ninja build kept the compiler's own record of each object; with another generator
    each entry of compile_commands.json is asked again."""
    objects = {}
    if os.path.exists(os.path.join(build_dir, "build.ninja")):
        ninja = os.environ.get("NINJA", "ninja")
        manifest = subprocess.run([ninja, "-C", build_dir, "-t", "targets", "all"],
                                  capture_output=True, text=True, check=True).stdout
        for line in manifest.splitlines():
            output = line.split(":", 1)[0]
            match = OBJECT.search(output)
            if output.endswith(".o") and match:
                objects[output] = match.group(1)
        deps_text = subprocess.run([ninja, "-C", build_dir, "-t", "deps"],
                                   capture_output=True, text=True, check=True).stdout
        return objects, parse_deps(deps_text, build_dir)
    asked = []
    for output, directory, command, source in entries:
        match = OBJECT.search(output)
        if match:
            objects[output] = match.group(1)
            asked.append((output, directory, command, source))
    read = pool.map(lambda item: read_includes(item[1], item[2], item[3]), asked)
    return objects, {item[0]: headers for item, headers in zip(asked, read) if headers}


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    build_dir = os.path.realpath(argv[1])
    src_root = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", "src"))
    if not os.path.exists(os.path.join(build_dir, LAYERS_FILE)):
        print(f"{build_dir} has no {LAYERS_FILE}: configure it with CMake first",
              file=sys.stderr)
        return 2
    if not os.path.exists(os.path.join(build_dir, "compile_commands.json")):
        print(f"{build_dir} has no compile_commands.json: configure it with CMake first",
              file=sys.stderr)
        return 2
    entries = list(compile_commands(build_dir))
    run = preprocessor(entries)
    with ThreadPoolExecutor(max_workers=3) as pool:
        objects, deps = objects_and_deps(build_dir, entries, pool)
        with open(os.path.join(build_dir, LAYERS_FILE), encoding="utf-8") as declared:
            table = layer_table(json.load(declared), set(objects.values()))
        faults, missing = check(deps, objects, table, src_root,
                                lambda items: list(pool.map(lambda item: run(*item), items)))
    if missing:
        print(f"{len(missing)} objects of Kelvo's libraries are not built yet (first: "
              f"{missing[0]}): build everything, then check", file=sys.stderr)
        return 2
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} includes break the layer rules (docs/architecture.md)",
              file=sys.stderr)
        return 1
    print(f"Layer rules hold for {len(table)} libraries and programs.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
