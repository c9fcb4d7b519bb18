// Endless recursion in the page ends as natively, with "Runtime error 202" and exit code 202,
// both where the interpreter's depth limit stops it and where a level's statements need more
// of the browser's call stack than the limit allows for; never with an uncaught error.
import { test } from "node:test";
import assert from "node:assert/strict";
import { usePlayground, runInPage, setScript } from "./harness.mjs";

// The measurements of web/CMakeLists.txt come from these two scripts: they print their depth
// every 50 levels.
const RECURSIONS = [
  {
    name: "a procedure that only calls itself",
    reportsPlace: true, // stopped by the depth limit, with the report of where
    script: `GLOBAL depth : LONGINT = 0 ENDVAR
PROCEDURE down
  depth := depth + 1
  IF depth % 50 = 0 THEN WRITELN(depth : 1) ENDIF
  down
ENDPROC
PROCEDURE main
  down
ENDPROC
`,
  },
  {
    name: "a function nesting four blocks and six parentheses around each call",
    reportsPlace: false,
    script: `GLOBAL depth : LONGINT = 0 ENDVAR
FUNCTION down(a : LONGINT) : LONGINT
  VAR i : LONGINT ENDVAR
  depth := depth + 1
  IF depth % 50 = 0 THEN WRITELN(depth : 1) ENDIF
  FOR i := 1 TO 1
    WHILE i < 2
      IF i = 1 THEN
        REPEAT
          i := i + down((a + (1 + (2 * (3 + (4 - (5 + (6 * 0))))))) - 15)
        UNTIL TRUE
      ENDIF
    WEND
  ENDFOR
  RETURN 1
ENDFUNC
PROCEDURE main
  WRITELN(down(1))
ENDPROC
`,
  },
];

const freshPage = usePlayground();

for (const { name, script, reportsPlace } of RECURSIONS) {
  test(`endless recursion in ${name} ends with run-time error 202`, async () => {
    const { page, problems } = await freshPage();
    await setScript(page, "deep.anx", script);
    const run = await runInPage(page, { timeout: 120000 });
    const lines = run.stdout.trimEnd().split("\n");
    assert.equal(lines.at(-1), "Runtime error 202");
    assert.equal(run.code, 202);
    const deepest = Number(lines.at(-2));
    console.log(`${name}: ${deepest} levels printed`);
    assert.ok(deepest >= 500, `only ${deepest} levels`);
    if (reportsPlace) assert.match(run.stderr, /in PROCEDURE DOWN, called from DOWN at deep\.anx:5/);
    assert.doesNotMatch(run.stderr, /the run failed/);
    assert.deepEqual(problems, []);
  });
}
