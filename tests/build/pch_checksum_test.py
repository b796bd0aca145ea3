"""cmake/pch-checksum on a small header compiled with clang in two clones: the checksum it writes
beside the precompiled header is the same in both, and changes with what the header is made of.
    python3 pch_checksum_test.py <path of cmake/pch-checksum> <clang++>"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CLANG = sys.argv.pop(2) if len(sys.argv) > 2 else shutil.which("clang++")
CHECKSUM = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../cmake/pch-checksum"))

FILES = {
    "include/lib/Part.h": "#pragma once\nstruct Part { int size = 2; };\n",
    "build/pch.hxx": '#include <vector>\n#include "lib/Part.h"\n',
}


class PchChecksum(unittest.TestCase):
    def clone(self, root, files=FILES):
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
            with open(os.path.join(root, name), "w") as f:
                f.write(text)
        return root

    def compile(self, root, output="build/pch.hxx.pch", header="build/pch.hxx"):
        """The compile as a build would launch it: absolute paths of the clone in the arguments."""
        out = os.path.join(root, output)
        command = [sys.executable, CHECKSUM, root, os.path.join(root, "build"), CLANG, "-std=c++20",
                   "-I" + os.path.join(root, "include"), "-Xclang", "-fno-pch-timestamp", "-x", "c++-header",
                   "-MD", "-MF", out + ".d", "-o", out, "-c", os.path.join(root, header)]
        return subprocess.run(command, capture_output=True, text=True, cwd=os.path.join(root, "build"))

    def sum_of(self, root):
        with open(os.path.join(root, "build/pch.hxx.pch.sum")) as f:
            return f.read()

    def test_two_clones_write_the_same_checksum_and_an_edit_changes_it(self):
        with tempfile.TemporaryDirectory() as a, tempfile.TemporaryDirectory() as b:
            for root in (self.clone(a), self.clone(b)):
                result = self.compile(root)
                self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(self.sum_of(a), self.sum_of(b))
            # What ccache would otherwise hash differs: the header records its clone's paths.
            with open(os.path.join(a, "build/pch.hxx.pch"), "rb") as fa, open(os.path.join(b, "build/pch.hxx.pch"), "rb") as fb:
                self.assertNotEqual(fa.read(), fb.read())

            self.clone(b, {"include/lib/Part.h": "#pragma once\nstruct Part { int size = 3; };\n"})
            self.assertEqual(self.compile(b).returncode, 0)
            self.assertNotEqual(self.sum_of(a), self.sum_of(b))

    def test_a_failed_compile_leaves_no_checksum(self):
        with tempfile.TemporaryDirectory() as a:
            self.clone(a)
            self.assertEqual(self.compile(a).returncode, 0)
            self.clone(a, {"include/lib/Part.h": "struct Part { int size = ; };\n"})
            result = self.compile(a)
            self.assertNotEqual(result.returncode, 0)
            self.assertIn("Part.h", result.stderr)  # the compiler's own message comes through
            self.assertFalse(os.path.exists(os.path.join(a, "build/pch.hxx.pch.sum")))

    def test_other_compiles_only_run_the_compiler(self):
        with tempfile.TemporaryDirectory() as a:
            self.clone(a, {**FILES, "build/unit.cpp": '#include "lib/Part.h"\nint size() { return Part{}.size; }\n'})
            out = os.path.join(a, "build/unit.o")
            result = subprocess.run([sys.executable, CHECKSUM, a, os.path.join(a, "build"), CLANG, "-I" + os.path.join(a, "include"),
                                     "-o", out, "-c", os.path.join(a, "build/unit.cpp")], capture_output=True, text=True)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertTrue(os.path.exists(out))
            self.assertEqual([f for f in os.listdir(os.path.join(a, "build")) if f.endswith(".sum")], [])


if __name__ == "__main__":
    unittest.main()
