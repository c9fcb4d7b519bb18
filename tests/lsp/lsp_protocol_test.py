#!/usr/bin/env python3
"""vortan --lsp at the protocol level: a client opens a script, asks every question the
server answers and checks the answers; edits the script into a broken state and back and
checks the diagnostics each time; and goes through the server's life cycle and its errors.

    lsp_protocol_test.py VORTAN
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lsp_client import Client, ServerEnded  # noqa: E402

SCRIPT = """\
{ Sums the first counts and shows the square root of the total. }
VAR
  Total : INTEGER;
ENDVAR

PROCEDURE AddUp(Amount : INTEGER)
  Total := Total + Amount
ENDPROC

PROCEDURE main
  VAR count : INTEGER; ratio : REAL ENDVAR
  count := 0
  WHILE count < 3
    addup(count)
    count := count + 1
  WEND
  IF total > 2 THEN
    ratio := sqrt(Total)
    WRITELN(ratio : 0)
  ENDIF
ENDPROC

FUNCTION Half(Total : REAL) : REAL
  Half := Total / 2
ENDFUNC
"""
URI = "file:///tmp/lsp%20case/sums.anx"
LINES = SCRIPT.splitlines()

# Protocol error codes.
PARSE_ERROR, INVALID_REQUEST, METHOD_NOT_FOUND = -32700, -32600, -32601
INVALID_PARAMS, NOT_INITIALIZED = -32602, -32002


def place(word, line):
    """The position of the first whole `word` on the (0-based) line."""
    match = re.search(r"(?<![\w])" + re.escape(word) + r"(?![\w])", LINES[line])
    assert match, (word, line)
    return {"line": line, "character": match.start()}


def at(word, line, **extra):
    return dict({"textDocument": {"uri": URI}, "position": place(word, line)}, **extra)


def span(word, line):
    start = place(word, line)
    return (line, start["character"], start["character"] + len(word))


def spans_of(locations):
    return sorted((l["range"]["start"]["line"], l["range"]["start"]["character"],
                   l["range"]["end"]["character"]) for l in locations)


def hover_text(result):
    return result["contents"]["value"] if result else ""


def has_all(*parts):
    def check(result):
        text = hover_text(result)
        missing = [p for p in parts if p not in text]
        return not missing, "missing %s in %r" % (missing, text)
    return check


def equals(expected, convert=lambda r: r):
    def check(result):
        got = convert(result)
        return got == expected, "expected %r, got %r" % (expected, got)
    return check


def completion_check(result):
    items = {i["label"]: i for i in result["items"]}
    wanted = {"WHILE": None, "ENDPROC": None, "sqrt": "sqrt(${1:x})", "copy": "copy(${1:s}, ${2:index}, ${3:count})",
              "AddUp": "AddUp(${1:Amount})", "count": None, "ratio": None, "Total": None}
    for label, insert in wanted.items():
        if label not in items:
            return False, "no item %s" % label
        if insert and items[label].get("insertText") != insert:
            return False, "%s inserts %r" % (label, items[label].get("insertText"))
    if "Amount" in items:
        return False, "AddUp's parameter offered inside main"
    return True, ""


def symbols_outline(result):
    return [(s["name"], [c["name"] for c in s.get("children", [])]) for s in result]


def folds(result):
    return sorted((r["startLine"], r["endLine"]) for r in result)


def rename_spans(result):
    edits = result["changes"][URI]
    assert all(e["newText"] == "n" for e in edits)
    return spans_of(edits)


def error_code(response):
    return response.get("error", {}).get("code")


COUNT_SPANS = sorted([span("count", 10), span("count", 11), span("count", 12), span("count", 13),
                      span("count", 14), (14, 13, 18)])
GLOBAL_TOTAL = sorted([span("Total", 2), span("Total", 6), (6, 11, 16), span("total", 16), span("Total", 17)])

# (what, method, params, check of the result)
QUESTIONS = [
    ("hover on a built-in", "textDocument/hover", at("sqrt", 17),
     has_all("sqrt(x: REAL): REAL", "square root")),
    ("hover on a statement keyword", "textDocument/hover", at("WRITELN", 18), equals(None)),
    ("hover on a local", "textDocument/hover", at("count", 13),
     has_all("count : INTEGER", "local variable of MAIN", "line 11")),
    ("hover on a parameter", "textDocument/hover", at("Amount", 6),
     has_all("Amount : INTEGER", "local variable of ADDUP", "line 6")),
    ("hover on a global in another case", "textDocument/hover", at("total", 16),
     has_all("Total : INTEGER", "global variable", "line 3")),
    ("hover on a parameter hiding a global", "textDocument/hover", at("Total", 23),
     has_all("Total : REAL", "local variable of HALF")),
    ("hover on a routine", "textDocument/hover", at("addup", 13),
     has_all("PROCEDURE AddUp(Amount : INTEGER)", "line 6")),
    ("hover on a keyword", "textDocument/hover", at("WHILE", 12), equals(None)),
    ("completion", "textDocument/completion", at("addup", 13), completion_check),
    ("definition of a routine", "textDocument/definition", at("addup", 13),
     equals(span("AddUp", 5), lambda r: spans_of([r])[0])),
    ("definition of a local", "textDocument/definition", dict(at("count", 14), position={"line": 14, "character": 15}),
     equals(span("count", 10), lambda r: spans_of([r])[0])),
    ("definition of a keyword", "textDocument/definition", at("WEND", 15), equals(None)),
    ("references of a global", "textDocument/references", at("Total", 6, context={"includeDeclaration": True}),
     equals(GLOBAL_TOTAL, spans_of)),
    ("references without the declaration", "textDocument/references",
     at("Total", 17, context={"includeDeclaration": False}), equals(GLOBAL_TOTAL[1:], spans_of)),
    ("references of a routine", "textDocument/references", at("AddUp", 5, context={"includeDeclaration": True}),
     equals(sorted([span("AddUp", 5), span("addup", 13)]), spans_of)),
    ("rename a local", "textDocument/rename", at("count", 11, newName="n"), equals(COUNT_SPANS, rename_spans)),
    ("document symbols", "textDocument/documentSymbol", {"textDocument": {"uri": URI}},
     equals([("Total", []), ("AddUp", ["Amount"]), ("main", ["count", "ratio"]), ("Half", ["Total"])],
            symbols_outline)),
    ("folding ranges", "textDocument/foldingRange", {"textDocument": {"uri": URI}},
     equals([(5, 7), (9, 20), (12, 15), (16, 19), (22, 24)], folds)),
]

# (what, method, params, expected error code)
REFUSALS = [
    ("rename to a keyword", "textDocument/rename", at("count", 11, newName="While"), INVALID_PARAMS),
    ("rename to two words", "textDocument/rename", at("count", 11, newName="a b"), INVALID_PARAMS),
    ("rename a keyword", "textDocument/rename", at("WHILE", 12, newName="x"), INVALID_PARAMS),
    ("a question about a document not open", "textDocument/hover",
     {"textDocument": {"uri": "file:///nowhere.anx"}, "position": {"line": 0, "character": 0}}, INVALID_PARAMS),
    ("a question without its position", "textDocument/hover", {"textDocument": {"uri": URI}}, INVALID_PARAMS),
    ("a method the server does not have", "textDocument/codeLens", {"textDocument": {"uri": URI}},
     METHOD_NOT_FOUND),
]


class Run:
    def __init__(self):
        self.failures = []

    def expect(self, ok, what, detail=""):
        print(("ok   " if ok else "FAIL ") + what + ("" if ok else ": " + detail))
        if not ok:
            self.failures.append(what)


def start(vortan):
    client = Client([vortan, "--lsp"])
    init = client.request("initialize", {"processId": None, "rootUri": None, "capabilities": {}})
    client.notify("initialized")
    return client, init


def open_script(client, text, version=1):
    client.notify("textDocument/didOpen", {"textDocument": {"uri": URI, "languageId": "vortan",
                                                            "version": version, "text": text}})


def change(client, text, version):
    client.notify("textDocument/didChange", {"textDocument": {"uri": URI, "version": version},
                                             "contentChanges": [{"text": text}]})


def features(run, vortan):
    client, init = start(vortan)
    caps = init["result"]["capabilities"]
    run.expect(caps.get("textDocumentSync", {}).get("change") == 1 and caps.get("hoverProvider")
               and caps.get("renameProvider") and caps.get("foldingRangeProvider"), "initialize: capabilities", str(caps))
    open_script(client, SCRIPT)
    diagnostics = client.diagnostics(URI, 1)
    run.expect(diagnostics == [], "a clean script has no diagnostics", str(diagnostics))
    for what, method, params, check in QUESTIONS:
        response = client.request(method, params)
        if "result" not in response:
            run.expect(False, what, str(response))
            continue
        ok, detail = check(response["result"])
        run.expect(ok, what, detail)
    for what, method, params, code in REFUSALS:
        response = client.request(method, params)
        run.expect(error_code(response) == code, what + " is refused", str(response))
    formatting(run, client, vortan)
    edits(run, client)
    client.request("shutdown")
    client.notify("exit")
    run.expect(client.wait_exit() == 0, "exit after shutdown ends with 0")


MESSY = "procedure main\nvar n : integer endvar\n    for n := 1 to 2\nif n > 1 then\nwriteln(n)   \nendif\n endfor\nendproc"


def apply_edits(text, edits):
    """Whole-text edits, as the server sends them: the range covers the whole text."""
    for edit in edits:
        start, end = edit["range"]["start"], edit["range"]["end"]
        lines = text.split("\n")
        assert (start["line"], start["character"]) == (0, 0), edit
        assert (end["line"], end["character"]) == (len(lines) - 1, len(lines[-1])), edit
        text = edit["newText"]
    return text


def formatting(run, client, vortan):
    """The server lays a script out exactly as --format does, and leaves a laid-out one alone."""
    work = tempfile.mkdtemp(prefix="vortan_lsp_")
    try:
        path = os.path.join(work, "messy.anx")
        with open(path, "w") as script:
            script.write(MESSY)
        subprocess.run([vortan, "--format", path], check=True, stdout=subprocess.DEVNULL)
        with open(path) as script:
            laid_out = script.read()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    uri = "file:///tmp/messy.anx"
    for what, text, expected in (("a messy script is laid out as --format lays it out", MESSY, laid_out),
                                 ("a laid-out script is left alone", laid_out, laid_out)):
        client.notify("textDocument/didOpen", {"textDocument": {"uri": uri, "languageId": "vortan",
                                                                "version": 1, "text": text}})
        response = client.request("textDocument/formatting",
                                  {"textDocument": {"uri": uri}, "options": {"tabSize": 2, "insertSpaces": True}})
        got = apply_edits(text, response.get("result") or [])
        run.expect(got == expected and laid_out != MESSY, what, "got %r, expected %r" % (got, expected))
        client.notify("textDocument/didClose", {"textDocument": {"uri": uri}})


# (what, the script's text, expected (line, start, end, message start) of each diagnostic)
EDITS = [
    ("an IF left open", SCRIPT.replace("  ENDIF\n", ""), [(16, 2, 4, "IF is not closed by ENDIF")]),
    ("back to the clean script", SCRIPT, []),
    ("a name declared nowhere, then a line changed again",
     SCRIPT.replace("ratio := sqrt(Total)", "ratio := sqrt(Totl)"), [(17, 18, 22, "'TOTL' is declared nowhere")]),
    ("a call with too few arguments", SCRIPT.replace("addup(count)", "addup()"),
     [(13, 4, 9, "ADDUP takes 1 argument, this call gives 0")]),
    ("clean again", SCRIPT, []),
]


def edits(run, client):
    version = 1
    for what, text, expected in EDITS:
        # A burst of changes: only the last one's diagnostics need to be right.
        change(client, text.replace("main", "mian"), version + 1)
        change(client, text, version + 2)
        version += 2
        got = [(d["range"]["start"]["line"], d["range"]["start"]["character"], d["range"]["end"]["character"],
                d["message"]) for d in client.diagnostics(URI, version)]
        ok = len(got) == len(expected) and all(
            g[:3] == e[:3] and g[3].startswith(e[3]) for g, e in zip(got, expected))
        run.expect(ok, "diagnostics after the change: " + what, "expected %r, got %r" % (expected, got))
    client.notify("textDocument/didClose", {"textDocument": {"uri": URI}})
    closed = [n for n in client.notifications if n.get("params", {}).get("uri") == URI]
    response = client.request("textDocument/hover", at("count", 13))
    closed += [n for n in client.notifications if n.get("params", {}).get("uri") == URI and n not in closed]
    run.expect(error_code(response) == INVALID_PARAMS and any(n["params"]["diagnostics"] == [] for n in closed),
               "a closed document has its diagnostics cleared and is no longer known", str(response))


def life_cycle(run, vortan):
    client = Client([vortan, "--lsp"])
    early = client.request("textDocument/hover", at("count", 13))
    run.expect(error_code(early) == NOT_INITIALIZED, "a request before initialize is refused", str(early))
    client.request("initialize", {"capabilities": {}})
    client.send_raw(b"{not json")
    garbled = client.response(None)
    run.expect(error_code(garbled) == PARSE_ERROR, "a message that is not JSON gets a parse error", str(garbled))
    client.send_raw(b"[1, 2]")
    client.request("shutdown")
    late = client.request("textDocument/hover", at("count", 13))
    run.expect(error_code(late) == INVALID_REQUEST, "a request after shutdown is refused", str(late))
    client.notify("exit")
    run.expect(client.wait_exit() == 0, "exit after shutdown (and after bad messages) ends with 0")

    client, _ = start(vortan)
    client.notify("exit")
    run.expect(client.wait_exit() == 1, "exit without shutdown ends with 1")

    client, _ = start(vortan)
    client.process.stdin.close()
    run.expect(client.wait_exit() == 1, "the end of the input without exit ends with 1")


def long_script(routines):
    """About ten lines a routine, each with a loop, a condition and calls."""
    parts = ["VAR Total : LONGINT = 0 ENDVAR"]
    for r in range(routines):
        parts.append("""PROCEDURE Step%d(n : INTEGER)
  VAR i : INTEGER; x : REAL ENDVAR
  FOR i := 1 TO n
    x := sqrt(i) + sin(x)
    IF x > 2 THEN
      Total := Total + trunc(x)
    ENDIF
  ENDFOR
ENDPROC
""" % r)
    parts.append("PROCEDURE main\n" + "".join("  Step%d(%d)\n" % (r, r) for r in range(routines)) + "ENDPROC\n")
    return "\n".join(parts)


def speed(run, vortan):
    client, _ = start(vortan)
    text = long_script(200)
    lines = text.count("\n")
    began = time.perf_counter()
    open_script(client, text)
    diagnostics = client.diagnostics(URI, 1)
    elapsed = time.perf_counter() - began
    print("     a %d-line script: diagnostics %.1f ms after it was opened" % (lines, elapsed * 1000))
    run.expect(lines >= 2000 and diagnostics == [], "a long clean script has no diagnostics", str(diagnostics[:3]))
    # Generous: the program checks it in a few milliseconds; a machine under load takes longer.
    run.expect(elapsed < 1.0, "a 2,000-line script is checked within a second", "%.3f s" % elapsed)
    client.request("shutdown")
    client.notify("exit")
    client.wait_exit()


def main():
    vortan = sys.argv[1]
    run = Run()
    for part in (features, life_cycle, speed):
        try:
            part(run, vortan)
        except (AssertionError, ServerEnded, KeyError, TypeError, OSError) as error:
            run.expect(False, part.__name__, "stopped: %r" % error)
    if run.failures:
        print("%d failed" % len(run.failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
