"""The folder-order check on a tiny game tree: level/Map.h reaches up into app/."""

import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
CHECKER = HERE.parents[2] / "tools" / "layercheck" / "layercheck.py"


def run(game_dir):
    return subprocess.run([sys.executable, str(CHECKER), str(game_dir)], capture_output=True, text=True)


class LayerCheck(unittest.TestCase):
    def test_a_header_that_includes_a_later_folder_fails_naming_the_include(self):
        r = run(HERE / "game")
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertIn("game/level/Map.h:4: includes game/app/Top.h, but app/ comes after level/", r.stderr)
        # Its own folder and earlier folders are fine, and so is a later folder reaching down.
        self.assertNotIn("Base.h,", r.stderr)
        self.assertNotIn("Other.h", r.stderr)
        self.assertNotIn("Top.h:", r.stderr)

    def test_the_tree_without_the_upward_include_passes(self):
        with tempfile.TemporaryDirectory() as tmp:
            tree = pathlib.Path(tmp) / "game"
            shutil.copytree(HERE / "game", tree)
            m = tree / "level" / "Map.h"
            m.write_text("".join(l for l in m.read_text().splitlines(True) if "game/app/" not in l))
            r = run(tree)
            self.assertEqual(r.returncode, 0, r.stderr)

    def test_a_folder_outside_the_order_is_named(self):
        with tempfile.TemporaryDirectory() as tmp:
            tree = pathlib.Path(tmp) / "game"
            (tree / "gameplay").mkdir(parents=True)
            (tree / "gameplay" / "Hand.h").write_text("#pragma once\n")
            r = run(tree)
            self.assertEqual(r.returncode, 1)
            self.assertIn("folder 'gameplay' is not in the order", r.stderr)


if __name__ == "__main__":
    unittest.main()
