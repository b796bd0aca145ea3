"""scripts/check-walls on a small tree: a clean tree passes, each kind of breach fails and says
where and why.   python3 check_walls_test.py <path of scripts/check-walls>"""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../scripts/check-walls")

TABLE = """
library fmt shared: fmt/*
library sdl private: SDL.h SDL_*.h
module kiln/low: ; sdl
module kiln/window: kiln/* ; sdl
module game/*: game/* kiln/* !kiln/window
module app: game/* kiln/* ; fmt
module tests: * ; *
backend kiln/low/Device.h: kiln/window
"""

# A tree that keeps to the table: public and private headers used where they may be.
CLEAN = {
    "kiln/low/include/kiln/low/Public.h": '#include <fmt/format.h>\n',
    "kiln/low/include/kiln/low/Device.h": '',
    "kiln/low/Private.h": '#include "kiln/low/Public.h"\n',
    "kiln/low/Low.cpp": '#include "kiln/low/Private.h"\n#include <SDL.h>\n#include <vector>\n',
    "kiln/window/include/kiln/window/Window.h": '#include "kiln/low/Public.h"\n',
    "kiln/window/Window.cpp": '#include "kiln/window/Window.h"\n#include "kiln/low/Device.h"\n#include <SDL.h>\n',
    "game/a/A.h": '#include "kiln/low/Public.h"\n',
    "game/b/B.cpp": '#include "game/a/A.h"\n#include <vector>\n',
    "app/App.cpp": '#include "game/a/A.h"\n#include <fmt/format.h>\n',
    "tests/kiln/low/LowTest.cpp": '#include "kiln/low/Private.h"\n#include "kiln/window/Window.h"\n',
    # Lambdas and braces named before the co_await, or only in comments, strings and the operator.
    "game/a/Wait.cpp": ('Routine R(Ref<Door> door) {\n'
                        '    auto ready = [door] { return door && door->IsOpen(); };\n'
                        '    co_await WaitUntil(ready);  // not co_await WaitUntil([door] { ... })\n'
                        '    Log("co_await X({1})");\n'
                        '    co_await Sub(door, points[0]);\n}\n'
                        'auto Child::operator co_await() && { return Awaiter{std::move(*this), {}}; }\n'),
}

BREACHES = [  # (file, its text, what the check says)
    ("game/b/Window.cpp", '#include "kiln/window/Window.h"\n',
     'game/b/Window.cpp:1: includes "kiln/window/Window.h": game/b may not include kiln/window'),
    ("game/b/Sdl.cpp", '\n#include <SDL.h>\n', "game/b/Sdl.cpp:2: includes <SDL.h>: game/b may not include library sdl"),
    ("game/b/Fmt.cpp", '#include <fmt/format.h>\n', "game/b may not include library fmt"),
    ("game/b/Private.cpp", '#include "kiln/low/Private.h"\n',
     'game/b/Private.cpp:1: includes "kiln/low/Private.h": a private header of kiln/low'),
    ("tests/kiln/window/Private.cpp", '#include "kiln/low/Private.h"\n', "a private header of kiln/low"),
    ("kiln/window/Private.cpp", '#include "kiln/low/Private.h"\n', "a private header of kiln/low"),
    ("kiln/low/include/kiln/low/Sdl.h", '#include <SDL.h>\n', "private library sdl in a public header"),
    ("kiln/low/Up.cpp", '#include "kiln/window/Window.h"\n', "kiln/low may not include kiln/window"),
    ("game/b/Device.cpp", '#include "kiln/low/Device.h"\n', "a back-end header, for kiln/window only"),
    ("game/b/Gone.cpp", '#include "game/a/Gone.h"\n', "no such header in the tree"),
    ("kiln/new/New.cpp", '', "module kiln/new has no line in"),
    ("game/b/Lambda.cpp", 'Routine R(Ref<Door> door) {\n  co_await WaitUntil(\n      [door] { return door->IsOpen(); });\n}\n',
     "game/b/Lambda.cpp:2: a lambda made inside a co_await expression"),
    ("game/b/Braced.cpp", 'Routine R() {\n  co_await Fly(Path{a, b});\n}\n',
     "game/b/Braced.cpp:2: a braced temporary made inside a co_await expression"),
]


def run(files, table_text=TABLE):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "docs"))
        with open(os.path.join(root, "docs", "layers.txt"), "w") as table:
            table.write(table_text)
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as source:
                source.write(text)
        done = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


class CheckWalls(unittest.TestCase):
    def test_a_tree_that_keeps_to_the_table_passes(self):
        code, output = run(CLEAN)
        self.assertEqual(code, 0, output)
        self.assertIn(f"{len(CLEAN)} sources keep to the walls", output)

    def test_each_breach_fails_naming_the_file_line_and_wall(self):
        for path, text, said in BREACHES:
            with self.subTest(path):
                code, output = run({**CLEAN, path: text})
                self.assertEqual(code, 1, output)
                self.assertIn(said, output)
                self.assertEqual(output.count("\n  "), 1, output)  # that breach alone

    def test_game_folders_on_floors_refuse_an_include_running_back_up(self):
        floors = TABLE.replace("module game/*: game/* kiln/* !kiln/window\n",
                               "module game/a: kiln/* !kiln/window\nmodule game/b: game/a kiln/* !kiln/window\n")
        code, output = run(CLEAN, floors)
        self.assertEqual(code, 0, output)
        code, output = run({**CLEAN, "game/a/Up.cpp": '#include "game/b/B.h"\n', "game/b/B.h": ''}, floors)
        self.assertEqual(code, 1, output)
        self.assertIn('game/a/Up.cpp:1: includes "game/b/B.h": game/a may not include game/b', output)

    def test_a_line_naming_a_module_listed_later_fails_naming_the_table_line(self):
        upside_down = TABLE.replace("module game/*: game/* kiln/* !kiln/window\n",
                                    "module game/a: game/b kiln/*\nmodule game/b: kiln/*\n")
        code, output = run(CLEAN, upside_down)
        self.assertEqual(code, 1, output)
        self.assertIn("layers.txt:6: game/a may include game/b, whose line comes later", output)


if __name__ == "__main__":
    unittest.main()
