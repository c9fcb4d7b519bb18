#!/usr/bin/env python3
"""vortan --lsp with a real client: headless Neovim opens a script with a mistake in it,
must be shown the checker's finding, and must jump from a call to the routine's header.
Skipped (exit code 77) when Neovim is not installed.

    neovim_test.py VORTAN
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
SCRIPT = """\
PROCEDURE Greet(Name : STRING)
  WRITELN('Hello, ', Name)
ENDPROC

PROCEDURE main
  greet('world')
  WRITELN(Nobody)
ENDPROC
"""
CALL = (6, 2)           # the call of greet: line from 1, column from 0, as Neovim counts
HEADER_LINE = 1         # where the definition is
FINDING = (6, 10, "'NOBODY' is declared nowhere")  # line, column from 0, message start


def main():
    vortan = os.path.abspath(sys.argv[1])
    nvim = shutil.which("nvim")
    if nvim is None:
        print("skipped: Neovim (nvim) is not installed")
        return SKIP
    work = tempfile.mkdtemp(prefix="vortan_lsp_nvim_")
    try:
        script = os.path.join(work, "greet.anx")
        with open(script, "w") as f:
            f.write(SCRIPT)
        result_file = os.path.join(work, "result.json")
        env = dict(os.environ, VORTAN=vortan, LSP_SCRIPT=script, LSP_RESULT=result_file,
                   CALL_LINE=str(CALL[0]), CALL_COL=str(CALL[1]), HOME=work, XDG_STATE_HOME=work)
        lua = os.path.join(os.path.dirname(os.path.abspath(__file__)), "neovim_client.lua")
        subprocess.run([nvim, "--headless", "--clean", "-c", "luafile " + lua], cwd=work, env=env,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=60)
        if not os.path.exists(result_file):
            print("FAIL Neovim wrote no result")
            return 1
        with open(result_file) as f:
            result = json.load(f)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(json.dumps(result))
    failures = []
    found = [(d["lnum"], d["col"], d["message"]) for d in result.get("diagnostics", [])]
    if not any(f[:2] == FINDING[:2] and f[2].startswith(FINDING[2]) for f in found):
        failures.append("the client was not shown %r (it saw %r)" % (FINDING, found))
    if not result.get("jumped") or result.get("cursor") != [HEADER_LINE, 10]:
        failures.append("go to definition left the cursor at %r, not at the header" % result.get("cursor"))
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
