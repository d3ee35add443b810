#!/usr/bin/env python3
"""Tests of check_class_lists.py on small trees written for each case."""
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_class_lists  # noqa: E402

SFX = """namespace {
void addMembersByName(rt::ClassInfo& c) {
  c.initStatics = &Sfx::initStatics;
}
}  // namespace

const rt::ClassInfo& Sfx::staticClassInfo() {
  static const rt::ClassInfo info("com.corvel.Sfx", &rt::Object::staticClassInfo(), {}, addMembersByName);
  return info;
}
"""
IMAGE = """const rt::ClassInfo& Image::staticClassInfo() {
  static const rt::ClassInfo info("com.corvel.graphics.Image", nullptr, {}, [](rt::ClassInfo& c) {
    c.addMember("angle", rt::fieldMember(&Image::angle));
    c.addStatic("mirrors", [] { return rt::Value(0); });
  });
  return info;
}
"""
TILES = """const rt::ClassInfo& tileTypeClassInfo() {
  static const rt::ClassInfo info("com.corvel.masks.TileType", nullptr, {}, [](rt::ClassInfo& c) {
    c.addStatic("EMPTY", [] { return rt::Value(0); });
  });
  return info;
}
"""
KEY = """void addKey(rt::ClassInfo& c, const char* name, int code) {
  c.addStatic(name, [code] { return rt::Value(code); });
}

const rt::ClassInfo& Key::staticClassInfo() {
  static const rt::ClassInfo info("com.corvel.utils.Key", nullptr, {}, [](rt::ClassInfo& c) { addKey(c, "A", 65); });
  return info;
}
"""
PLAIN = """const rt::ClassInfo& Entity::staticClassInfo() {
  static const rt::ClassInfo info("com.corvel.Entity", nullptr, {}, [](rt::ClassInfo& c) {
    c.addMember("x", rt::fieldMember(&Entity::x));
  });
  return info;
}
"""
SHELL = """const rt::ClassInfo& ApplicationMain::staticClassInfo() {
  static const rt::ClassInfo info("ApplicationMain", nullptr, {}, [](rt::ClassInfo& c) {
    c.initStatics = [] { forceWidth = 0; };
  });
  return info;
}
"""
LISTED = "&Key::staticClassInfo(),\n&Sfx::staticClassInfo(),\n&graphics::Image::staticClassInfo(),\n&masks::tileTypeClassInfo(),\n"

CLEAN = {
    "src/corvel/Sfx.cpp": SFX,
    "src/corvel/graphics/Image.cpp": IMAGE,
    "src/corvel/masks/TileType.cpp": TILES,
    "src/corvel/utils/Key.cpp": KEY,
    "src/corvel/Entity.cpp": PLAIN,
    "src/corvel/LayerClasses.cpp": LISTED,
    "src/shell/ApplicationMain.cpp": SHELL,
    "src/shell/ClassList.cpp": "&ApplicationMain::staticClassInfo(),\n",
}


class CheckClassListsTest(unittest.TestCase):
    def findings(self, changes=None):
        files = dict(CLEAN)
        files.update(changes or {})
        with tempfile.TemporaryDirectory() as tmp:
            root = Path(tmp)
            for rel, text in files.items():
                (root / rel).parent.mkdir(parents=True, exist_ok=True)
                (root / rel).write_text(text)
            return check_class_lists.check(root)

    def test_listed_classes_and_classes_without_statics_pass(self):
        self.assertEqual(self.findings(), [])

    def test_a_class_with_statics_left_out_of_its_layers_list_is_named_where_its_information_is_made(self):
        cases = [  # (list without the class, file, line, name)
            (LISTED.replace("&Sfx::staticClassInfo(),\n", ""), "src/corvel/Sfx.cpp", 7, "Sfx::staticClassInfo()"),
            (LISTED.replace("&graphics::Image::staticClassInfo(),\n", ""), "src/corvel/graphics/Image.cpp", 1,
             "Image::staticClassInfo()"),
            (LISTED.replace("&Key::staticClassInfo(),\n", ""), "src/corvel/utils/Key.cpp", 5, "Key::staticClassInfo()"),
            (LISTED.replace("&masks::tileTypeClassInfo(),\n", ""), "src/corvel/masks/TileType.cpp", 1,
             "tileTypeClassInfo()"),
        ]
        for listing, where, line, name in cases:
            with self.subTest(name=name):
                found = self.findings({"src/corvel/LayerClasses.cpp": listing})
                self.assertEqual(len(found), 1, found)
                self.assertTrue(found[0].startswith(f"{where}:{line}: the class of {name} has statics"), found)
                self.assertIn("src/corvel/LayerClasses.cpp", found[0])

    def test_the_shell_keeps_its_classes_in_the_programs_list(self):
        found = self.findings({"src/shell/ClassList.cpp": ""})
        self.assertEqual(len(found), 1, found)
        self.assertTrue(found[0].startswith("src/shell/ApplicationMain.cpp:1:"), found)
        self.assertIn("src/shell/ClassList.cpp", found[0])

    def test_a_class_listed_in_another_layer_does_not_count(self):
        found = self.findings({"src/corvel/LayerClasses.cpp": LISTED.replace("&Sfx::staticClassInfo(),\n", ""),
                               "src/engine/LayerClasses.cpp": "&Sfx::staticClassInfo(),\n"})
        self.assertEqual(len(found), 1, found)

    def test_the_real_tree_lists_every_class_with_statics(self):
        root = Path(__file__).resolve().parent.parent
        self.assertEqual(check_class_lists.check(root), [])


if __name__ == "__main__":
    unittest.main()
