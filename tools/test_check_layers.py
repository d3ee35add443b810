#!/usr/bin/env python3
"""Tests of check_layers.py on small trees written for each case."""
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_layers  # noqa: E402

# A clean tree: each layer includes the one below; the model reaches the
# platform through an interface that the backend implements; the backend and
# its test use the platform; a test includes its support and a fixture beside it.
CLEAN = {
    "src/rt/Error.hpp": "#pragma once\n#include <string>\n",
    "src/plinth/display/Stage.hpp": '#include "rt/Error.hpp"\n',
    "src/plinth/media/Sound.cpp": '#include "plinth/media/Sound.hpp"\n#include "plinth/platform/Audio.hpp"\n',
    "src/plinth/media/Sound.hpp": "#pragma once\n",
    "src/plinth/platform/Audio.hpp": "#pragma once\n",
    "src/plinth/platform/Window.hpp": "#pragma once\n",
    "src/plinth/sdl/Audio.cpp": '#include <SDL_mixer.h>\n#include "plinth/platform/Audio.hpp"\n',
    "src/plinth/sdl/Window.cpp": '#include <SDL.h>\n#include "plinth/display/Stage.hpp"\n',
    "src/plinth/sdl/Window.hpp": '#pragma once\n#include "plinth/platform/Window.hpp"\n',
    "src/plinth/Lib.cpp": '#include "plinth/platform/Window.hpp"\n',
    "src/corvel/Engine.hpp": '#include "plinth/display/Stage.hpp"\n',
    "src/engine/KEngine.hpp": '#include "corvel/Engine.hpp"\n',
    "src/game/Main.hpp": '#include "engine/KEngine.hpp"\n',
    "src/shell/main.cpp": '#include <SDL.h>\n#include "game/Main.hpp"\n#include "plinth/sdl/Window.hpp"\n',
    "tests/support/Helper.hpp": '#include "shell/Catalogue.hpp"\n',
    "tests/corvel/Fixture.hpp": '#include "corvel/Engine.hpp"\n',
    "tests/corvel/EngineTest.cpp": '#include "Fixture.hpp"\n#include "support/Helper.hpp"\n'
    '#include "plinth/sdl/Window.hpp"\n#include "rt/Error.hpp"\n',
    "tests/plinth/WindowTest.cpp": '#include <SDL.h>\n#include "plinth/sdl/Window.hpp"\n',
    "bench/Bench.cpp": '#include <SDL.h>\n#include "shell/Catalogue.hpp"\n',
}

RULES = check_layers.Rules(
    backend_dirs=("src/plinth/sdl/",),
    shell_entry=("src/shell/main.cpp",),
    platform_users=("tests/plinth/WindowTest.cpp", "bench/"),
)


class CheckLayersTest(unittest.TestCase):
    def findings(self, changes=None, rules=RULES):
        files = dict(CLEAN)
        files.update(changes or {})
        with tempfile.TemporaryDirectory() as tmp:
            root = Path(tmp)
            for rel, text in files.items():
                if text is None:
                    continue
                (root / rel).parent.mkdir(parents=True, exist_ok=True)
                (root / rel).write_text(text)
            return [str(f) for f in check_layers.check(root, rules)]

    def assertFlags(self, changes, where, words):
        found = self.findings(changes)
        self.assertEqual(len(found), 1, found)
        self.assertTrue(found[0].startswith(where + ": "), found)
        for word in words:
            self.assertIn(word, found[0])

    def test_clean_tree_passes(self):
        self.assertEqual(self.findings(), [])

    def test_wrong_way_includes_are_named_with_file_and_line(self):
        cases = [
            ("src/plinth/display/Stage.hpp", '#include "rt/Error.hpp"\n#include "game/Main.hpp"\n', 2, "game/Main.hpp"),
            ("src/rt/Error.hpp", '#pragma once\n#include "plinth/display/Stage.hpp"\n', 2, "plinth/display"),
            ("src/engine/KEngine.hpp", '#include <shell/Catalogue.hpp>\n', 1, "shell/Catalogue.hpp"),
            ("src/corvel/Engine.hpp", '#include "../engine/KEngine.hpp"\n', 1, "../engine/KEngine.hpp"),
        ]
        for rel, text, line, name in cases:
            with self.subTest(rel=rel):
                self.assertFlags({rel: text}, f"{rel}:{line}", [name, "above"])

    def test_a_test_sees_only_its_layer_and_below(self):
        self.assertFlags({"tests/corvel/EngineTest.cpp": '#include "corvel/Engine.hpp"\n#include "game/Main.hpp"\n'},
                         "tests/corvel/EngineTest.cpp:2", ["tests of corvel", "game/Main.hpp"])
        self.assertFlags({"tests/game/Fixture.hpp": "#pragma once\n",
                          "tests/corvel/EngineTest.cpp": '#include "../game/Fixture.hpp"\n'},
                         "tests/corvel/EngineTest.cpp:1", ["tests of corvel", "../game/Fixture.hpp"])

    def test_platform_header_outside_the_backend_fails(self):
        for rel, header in [("src/plinth/display/Stage.hpp", "<SDL.h>"), ("src/corvel/Engine.hpp", "<cairo.h>"),
                            ("src/game/Main.hpp", "<curl/curl.h>"), ("tests/corvel/Fixture.hpp", "<SDL2/SDL.h>"),
                            ("src/shell/Catalogue.cpp", '"SDL_ttf.h"')]:
            with self.subTest(rel=rel):
                self.assertFlags({rel: f"#include {header}\n"}, f"{rel}:1", [header, "backend"])

    def test_posix_file_and_process_headers_are_platform_headers(self):
        for header in ("<fcntl.h>", "<sys/file.h>", "<unistd.h>", "<sys/stat.h>"):
            with self.subTest(header=header):
                text = f"#include <cstdio>\n#include {header}\n"
                self.assertFlags({"src/plinth/net/Store.cpp": text}, "src/plinth/net/Store.cpp:2", [header, "backend"])
                self.assertFlags({"src/rt/Random.cpp": text}, "src/rt/Random.cpp:2", [header, "backend"])
                self.assertEqual(self.findings({"src/plinth/sdl/Files.cpp": text,
                                                "tests/plinth/WindowTest.cpp": text}), [])
        self.assertEqual(self.findings({"src/rt/Random.cpp": "#include <sys/types.h>\n#include <stat.h>\n"}), [])

    def test_the_model_reaches_no_backend_header(self):
        self.assertFlags({"src/plinth/display/Stage.hpp": '#include "plinth/sdl/Window.hpp"\n'},
                         "src/plinth/display/Stage.hpp:1", ["plinth/sdl/Window.hpp", "backend header"])
        self.assertFlags({"src/plinth/Timer.cpp": '#include "sdl/Window.hpp"\n'},
                         "src/plinth/Timer.cpp:1", ["sdl/Window.hpp", "backend header"])

    def test_the_model_may_not_build_a_backend_object_itself(self):
        self.assertFlags({"src/plinth/Lib.cpp": '#include "plinth/platform/Window.hpp"\n#include "plinth/sdl/Window.hpp"\n'},
                         "src/plinth/Lib.cpp:2", ["plinth/sdl/Window.hpp", "backend header"])
        self.assertFlags({"src/plinth/media/Sound.cpp": '#include "plinth/media/Sound.hpp"\n#include <SDL_mixer.h>\n'},
                         "src/plinth/media/Sound.cpp:2", ["<SDL_mixer.h>", "backend"])

    def test_every_backend_folder_of_the_tree_exists(self):
        root = Path(check_layers.__file__).resolve().parent.parent
        for folder in check_layers.BACKEND_DIRS:
            with self.subTest(folder=folder):
                self.assertTrue((root / folder).is_dir())

    def test_a_second_backend_folder_is_one_more_entry(self):
        changes = {"src/plinth/headless/Window.cpp": '#include <SDL.h>\n#include "plinth/headless/Window.hpp"\n',
                   "src/plinth/headless/Window.hpp": "#pragma once\n"}
        self.assertEqual(len(self.findings(changes)), 1)
        rules = check_layers.Rules(**{**RULES.__dict__, "backend_dirs": ("src/plinth/sdl/", "src/plinth/headless/")})
        self.assertEqual(self.findings(changes, rules), [])

    def test_commented_includes_and_product_code_reaching_tests(self):
        self.assertEqual(self.findings({"src/rt/Error.hpp": '// #include "game/Main.hpp"\n/* #include <SDL.h>\n'
                                                            '#include "shell/X.hpp" */\n'}), [])
        self.assertFlags({"src/game/Main.hpp": '#include "support/Helper.hpp"\n'}, "src/game/Main.hpp:1",
                         ["test code"])

    def test_an_unknown_layer_folder_fails(self):
        self.assertFlags({"src/tools/Thing.cpp": "\n"}, "src/tools/Thing.cpp:1", ["not a layer"])

    def test_the_command_fails_with_the_findings_on_stdout(self):
        with tempfile.TemporaryDirectory() as tmp:
            (Path(tmp) / "src/rt").mkdir(parents=True)
            (Path(tmp) / "src/rt/A.hpp").write_text('#include "game/Main.hpp"\n')
            run = subprocess.run([sys.executable, check_layers.__file__, tmp], capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn("src/rt/A.hpp:1: rt may not include game/Main.hpp", run.stdout)


if __name__ == "__main__":
    unittest.main()
