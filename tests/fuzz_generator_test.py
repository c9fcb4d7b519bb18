#!/usr/bin/env python3
"""Checks of the script generator of the fuzzing tools (fuzz/scriptgen.py) that do not need the
program: a seed gives the same bytes in every process, and --max-bytes is kept."""
import filecmp
import os
import subprocess
import sys
import tempfile
import unittest

GENERATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz", "scriptgen.py")
SEEDS = "0:40"


def generate(out_dir, hash_seed, *extra):
    # Each process gets its own string hashing: an order that depends on it would show.
    env = dict(os.environ, PYTHONHASHSEED=str(hash_seed), PYTHONDONTWRITEBYTECODE="1")
    subprocess.run([sys.executable, GENERATOR, out_dir, "--seeds", SEEDS, *extra], env=env, check=True)
    return sorted(os.listdir(out_dir))


class ScriptGeneratorTest(unittest.TestCase):
    def test_a_seed_gives_the_same_script_in_every_process(self):
        with tempfile.TemporaryDirectory() as first, tempfile.TemporaryDirectory() as second:
            names = generate(first, 1)
            self.assertEqual(names, generate(second, 2))
            self.assertEqual(len(names), 40)
            _, mismatch, errors = filecmp.cmpfiles(first, second, names, shallow=False)
            self.assertEqual((mismatch, errors), ([], []))
            contents = set()
            for name in names:
                with open(os.path.join(first, name), "rb") as f:
                    contents.add(f.read())
            self.assertEqual(len(contents), len(names), "two seeds gave the same script")

    def test_max_bytes_leaves_out_what_does_not_fit(self):
        with tempfile.TemporaryDirectory() as out:
            names = generate(out, 0, "--max-bytes", "8192")
            sizes = [os.path.getsize(os.path.join(out, name)) for name in names]
            self.assertTrue(names)
            self.assertLessEqual(max(sizes), 8192)


if __name__ == "__main__":
    unittest.main()
