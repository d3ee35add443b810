#!/usr/bin/env python3
"""Checks the include rules between the layers; prints file:line for each break.

    tools/check_layers.py [ROOT]     (ROOT defaults to the repository)

The rules, over every C++ file under src/, tests/ and bench/:
  1. Includes run down the layers only: a layer may include its own headers and
     those of the layers below it (LAYERS, lowest first). tests/<layer> may
     include what that layer may, plus tests/support; the support folder and
     the benchmarks may include every layer.
  2. A platform library header or a POSIX file header (PLATFORM_HEADERS) is
     included only in Plinth's backend folders (BACKEND_DIRS), the shell's
     entry, the test programs' entries and the tests that drive a backend with
     platform calls or work on real files and processes.
  3. A backend's own headers are included only by the backends, the shell's
     entry, tests and benchmarks: the model never reaches into a backend.

Exit status: 0 when the tree keeps every rule, 1 otherwise.
"""
from __future__ import annotations

import re
import sys
from dataclasses import dataclass, field
from pathlib import Path

# Lowest first; the same list as cmake/BrimvexLayer.cmake.
LAYERS = ("rt", "plinth", "corvel", "engine", "game", "shell")

# Plinth's backend folders: the only code that talks to the platform libraries.
# Each implements interfaces of src/plinth/platform/ (and net/URLTransport.hpp);
# sdl/SdlPlatform.cpp puts the default ones together.
BACKEND_DIRS = (
    "src/plinth/sdl/",  # window, input, renderer, desktop, images, fonts, sound
    "src/plinth/cairo/",  # vector drawing into bitmaps and shape textures
    "src/plinth/curl/",  # URL transfers
    "src/plinth/headless/",  # the window of runs without a display
    "src/plinth/posix/",  # files: atomic replace, locks
)

# The shell's entry, which may pick and start a backend.
SHELL_ENTRY = ("src/shell/main.cpp", "src/shell/ApplicationMain.cpp")

# Outside src/: the test programs' own entries, the tests that drive a backend
# with platform events or read its renderer back (the game's replay harness
# among them), the tests that work on real files and processes (the store's:
# files made unreadable, processes killed mid-save, a second instance, the
# file backend's system calls), the fake file system, the window manager the
# X server tests play, and the benchmarks (which measure the engine against code
# written on the platform directly).
PLATFORM_USERS = (
    "tests/support/hook/",
    "tests/support/Replay.hpp",
    "tests/support/NoFilePrivileges.hpp",
    "tests/support/FakeFileSystem.hpp",
    "tests/support/StandInWindowManager.hpp",
    "tests/plinth/LibTest.cpp",
    "tests/plinth/PosixFileSystemTest.cpp",
    "tests/plinth/SdlAudioDeviceTest.cpp",
    "tests/plinth/SdlDesktopTest.cpp",
    "tests/plinth/SdlInputTest.cpp",
    "tests/plinth/StageRendererTest.cpp",
    "tests/plinth/StageRendererShortcutTest.cpp",
    "tests/plinth/SharedObjectTest.cpp",
    "tests/plinth/SharedObjectKillTest.cpp",
    "tests/plinth/SoundWorkerTest.cpp",
    "tests/plinth/URLLoaderTest.cpp",
    "tests/corvel/InputSdlTest.cpp",
    "tests/engine/KDataTest.cpp",
    "tests/game/ScoreHubTest.cpp",
    "tests/shell/StartupTest.cpp",
    "bench/",
)

# Headers of the platform libraries, and the POSIX file and process calls,
# matched against the included name.
PLATFORM_HEADERS = re.compile(
    r"^(SDL2?/|SDL[_.\w]*\.h$|cairo|curl/|X11/|GL/|GLES\d*/|EGL/|vulkan/|"
    r"alsa/|pulse/|ft2build\.h$|freetype/|png\.h$|jpeglib\.h$|ogg/|vorbis/|"
    r"mpg123\.h$|AL/|wayland-|"
    r"fcntl\.h$|sys/file\.h$|unistd\.h$|sys/stat\.h$)"
)

SOURCE_SUFFIXES = {".cpp", ".cc", ".cxx", ".hpp", ".h", ".hh", ".inl", ".ipp"}
SCANNED_DIRS = ("src", "tests", "bench")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


@dataclass(frozen=True)
class Rules:
    layers: tuple = LAYERS
    backend_dirs: tuple = BACKEND_DIRS
    shell_entry: tuple = SHELL_ENTRY
    platform_users: tuple = PLATFORM_USERS


@dataclass
class Finding:
    path: str
    line: int
    message: str

    def __str__(self) -> str:
        return f"{self.path}:{self.line}: {self.message}"


@dataclass
class Where:
    """Where a file sits: its layer, and whether it is a test, support or a benchmark."""

    kind: str  # "src", "tests", "support", "bench"
    layer: str | None = None


def _under(rel: str, prefixes) -> bool:
    return any(rel == p or (p.endswith("/") and rel.startswith(p)) for p in prefixes)


def _includes(text: str):
    """Yields (line number, delimiter, name) of each #include outside comments."""
    in_block = False
    for number, line in enumerate(text.splitlines(), 1):
        code = ""
        i = 0
        while i < len(line):
            if in_block:
                end = line.find("*/", i)
                if end < 0:
                    i = len(line)
                else:
                    in_block, i = False, end + 2
            elif line.startswith("/*", i):
                in_block, i = True, i + 2
            elif line.startswith("//", i):
                break
            else:
                code += line[i]
                i += 1
        m = INCLUDE.match(code)
        if m:
            yield number, m.group(1), m.group(2)


class Checker:
    def __init__(self, root: Path, rules: Rules = Rules()):
        self.root = root
        self.rules = rules
        self.rank = {name: i for i, name in enumerate(rules.layers)}
        self.findings: list[Finding] = []

    def where(self, rel: str) -> Where | None:
        parts = rel.split("/")
        if parts[0] == "src" and len(parts) > 2:
            return Where("src", parts[1])
        if parts[0] == "tests" and len(parts) > 2:
            return Where("support") if parts[1] == "support" else Where("tests", parts[1])
        if parts[0] == "bench":
            return Where("bench")
        return None

    def target(self, source: Path, name: str, beside: bool) -> tuple[str, str | None, str | None]:
        """What an include names, and its path from the root when known:
        ("layer", L, path), ("support", None, path), ("tests", L, path) for
        another test folder, or ("local", None, None) for anything else."""
        near = (source.parent / name).resolve()
        if beside and near.is_file():
            try:
                rel = near.relative_to(self.root.resolve()).as_posix()
            except ValueError:
                return "local", None, None
            w = self.where(rel)
            if w is None:
                return "local", None, None
            if w.kind == "src":
                return "layer", w.layer, rel
            if w.kind == "tests":
                return "tests", w.layer, rel
            return w.kind, None, rel
        head = name.split("/", 1)[0]
        if head in self.rank and "/" in name:
            return "layer", head, "src/" + name
        if head == "support" and "/" in name:
            return "support", None, "tests/" + name
        return "local", None, None

    def report(self, rel: str, line: int, message: str) -> None:
        self.findings.append(Finding(rel, line, message))

    def chain(self) -> str:
        return " -> ".join(self.rules.layers)

    def check_file(self, path: Path, rel: str) -> None:
        """Checks one file."""
        w = self.where(rel)
        text = path.read_text(encoding="utf-8", errors="replace")
        r = self.rules
        in_backend = _under(rel, r.backend_dirs)
        platform_ok = in_backend or _under(rel, r.shell_entry) or _under(rel, r.platform_users)
        backend_ok = in_backend or _under(rel, r.shell_entry) or w.kind in ("tests", "support", "bench")
        own = w.layer if w.kind in ("src", "tests") else None
        if own is not None and own not in self.rank:
            self.report(rel, 1, f"'{own}' is not a layer ({self.chain()}); add it to the lists in "
                        "tools/check_layers.py and cmake/BrimvexLayer.cmake")
            return
        for number, delim, name in _includes(text):
            if PLATFORM_HEADERS.match(name):
                if not platform_ok:
                    dirs = ", ".join(r.backend_dirs)
                    shown = f"<{name}>" if delim == "<" else f'"{name}"'
                    self.report(rel, number, f"platform header {shown} outside Plinth's backend ({dirs}): "
                                "put the call in a backend behind an interface of the model")
                continue
            kind, layer, target = self.target(path, name, beside=delim == '"')
            if kind == "layer":
                if own is not None and self.rank[layer] > self.rank[own]:
                    what = "tests of " + own if w.kind == "tests" else own
                    self.report(rel, number, f"{what} may not include {name}: '{layer}' is above "
                                f"'{own}' (includes run down {self.chain()})")
                if _under(target, r.backend_dirs) and not backend_ok:
                    self.report(rel, number, f"{name} is a backend header: the model reaches a "
                                "backend only through its interfaces")
            elif kind in ("support", "tests") and w.kind == "src":
                self.report(rel, number, f"{name}: product code may not include test code")
            elif kind == "tests" and w.kind == "tests" and self.rank.get(layer, -1) > self.rank[own]:
                self.report(rel, number, f"tests of {own} may not include {name}: the tests of "
                            f"'{layer}' are above them (includes run down {self.chain()})")

    def run(self) -> list[Finding]:
        for top in SCANNED_DIRS:
            base = self.root / top
            if not base.is_dir():
                continue
            for path in sorted(base.rglob("*")):
                if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                    continue
                rel = path.relative_to(self.root).as_posix()
                if self.where(rel) is None:
                    continue
                self.check_file(path, rel)
        return self.findings


def check(root: Path, rules: Rules = Rules()) -> list[Finding]:
    return Checker(root, rules).run()


def run_checker(argv: list[str], check_tree, summary) -> int:
    """Checks ROOT (argv[1], else the repository) with check_tree, prints each
    finding on stdout and summary(count) on stderr; 1 when anything was found."""
    root = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent
    findings = check_tree(root)
    for f in findings:
        print(f)
    if findings:
        print(summary(len(findings)), file=sys.stderr)
        return 1
    return 0


def main(argv: list[str]) -> int:
    return run_checker(argv, check, lambda n: f"check_layers: {n} break(s) of the layer rules")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
