#!/usr/bin/env python3
"""Checks that every class with statics is in its layer's class list.

    tools/check_class_lists.py [ROOT]     (ROOT defaults to the repository)

The one reset (rt::ClassRegistry::resetStatics) and the start-up's static
initialisers reach a class only through its layer's class list:
src/<layer>/LayerClasses.cpp, and src/shell/ClassList.cpp for the shell. A
class whose class information gets a static initialiser (`initStatics = `) or
statics by name (`addStatic(`) but is missing from that list would keep its
statics from one test to the next and would not be initialised at start-up.
Prints file:line for each such class.

Exit status: 0 when every such class is listed, 1 otherwise.
"""
from __future__ import annotations

import re
import sys
from pathlib import Path

from check_layers import LAYERS, run_checker

LIST_FILES = {"shell": "src/shell/ClassList.cpp"}

# A function that gives a class's information: `const rt::ClassInfo& Name::staticClassInfo() {`
# for a class of the code, or a free `const rt::ClassInfo& nameClassInfo() {`.
DEFINITION = re.compile(r"^const (?:::)?rt::ClassInfo& ((?:\w+::)*\w+)\(\) \{", re.M)
# Statics given to class information being built (`c` is the builder's parameter).
STATICS = re.compile(r"\bc\.(?:initStatics\s*=\s*(?:&(\w+)::initStatics)?|addStatic\s*\()")


def list_file(layer: str) -> str:
    return LIST_FILES.get(layer, f"src/{layer}/LayerClasses.cpp")


def called_as(function: str) -> str:
    """How a list names the function: `Image::staticClassInfo()`, `tileTypeClassInfo()`."""
    parts = function.split("::")
    return "::".join(parts[-2:]) if parts[-1] == "staticClassInfo" else parts[-1]


def classes_with_statics(text: str):
    """Yields (line number, function) for each class information function whose
    class gets statics: from inside its body, from `&Name::initStatics`, or from
    a helper written before it (a helper's statics go to the next one)."""
    definitions = [(m.start(), text.find("\n}", m.end()), m.group(1)) for m in DEFINITION.finditer(text)]
    found = {}
    for m in STATICS.finditer(text):
        at = m.start()
        if m.group(1):
            function = m.group(1) + "::staticClassInfo"
            owner = next((d for d in definitions if d[2].endswith(function)), None)
        else:
            owner = next((d for d in definitions if d[0] < at < d[1]), None)
            owner = owner or next((d for d in definitions if d[0] > at), None)
            function = owner[2] if owner else None
        if function and function not in found:
            found[function] = text.count("\n", 0, owner[0] if owner else at) + 1
    for function, line in sorted(found.items(), key=lambda item: item[1]):
        yield line, function


def check(root: Path) -> list[str]:
    findings = []
    for layer in LAYERS:
        base = root / "src" / layer
        if not base.is_dir():
            continue
        listing = root / list_file(layer)
        listed = listing.read_text(encoding="utf-8") if listing.is_file() else ""
        for path in sorted(base.rglob("*.cpp")):
            rel = path.relative_to(root).as_posix()
            for line, function in classes_with_statics(path.read_text(encoding="utf-8", errors="replace")):
                name = called_as(function)
                if not re.search(rf"\b{re.escape(name)}\(\)", listed):
                    findings.append(f"{rel}:{line}: the class of {name}() has statics but is not in "
                                    f"{list_file(layer)}: the reset between tests and the start-up's "
                                    "static initialisers do not reach it")
    return findings


def main(argv: list[str]) -> int:
    return run_checker(
        argv, check, lambda n: f"check_class_lists: {n} class(es) with statics left out of the class lists")

if __name__ == "__main__":
    sys.exit(main(sys.argv))
