#!/usr/bin/env python3
"""vortan --dap at the protocol level: each case launches a script from scripts/ in a fresh
folder, drives the run through stops, and then compares what the run left (its standard
output, the files it wrote, its exit code) with the same script run without the debugger.

    dap_protocol_test.py VORTAN
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dap_client import Client  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OPTIONS = ["--headless", "--no-wait"]
ENDED_BY_DEBUGGER = 128 + 15  # as a stop signal (SIGTERM) would end it


class Failure(Exception):
    pass


def expect(what, got, wanted):
    if got != wanted:
        raise Failure("%s: got %r, wanted %r" % (what, got, wanted))


def files_in(folder):
    found = {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".anx") and not name.endswith(".in"):
            with open(os.path.join(folder, name), "rb") as f:
                found[name] = f.read()
    return found


def fresh_folder(script, stdin_text):
    folder = tempfile.mkdtemp(prefix="vortan-dap-")
    shutil.copy(os.path.join(HERE, "scripts", script), folder)
    if stdin_text is not None:
        with open(os.path.join(folder, "input.in"), "w") as f:
            f.write(stdin_text)
    return folder


def plain_run(vortan, script, stdin_text):
    folder = fresh_folder(script, stdin_text)
    stdin = open(os.path.join(folder, "input.in")) if stdin_text is not None else subprocess.DEVNULL
    done = subprocess.run([vortan] + OPTIONS + [script], cwd=folder, stdin=stdin, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=30)
    result = (done.stdout.decode(), files_in(folder), done.returncode)
    shutil.rmtree(folder)
    return result


class Session:
    """One launch of a script with breakpoints, stopped where the protocol says."""

    def __init__(self, vortan, script, breakpoints, stdin_text=None):
        self.folder = fresh_folder(script, stdin_text)
        self.client = Client(vortan, self.folder)
        self.path = os.path.join(self.folder, script)
        init = self.client.request("initialize", {"adapterID": "vortan", "linesStartAt1": True})
        expect("initialize succeeds", init["success"], True)
        self.client.wait_event("initialized")
        launch = {"program": self.path, "options": OPTIONS}
        if stdin_text is not None:
            launch["stdin"] = os.path.join(self.folder, "input.in")
        expect("launch succeeds", self.client.request("launch", launch)["success"], True)
        self.set_breakpoints(breakpoints)
        expect("configurationDone", self.client.request("configurationDone")["success"], True)

    def set_breakpoints(self, breakpoints):
        answer = self.client.request("setBreakpoints", {
            "source": {"path": self.path},
            "breakpoints": [b if isinstance(b, dict) else {"line": b} for b in breakpoints]})
        expect("breakpoints verified", [b["verified"] for b in answer["body"]["breakpoints"]],
               [True] * len(breakpoints))

    def stopped(self, reason=None):
        """Waits for a stop: its reason and the innermost frame's (name, line)."""
        event = self.client.wait_event("stopped")["body"]
        if reason:
            expect("stop reason", event["reason"], reason)
        top = self.frames()[0]
        self.description = event.get("description", "")
        return top

    def frames(self):
        answer = self.client.request("stackTrace", {"threadId": 1})
        expect("stackTrace succeeds", answer["success"], True)
        return [(f["name"], f["line"]) for f in answer["body"]["stackFrames"]]

    def variables(self, reference):
        answer = self.client.request("variables", {"variablesReference": reference})
        expect("variables succeeds", answer["success"], True)
        return {v["name"]: (v["type"], v["value"]) for v in answer["body"]["variables"]}

    def scope_references(self, frame_id):
        answer = self.client.request("scopes", {"frameId": frame_id})
        return {s["name"]: s["variablesReference"] for s in answer["body"]["scopes"]}

    def evaluate(self, expression, frame_id=1):
        return self.client.request("evaluate", {"expression": expression, "frameId": frame_id, "context": "repl"})

    def go(self, command):
        expect(command + " succeeds", self.client.request(command, {"threadId": 1})["success"], True)

    def finish(self):
        code = self.client.finish()
        result = (self.client.output("stdout"), files_in(self.folder), code)
        shutil.rmtree(self.folder)
        return result


# Each case: the script, the breakpoints, and what to do with the session up to the end of the run.

def breakpoints_in_order(s):
    seen = []
    for _ in range(6):
        seen.append(s.stopped("breakpoint")[1])
        s.go("continue")
    expect("lines stopped at", seen, [14, 15, 14, 15, 14, 15])


def step_over_a_call(s):
    expect("stop", s.stopped("breakpoint"), ("MAIN", 14))
    s.go("next")
    expect("after next", s.stopped("step"), ("MAIN", 15))
    s.go("next")
    expect("after next", s.stopped("step"), ("MAIN", 16))
    s.set_breakpoints([])
    s.go("continue")


def step_into_and_out_of_a_function(s):
    expect("stop", s.stopped("breakpoint"), ("MAIN", 14))
    s.go("stepIn")
    expect("after stepIn", s.stopped("step"), ("FACT(N = 1)", 4))
    s.go("stepIn")
    expect("after stepIn", s.stopped("step"), ("FACT(N = 1)", 5))
    s.go("stepOut")
    expect("after stepOut", s.stopped("step"), ("MAIN", 15))
    s.set_breakpoints([])
    s.go("continue")


def two_frames_of_a_recursion(s):
    s.stopped("breakpoint")
    expect("frames", s.frames(), [("FACT(N = 1)", 4), ("FACT(N = 2)", 7), ("FACT(N = 3)", 7), ("MAIN", 14)])
    expect("innermost locals", s.variables(s.scope_references(1)["Locals"]), {"N": ("INTEGER", "1")})
    expect("caller's locals", s.variables(s.scope_references(2)["Locals"]), {"N": ("INTEGER", "2")})
    expect("MAIN's locals", s.variables(s.scope_references(4)["Locals"]), {
        "K": ("INTEGER", "3"), "S": ("STRING", "'abc'"), "C": ("CHAR", "'x'"), "OK": ("BOOLEAN", "TRUE")})
    expect("globals", s.variables(s.scope_references(1)["Globals"]), {"TOTAL": ("REAL", " 3.0000000000E+00")})
    answer = s.evaluate("n * 10", 2)
    expect("n * 10 in the caller's frame", (answer["body"]["result"], answer["body"]["type"]),
           (" 2.0000000000E+01", "REAL"))
    expect("a variable keeps its type", s.evaluate("k", 4)["body"]["result"], "3")
    expect("a comparison", s.evaluate("n < 2")["body"]["result"], "TRUE")
    refused = s.evaluate("fact(2)")
    expect("a call of a script routine is refused", (refused["success"], "FACT" in refused["message"]), (False, True))
    expect("a command without effects is called", s.evaluate("sqrt(16) + length(s)", 4)["body"]["result"],
           " 7.0000000000E+00")
    faulty = s.evaluate("n / 0")
    expect("a fault in an expression is told", (faulty["success"], "200" in faulty["message"]), (False, True))
    s.set_breakpoints([])
    s.go("continue")


def a_condition_with_a_call_stops_to_tell(s):
    s.stopped("breakpoint")
    expect("the refusal is told", "FACT" in s.description, True)
    s.set_breakpoints([])
    s.go("continue")


def pause_in_an_endless_loop_then_terminate(s):
    time.sleep(0.3)
    expect("pause succeeds", s.client.request("pause", {"threadId": 1})["success"], True)
    expect("paused in the loop", s.stopped("pause")[0], "MAIN")
    expect("the loop has run", s.evaluate("i > 0")["body"]["result"], "TRUE")
    expect("terminate succeeds", s.client.request("terminate")["success"], True)


def stop_at_a_run_time_error(s):
    expect("stopped in half", s.stopped("exception"), ("HALF(D = 0)", 3))
    expect("the fault is told", "Runtime error 200" in s.description, True)
    expect("nothing reported yet", "Runtime error" in s.client.output("stdout"), False)
    s.go("continue")


def stop_at_an_interpreter_error(s):
    expect("stopped at the fault", s.stopped("exception"), ("MAIN", 4))
    expect("the message", s.description, "Syntax Error or Illegal statement.")
    expect("a pointer", s.variables(s.scope_references(1)["Locals"]), {"P": ("POINTER", "NIL")})
    s.go("continue")


def standard_input_from_a_file(s):
    expect("stop", s.stopped("breakpoint"), ("MAIN", 4))
    expect("read from the file", s.evaluate("s")["body"]["result"], "'typed line'")
    s.go("continue")


# name, script, breakpoints, stdin, drive, compared with a plain run (else the exit code wanted)
CASES = [
    ("breakpoints hit in order", "fact.anx", [14, 15], None, breakpoints_in_order, True),
    ("step over a call", "fact.anx", [14], None, step_over_a_call, True),
    ("step into and out of a function", "fact.anx", [14], None, step_into_and_out_of_a_function, True),
    ("variables in two frames of a recursion", "fact.anx", [{"line": 4, "condition": "(n = 1) AND (total > 2)"}],
     None, two_frames_of_a_recursion, True),
    ("a condition that calls a routine", "fact.anx", [{"line": 4, "condition": "fact(n) > 1"}], None,
     a_condition_with_a_call_stops_to_tell, True),
    ("pause an endless loop, terminate with files flushed", "endless.anx", [], None,
     pause_in_an_endless_loop_then_terminate, ("started\n", {"kept.txt": b"written before the loop\n"},
                                                ENDED_BY_DEBUGGER)),
    ("stop on a run-time error", "divide.anx", [], None, stop_at_a_run_time_error, True),
    ("stop on an interpreter error", "syntax.anx", [], None, stop_at_an_interpreter_error, True),
    ("standard input from a file", "echo.anx", [4], "typed line\n", standard_input_from_a_file, True),
]


def main():
    vortan = sys.argv[1]
    failed = 0
    for name, script, breakpoints, stdin_text, drive, compared in CASES:
        try:
            session = Session(vortan, script, breakpoints, stdin_text)
            drive(session)
            got = session.finish()
            wanted = plain_run(vortan, script, stdin_text) if compared is True else compared
            expect("standard output", got[0], wanted[0])
            expect("files", got[1], wanted[1])
            expect("exit code", got[2], wanted[2])
            print("ok   %s" % name)
        except Exception as e:  # one case's failure does not hide the others'
            failed += 1
            print("FAIL %s: %s" % (name, e))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
