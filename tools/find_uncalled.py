#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Lists the functions declared in src/**/*.h that nothing calls.

A function counts as called when some use of its name, other than a declaration or a
definition, resolves plausibly to it anywhere in src/, tests/, tools/, bench/ or fuzz/:
 - qualified by its class (a base or a subclass too), its namespace or an alias of it;
 - a member access whose receiver's declared type is its class, a base or a subclass
   (the receiver's declaration is looked for in the function around the use, its class's
   header, the file and the headers it includes; a cast, a temporary, a call's return
   type and a template's parameter count too);
 - unqualified inside its class's (or a subclass's) own files, or inside its namespace;
 - for a name no other function of ours and no Qt or standard function shares: a member
   access that cannot be typed from a file that includes its header, or the name passed
   as a value (a page table's factory);
 - a free function's overload, by the type of the call's first argument.
A function used only in ways the script cannot tell apart from another one's is printed
too, marked "unsure" with those uses: check it by hand (delete the declaration, then
`ninja -k 0` every target).

Left out: constructors, destructors, operators, `main`, Q_PROPERTY accessors, slots (Qt
calls them by name: `QMetaObject::invokeMethod(target, "undo")`), deleted functions, overrides of a virtual no class of ours declares (Qt's event handlers and the
like), names a macro pastes together (`create##name##Page`), and what the libraries call
by convention (`PROTOCOL`).

Also left out: what src/unreached.txt keeps on purpose (a `member` line names one
function, `Scope::name` or a free function's name, an overload by its first parameter's
type, `id(AppLanguage)`, or every function of a `Scope`).

Output: one line per function, `file:line: Class::name`; nothing when all are called or
kept. A kept entry that names nothing declared in src/ is printed too, so the list stays
true. `--kept` prints the kept functions instead, each with why it is kept.
Needs Universal Ctags. FIND_UNCALLED_EXPLAIN=name tells where each function of that name
was found called.
"""

import json
import os
import re
import subprocess
import sys
from collections import defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDERS = ("src", "tests", "tools", "bench", "fuzz")
QT_INCLUDE = "/usr/include/x86_64-linux-gnu/qt6"
STD_INCLUDE = "/usr/include/c++"

# Names the standard library and Qt call by convention on a type of ours: an allocator's
# members, a hash for QHash and QSet.
PROTOCOL = {"allocate", "deallocate", "qHash"}

ANY = "*"

UNREACHED = "src/unreached.txt"

IDENT = re.compile(r"[A-Za-z_]\w*")


def sources():
    for folder in FOLDERS:
        for base, dirs, files in os.walk(os.path.join(ROOT, folder)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(base, name), ROOT)


def ctags(files):
    command = ["ctags", "--output-format=json", "--fields=+neKSit", "--fields-C++=+{properties}",
               "--kinds-C++=+p", "--language-force=C++", "-f", "-", "-L", "-"]
    out = subprocess.run(command, input="\n".join(files), capture_output=True, text=True,
                         cwd=ROOT, check=True).stdout
    return [json.loads(line) for line in out.splitlines() if line.startswith("{")]


def blank(match):
    return re.sub(r"[^\n]", " ", match.group(0))


def code_only(text):
    """The text with comments, string and character literals blanked, lines kept."""
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|R"(\w*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"'
                         r"|'(?:\\.|[^'\\\n])*'", re.S)
    return pattern.sub(blank, text)


def library_names():
    """Function names Qt's and the standard library's headers declare."""
    names = set()
    call = re.compile(r"\b([A-Za-z_]\w*)\s*\(")
    for top in (QT_INCLUDE, STD_INCLUDE):
        for base, _, files in os.walk(top):
            if "/private" in base or "/QtQuick" in base or "/Qt3D" in base:
                continue
            for name in files:
                path = os.path.join(base, name)
                if name.endswith(("_p.h", ".pri")) or os.path.islink(path):
                    continue
                try:
                    with open(path, errors="replace") as f:
                        names.update(call.findall(f.read()))
                except OSError:
                    pass
    return names


class Tree:
    def __init__(self):
        self.files = list(sources())
        self.text = {}
        for path in self.files:
            with open(os.path.join(ROOT, path), errors="replace") as f:
                self.text[path] = code_only(f.read())
        self.tags = ctags(self.files)
        self.classes = {}  # short name -> set of base short names
        self.class_headers = defaultdict(set)
        self.functions = [t for t in self.tags if t.get("kind") in ("prototype", "function")]
        for tag in self.tags:
            if tag.get("kind") in ("class", "struct", "enum"):
                bases = {b.split("::")[-1].split("<")[0].strip()
                         for b in tag.get("inherits", "").split(",") if b.strip()}
                self.classes.setdefault(tag["name"], set()).update(bases)
                self.class_headers[tag["name"]].add(tag["path"])
        self.sites = {(t["path"], t["line"], t["name"]) for t in self.functions}
        self.returns = defaultdict(set)
        for tag in self.functions:
            self.returns[tag["name"]].update(self.our_types(tag.get("typeref", "")))
        self.includes = {path: self.direct_includes(path) for path in self.files}
        self.closure_cache = {}
        self.declared_types = {}
        self.related_cache = {}
        self.template_parameters = set()
        for text in self.text.values():
            for parameters in re.findall(r"\btemplate\s*<([^<>]*)>", text):
                self.template_parameters.update(
                    re.findall(r"(?:class|typename)\s+([A-Za-z_]\w*)", parameters))
        self.aliases = defaultdict(set)
        for text in self.text.values():
            for alias, target in re.findall(r"\bnamespace\s+(\w+)\s*=\s*([\w:]+)\s*;", text):
                self.aliases[alias].add(target.split("::")[-1])
        # The classes whose members each file defines out of line.
        self.defines = defaultdict(set)
        for tag in self.functions:
            if tag.get("kind") == "function" and tag.get("scopeKind") in ("class", "struct"):
                self.defines[tag["path"]].add(tag["scope"].split("::")[-1])
        self.namespaces = {path: set(re.findall(r"\bnamespace\s+([A-Za-z_]\w*)\s*\{", text))
                           | set(re.findall(r"\busing\s+namespace\s+([A-Za-z_]\w*)\s*;", text))
                           for path, text in self.text.items()}
        self.opens = {path: set(re.findall(r"\b(?:class|struct)\s+([A-Za-z_]\w*)", text))
                      for path, text in self.text.items()}
        # Names a macro pastes together (create##name##Page): any name of that shape is used.
        self.pasted = []
        for text in self.text.values():
            for pieces in re.findall(r"(\w*(?:\s*##\s*\w+)+)", text):
                parts = [p.strip() for p in pieces.split("##")]
                if len(parts) >= 2:
                    self.pasted.append(re.compile(
                        "".join(re.escape(p) if i % 2 == 0 else r"\w+" for i, p in enumerate(parts)) + "$"))

    def our_types(self, text):
        return {word for word in IDENT.findall(text) if word in self.classes}

    def direct_includes(self, path):
        found = set()
        for name in re.findall(r'#\s*include\s*"([^"]+)"', open(os.path.join(ROOT, path)).read()):
            for base in (os.path.dirname(path), "src", "tests", os.path.dirname(os.path.dirname(path))):
                candidate = os.path.normpath(os.path.join(base, name))
                if candidate in self.text:
                    found.add(candidate)
                    break
        return found

    def closure(self, path):
        if path not in self.closure_cache:
            seen, todo = {path}, [path]
            while todo:
                for header in self.includes.get(todo.pop(), ()):
                    if header not in seen:
                        seen.add(header)
                        todo.append(header)
            self.closure_cache[path] = seen
        return self.closure_cache[path]

    def enclosing(self, path, line):
        """The classes of the member functions defined around that line of the file."""
        if not hasattr(self, "bodies"):
            self.bodies = defaultdict(list)
            for tag in self.functions:
                if tag.get("kind") == "function" and tag.get("scopeKind") in ("class", "struct"):
                    self.bodies[tag["path"]].append(
                        (tag["line"], tag.get("end", tag["line"]), tag["scope"].split("::")[-1]))
        return [(first, owner) for first, last, owner in self.bodies[path] if first <= line <= last]

    def descendants(self, name):
        self.related(name)
        found, todo = {name}, [name]
        while todo:
            for child in self.subclasses.get(todo.pop(), ()):
                if child not in found:
                    found.add(child)
                    todo.append(child)
        return found

    def related(self, name):
        """The class, its bases and its subclasses, transitively."""
        if name not in self.related_cache:
            if not hasattr(self, "subclasses"):
                self.subclasses = defaultdict(set)
                for child, bases in self.classes.items():
                    for base in bases:
                        self.subclasses[base].add(child)
            family = {name}
            for links in (self.classes, self.subclasses):
                todo, seen = [name], {name}
                while todo:
                    for link in links.get(todo.pop(), ()):
                        if link not in seen:
                            seen.add(link)
                            todo.append(link)
                family |= seen
            self.related_cache[name] = family
        return self.related_cache[name]


def _offset_of_line(text, line):
    offset = 0
    for _ in range(line - 1):
        offset = text.index("\n", offset) + 1
    return offset


def receiver_types(tree, path, text, end):
    """Our classes the expression ending just before `end` may have, or None if unknown."""
    i = end
    while i > 0 and text[i - 1].isspace():
        i -= 1
    # An element of a container (`m_rows[i]->`): the container's declaration names it.
    while i > 0 and text[i - 1] == "]":
        depth, j = 0, i - 1
        while j >= 0:
            depth += {"]": 1, "[": -1}.get(text[j], 0)
            if depth == 0:
                break
            j -= 1
        i = j
    # A temporary made in place (`SuperpowerState {}.setting`): its type.
    if i > 0 and text[i - 1] == "}":
        depth, j = 0, i - 1
        while j >= 0:
            depth += {"}": 1, "{": -1}.get(text[j], 0)
            if depth == 0:
                break
            j -= 1
        made = re.search(r"([A-Za-z_]\w*)\s*$", text[:j])
        return ({made.group(1)} if made and made.group(1) in tree.classes else None)
    if i > 0 and text[i - 1] == ")":
        depth, j = 0, i - 1
        while j >= 0:
            depth += {")": 1, "(": -1}.get(text[j], 0)
            if depth == 0:
                break
            j -= 1
        # static_cast<Type &>(x), qobject_cast<Type *>(x), std::make_unique<Type>(...)
        cast = re.search(r"\w+\s*<([^<>]*)>\s*$", text[:j])
        if cast:
            return tree.our_types(cast.group(1)) or None
        match = re.search(r"([A-Za-z_]\w*)\s*$", text[:j])
        if not match:
            return None
        name = match.group(1)
        if name in tree.classes:
            return {name}
        return set(tree.returns.get(name, ())) or None
    match = re.search(r"([A-Za-z_]\w*)\s*$", text[:i])
    if not match or match.group(1) == "this":
        return None
    name = match.group(1)
    # The nearest declaration before the use in its own file, else any the file sees; a
    # member of another object (`env.calendar`) is not the local of that name.
    member = bool(re.search(r"(\.|->)\s*$", text[:match.start()]))
    # Inside a member function: its own locals, then the members its class's header
    # declares, then whatever the file declares before the use.
    if not member:
        line = text.count("\n", 0, i) + 1
        for first, owner in tree.enclosing(path, line):
            body = text.rfind("\n", 0, max(0, _offset_of_line(text, first) - 1)) + 1
            local = nearest_declaration(tree, text[body:i], name)
            if local is not None:
                return local or None
            for header in sorted(tree.class_headers.get(owner, ())):
                found = nearest_declaration(tree, tree.text[header], name)
                if found:
                    return found
        local = nearest_declaration(tree, text[:i], name)
        if local is not None:
            return local or None
    key = (path, name, member)
    if key not in tree.declared_types:
        tree.declared_types[key] = declared_types(tree, path, name, member)
    return tree.declared_types[key]


DECLARED = re.compile(r"([\w:]+(?:\s*<[^;{}()]*?>)?)\s*(?:const\s*)?[&*]*\s*(?:const\s*)?$")
NOT_TYPES = ("return", "else", "new", "delete", "case", "co_return", "throw")


def declaration_types(tree, text, match):
    """Our types of the declaration whose name `match` found, an empty set if it is not
    one of ours, None if it is no declaration."""
    before = text[max(0, match.start() - 120):match.start()]
    declaration = DECLARED.search(before)
    if not declaration:
        return None
    words = IDENT.findall(declaration.group(1))
    if not words or words[-1] in NOT_TYPES or declaration.group(1).rstrip().endswith("::"):
        return None
    # A template's parameter (`const T &element`): a generic call reaches every class.
    if words[-1] in tree.template_parameters:
        return {ANY}
    if words[-1] == "auto":
        start = text[match.end():match.end() + 160]
        init = re.match(r"\s*[={]\s*([^;(]*)(?:\(|;)", start)
        if not init:
            return set()
        found = tree.our_types(init.group(1))
        if not found:
            last = IDENT.findall(init.group(1))
            if last:
                found = set(tree.returns.get(last[-1], ()))
        return found
    return tree.our_types(declaration.group(1))


def nearest_declaration(tree, text, name):
    use = re.compile(r"\b" + re.escape(name) + r"\b\s*(?=[;=,)\[{(:])")
    nearest = None
    for match in use.finditer(text):
        types = declaration_types(tree, text, match)
        if types is not None:
            nearest = types
    return nearest


def argument_types(tree, path, text, start):
    """Our types the first argument of the call whose name ends at `start` may have."""
    match = re.match(r"\s*\(", text[start:])
    if not match:
        return None
    i = depth = 0
    begin = i = start + match.end()
    while i < len(text):
        c = text[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                break
            depth -= 1
        elif c == "," and depth == 0:
            break
        i += 1
    argument = text[begin:i].strip()
    qualified = re.match(r"([A-Za-z_]\w*)\s*::", argument)
    if qualified and qualified.group(1) in tree.classes:
        return {qualified.group(1)}
    if not re.search(r"[\w)]$", argument):
        return None
    return receiver_types(tree, path, text, begin + len(text[begin:i].rstrip()))


def declared_types(tree, path, name, every=False):
    """Our classes a variable or member of that name is declared with, seen from the file."""
    use = re.compile(r"\b" + re.escape(name) + r"\b\s*(?=[;=,)\[{(:])")
    found = set()
    places = [path] + sorted(tree.closure(path) - {path})
    stem = os.path.splitext(path)[0] + ".h"
    if stem in tree.text and stem != path:
        places.insert(1, stem)
    for place in places:
        text = tree.text[place]
        for match in use.finditer(text):
            found.update(declaration_types(tree, text, match) or ())
        if found and not every:
            return found
    return found or None


def kept_members():
    """The `member` lines of the kept list: entry -> (line number, why)."""
    kept = {}
    with open(os.path.join(ROOT, UNREACHED)) as lines:
        for number, line in enumerate(lines, 1):
            match = re.match(r"member\s+([\w:]+(?:\(\w+\))?)\s*:\s*(.*\S)", line)
            if match:
                kept[match.group(1)] = (number, match.group(2))
    return kept


def kept_entry(kept, owner, name, signature):
    """The kept entry that covers `owner::name`, or None. An overload is told apart by the
    type of its first parameter: `id(AppLanguage)`."""
    label = f"{owner}::{name}" if owner else name
    first = re.match(r"\(\s*(?:const\s+)?([\w:]+)", signature or "")
    candidates = [label, owner]
    if first:
        candidates.insert(0, f"{label}({first.group(1)})")
    for entry in candidates:
        if entry and entry in kept:
            return entry
    return None


def main():
    show_kept = "--kept" in sys.argv[1:]
    kept = kept_members()
    kept_found = []
    tree = Tree()
    library = library_names()
    by_name = defaultdict(list)
    for tag in tree.functions:
        by_name[tag["name"]].append(tag)

    properties = set()
    for path in tree.files:
        for line in re.findall(r"Q_PROPERTY\(([^)]*)\)", open(os.path.join(ROOT, path)).read()):
            words = line.split()
            for key in ("READ", "WRITE", "NOTIFY", "RESET"):
                if key in words and words.index(key) + 1 < len(words):
                    properties.add(words[words.index(key) + 1])

    # Lines of the headers' slot sections, up to the next access label.
    slot_lines = set()
    for path in tree.files:
        if not path.endswith(".h"):
            continue
        in_slots = False
        for number, line in enumerate(open(os.path.join(ROOT, path)).read().split("\n"), 1):
            label = line.strip()
            if re.fullmatch(r"(public|protected|private)?\s*(slots|Q_SLOTS)\s*:", label):
                in_slots = True
            elif re.fullmatch(r"(public|protected|private|signals|Q_SIGNALS)\s*:", label):
                in_slots = False
            elif in_slots:
                slot_lines.add((path, number))

    def scope_class(tag):
        return tag.get("scope", "").split("::")[-1] if tag.get("scopeKind") in ("class", "struct") else None

    declared = {}
    covered = set()
    for tag in tree.functions:
        path, name = tag["path"], tag["name"]
        if not (path.startswith("src/") and path.endswith(".h")):
            continue
        owner = scope_class(tag)
        entry = kept_entry(kept, owner or tag.get("scope", ""), name, tag.get("signature"))
        if entry:
            kept_found.append((tag, owner or tag.get("scope", ""), name, entry))
            covered.add(entry)
            continue
        props = tag.get("properties", "").split(",")
        if (name == "main" or name.startswith(("operator", "~")) or name == owner
                or name in PROTOCOL
                or name in properties or tag.get("scopeKind") == "function"
                or (path, tag["line"]) in slot_lines
                or "deleted" in props):
            continue
        if "override" in props:
            family = tree.related(owner)
            # Out-of-line definitions never repeat `override`: only declarations count.
            if not any(scope_class(t) in family and "override" not in t.get("properties", "")
                       and "::" + name not in t.get("pattern", "") for t in by_name[name]):
                continue
        if any(pattern.match(name) for pattern in tree.pasted):
            continue
        key = (owner or tag.get("scope", ""), name)
        declared.setdefault(key, tag)

    # Which of our scopes declare each name, to tell a unique name from a shared one.
    owners = defaultdict(set)
    for tag in tree.functions:
        owners[tag["name"]].add(scope_class(tag) or tag.get("scope", ""))

    wanted = {name for _, name in declared}
    uses = defaultdict(list)  # name -> (path, line, offset)
    for path in tree.files:
        text = tree.text[path]
        for match in IDENT.finditer(text):
            name = match.group(0)
            if name not in wanted:
                continue
            line = text.count("\n", 0, match.start()) + 1
            if (path, line, name) in tree.sites:
                continue
            uses[name].append((path, line, match.start()))

    explain = os.environ.get("FIND_UNCALLED_EXPLAIN")
    family_of = {}
    results = []
    for (owner, name), tag in sorted(declared.items(), key=lambda kv: (kv[1]["path"], kv[1]["line"])):
        is_member = scope_class(tag) is not None
        family = tree.related(owner) if is_member else {owner}
        family_of[(owner, name)] = family
        shared = (name in library) or len(owners[name]) > 1
        header = tag["path"]
        resolved, unsure = False, []
        for path, line, offset in uses[name]:
            text = tree.text[path]
            after = text[offset + len(name):offset + len(name) + 40].lstrip()
            before = text[max(0, offset - 200):offset]
            qualified = re.search(r"([A-Za-z_]\w*)\s*(?:<[^<>;{}]*>)?\s*::\s*$", before)
            access = re.search(r"(\.|->)\s*$", before)
            called = after.startswith(("(", "{", "<")) or (
                not is_member and re.search(r"[&]\s*$", before))
            if qualified:
                qualifiers = {qualified.group(1)} | tree.aliases.get(qualified.group(1), set())
                if qualifiers & family or (not is_member and owner.split("::")[-1] in qualifiers):
                    resolved = True
                    break
                continue
            if access:
                if not after.startswith(("(", "<")):
                    continue
                types = receiver_types(tree, path, text, offset - len(before) + access.start())
                if types is not None:
                    if is_member and (types & family or ANY in types):
                        resolved = True
                        break
                    continue
                if is_member and not shared and header in tree.closure(path):
                    resolved = True
                    break
                unsure.append((path, line))
                continue
            if not called:
                # Passed as a value (a table's factory, a callback): only a name no other
                # function shares can be told apart from a variable's.
                if not is_member and not shared and after.startswith((",", ")")):
                    resolved = True
                    break
                continue
            if is_member:
                # Unqualified: the class's own code, or a subclass's.
                virtual = {"virtual", "override"} & set(tag.get("properties", "").split(","))
                own = family if virtual else tree.descendants(owner)
                if (header in (path, os.path.splitext(path)[0] + ".h") or tree.defines[path] & own
                        or (path.endswith(".h") and tree.opens[path] & own)):
                    resolved = True
                    break
                continue
            if owner and owner.split("::")[-1] in tree.namespaces[path]:
                resolved = True  # unqualified inside its own namespace
                break
            if header in tree.closure(path):
                if not shared:
                    resolved = True
                    break
                types = argument_types(tree, path, text, offset + len(name))
                if types is not None:
                    if types & tree.our_types(tag.get("signature", "")):
                        resolved = True
                        break
                    continue
                unsure.append((path, line))
        if explain == name:
            where = f"{path}:{line}" if resolved else "nowhere"
            print(f"{tag['path']}:{tag['line']}: {owner}::{name} resolved at {where}", file=sys.stderr)
        if not resolved:
            results.append((tag, owner, name, unsure))

    if show_kept:
        seen = set()
        for tag, owner, name, entry in sorted(kept_found, key=lambda k: (k[0]["path"], k[0]["line"])):
            label = f"{owner}::{name}" if owner else name
            if (label, tag["path"]) in seen:
                continue
            seen.add((label, tag["path"]))
            print(f"{tag['path']}:{tag['line']}: {label} kept: {kept[entry][1]}")
        return 0

    for entry, (number, _) in sorted(kept.items(), key=lambda kv: kv[1][0]):
        if entry not in covered:
            print(f"{UNREACHED}:{number}: {entry} is kept but declared nowhere in src/")

    for tag, owner, name, unsure in results:
        label = f"{owner}::{name}" if owner else name
        line = f"{tag['path']}:{tag['line']}: {label}"
        if unsure:
            places = ", ".join(f"{p}:{n}" for p, n in unsure[:4])
            more = f" and {len(unsure) - 4} more" if len(unsure) > 4 else ""
            line += f" (unsure: {places}{more})"
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
