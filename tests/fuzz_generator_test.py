#!/usr/bin/env python3
"""Checks of the script generators of the fuzzing tools (fuzz/scriptgen.py, and
fuzz/scriptgen_engines.py, fuzz/scriptgen_loops.py, fuzz/scriptgen_calls.py and
fuzz/scriptgen_strings.py for the comparison of the engines) that do not need the program: a
seed gives the same bytes in every process, --max-bytes is kept, and long lines are cut where
the program can read them."""
import filecmp
import os
import subprocess
import sys
import tempfile
import unittest

FUZZ_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz")
GENERATOR = os.path.join(FUZZ_DIR, "scriptgen.py")
COMPARISON_GENERATORS = tuple(os.path.join(FUZZ_DIR, "scriptgen_%s.py" % name)
                              for name in ("engines", "loops", "calls", "strings"))
GENERATORS = (GENERATOR,) + COMPARISON_GENERATORS
LINE_LIMIT = 255  # the program drops the rest of a longer line
sys.dont_write_bytecode = True
sys.path.insert(0, FUZZ_DIR)
import scriptgen  # noqa: E402
SEEDS = "0:40"


def generate(out_dir, hash_seed, *extra, generator=GENERATOR):
    # Each process gets its own string hashing: an order that depends on it would show.
    env = dict(os.environ, PYTHONHASHSEED=str(hash_seed), PYTHONDONTWRITEBYTECODE="1")
    subprocess.run([sys.executable, generator, out_dir, "--seeds", SEEDS, *extra], env=env, check=True)
    return sorted(os.listdir(out_dir))


class ScriptGeneratorTest(unittest.TestCase):
    def test_a_seed_gives_the_same_script_in_every_process(self):
        for generator in GENERATORS:
            with self.subTest(generator=os.path.basename(generator)):
                self.check_same_scripts(generator)

    def check_same_scripts(self, generator):
        with tempfile.TemporaryDirectory() as first, tempfile.TemporaryDirectory() as second:
            names = generate(first, 1, generator=generator)
            self.assertEqual(names, generate(second, 2, generator=generator))
            self.assertEqual(len(names), 40)
            _, mismatch, errors = filecmp.cmpfiles(first, second, names, shallow=False)
            self.assertEqual((mismatch, errors), ([], []))
            contents = set()
            for name in names:
                with open(os.path.join(first, name), "rb") as f:
                    contents.add(f.read())
            self.assertEqual(len(contents), len(names), "two seeds gave the same script")

    def test_comparison_scripts_have_no_line_the_program_would_cut(self):
        # A cut line changes the script silently; the engines would still agree on it.
        for generator in COMPARISON_GENERATORS:
            with self.subTest(generator=os.path.basename(generator)), tempfile.TemporaryDirectory() as out:
                for name in generate(out, 0, generator=generator):
                    with open(os.path.join(out, name), "rb") as f:
                        longest = max(len(line) for line in f.read().split(b"\n"))
                    self.assertLessEqual(longest, LINE_LIMIT, name)

    def test_max_bytes_leaves_out_what_does_not_fit(self):
        with tempfile.TemporaryDirectory() as out:
            names = generate(out, 0, "--max-bytes", "8192")
            sizes = [os.path.getsize(os.path.join(out, name)) for name in names]
            self.assertTrue(names)
            self.assertLessEqual(max(sizes), 8192)

    def test_long_lines_are_cut_before_an_operator(self):
        generator = scriptgen.ScriptGenerator(0)
        text = "x := " + " + ".join("'%03d'" % i for i in range(60))
        generator.emit(text, 3)
        self.assertGreater(len(generator.lines), 1)
        self.assertTrue(all(len(line) <= scriptgen.MAX_LINE for line in generator.lines))
        self.assertTrue(all(line.lstrip().startswith("+ ") for line in generator.lines[1:]))
        self.assertEqual(" ".join(line.strip() for line in generator.lines), text)

    def test_a_line_with_no_place_to_cut_is_kept_whole(self):
        # Deep in the indentation the only operator stands where the next line would begin:
        # a cut there gave the same line again, and generating seed 2707 never ended.
        generator = scriptgen.ScriptGenerator(0)
        text = "+ '%s'" % ("a" * 150)
        generator.emit(text, 40)
        self.assertEqual([line.strip() for line in generator.lines], [text])


if __name__ == "__main__":
    unittest.main()
