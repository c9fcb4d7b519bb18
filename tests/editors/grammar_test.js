#!/usr/bin/env node
// The TextMate grammar of editors/vscode, run by the TextMate engine VS Code uses
// (vscode-textmate with the Oniguruma regular expressions of vscode-oniguruma):
//  - every example and fixture is read to its end with no remark or string left open;
//  - chosen places have the scopes of keywords, strings, remarks, numbers and built-ins;
//  - every keyword and built-in command the program knows is highlighted as one;
//  - the problem matcher of package.json reads the program's real diagnostics;
//  - the snippets make statements and routines the program accepts, and the indentation
//    rules follow the block statements.
//
//   node grammar_test.js MODULES_DIR EDITORS_DIR EXAMPLES_DIR LISTER VORTAN
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync, spawnSync } = require('child_process');

const [modulesDir, editorsDir, examplesDir, lister, vortan] = process.argv.slice(2).map((p) => path.resolve(p));
const vsctm = require(path.join(modulesDir, 'vscode-textmate'));
const oniguruma = require(path.join(modulesDir, 'vscode-oniguruma'));
const fixturesDir = __dirname;
const grammarPath = path.join(editorsDir, 'vscode', 'syntaxes', 'vortan.tmLanguage.json');
const extension = JSON.parse(fs.readFileSync(path.join(editorsDir, 'vscode', 'package.json'), 'utf8'));

const problems = [];
const problem = (text) => problems.push(text);

async function loadGrammar() {
  const wasm = fs.readFileSync(path.join(modulesDir, 'vscode-oniguruma', 'release', 'onig.wasm'));
  await oniguruma.loadWASM(wasm.buffer);
  const registry = new vsctm.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
      createOnigString: (text) => new oniguruma.OnigString(text),
    }),
    loadGrammar: async (scopeName) => (scopeName === 'source.vortan'
      ? vsctm.parseRawGrammar(fs.readFileSync(grammarPath, 'utf8'), grammarPath) : null),
  });
  return registry.loadGrammar('source.vortan');
}

// Each line as its tokens, and whether the file ends outside any remark or string.
function tokenize(grammar, text) {
  let stack = vsctm.INITIAL;
  const lines = text.replace(/\n$/, '').split('\n').map((line) => {
    const result = grammar.tokenizeLine(line, stack);
    stack = result.ruleStack;
    return { text: line, tokens: result.tokens };
  });
  return { lines, closed: stack.depth === 1 };
}

function scopesAt(line, column) {
  const token = line.tokens.find((t) => t.startIndex <= column && column < t.endIndex);
  return token ? token.scopes : [];
}

// [file, a text that picks the line (its first line holding it), the word in that line
// (its first occurrence), the scope it must have, or '!scope' for one it must not have].
const PLACES = [
  ['cube.anx', '{ cube.anx', 'cube.anx', 'comment.block.vortan'],
  ['cube.anx', 'cd examples && vortan cube', 'vortan', 'comment.block.vortan'],
  ['cube.anx', 'GLOBAL frames', 'GLOBAL', 'keyword.other.declaration.vortan'],
  ['cube.anx', 'GLOBAL frames', 'INTEGER', 'storage.type.vortan'],
  ['cube.anx', 'GLOBAL frames', '180', 'constant.numeric.vortan'],
  ['cube.anx', 'GLOBAL frames', 'ENDVAR', 'keyword.other.declaration.vortan'],
  ['cube.anx', 'IF NOT load3dObject', 'IF', 'keyword.control.vortan'],
  ['cube.anx', 'IF NOT load3dObject', 'NOT', 'keyword.operator.word.vortan'],
  ['cube.anx', 'IF NOT load3dObject', 'load3dObject', 'support.function.builtin.vortan'],
  ['cube.anx', 'IF NOT load3dObject', 'CUBE.M3D', 'string.quoted.single.vortan'],
  ['cube.anx', 'IF NOT load3dObject', '14', 'constant.numeric.vortan'],
  ['cube.anx', 'IF NOT load3dObject', 'THEN', 'keyword.control.vortan'],
  ['cube.anx', 'tilt it', 'rotate3dObject', 'support.function.builtin.vortan'],
  ['cube.anx', 'tilt it', 'tilt', 'comment.block.vortan'],
  ['cube.anx', 'setColor(9', '30', 'constant.numeric.vortan'],
  ['cube.anx', 'setColor(9', '%', 'keyword.operator.arithmetic.vortan'],
  ['cube.anx', 'FOR i := 1', ':=', 'keyword.operator.assignment.vortan'],
  ['cube.anx', 'FOR i := 1', 'i', '!keyword.control.vortan'],
  ['tour.anx', 'FUNCTION gcd', 'FUNCTION', 'storage.type.function.vortan'],
  ['tour.anx', 'FUNCTION gcd', 'gcd', 'entity.name.function.vortan'],
  ['tour.anx', 'FUNCTION gcd', 'LONGINT', 'storage.type.vortan'],
  ['tour.anx', 'RETURN gcd(b', 'RETURN', 'keyword.control.vortan'],
  ['tour.anx', 'RETURN gcd(b', 'gcd', '!support.function.builtin.vortan'],
  ['tour.anx', '  WEND', 'WEND', 'keyword.control.vortan'],
  ['tour.anx', 'IF n < 2 THEN RETURN FALSE', 'FALSE', 'constant.language.vortan'],
  ['console_io.anx', "LOCAL t : STRING = ''", "''", 'string.quoted.single.vortan'],
  ['console_io.anx', "LOCAL t : STRING = ''", 'ENDVAR', 'keyword.other.declaration.vortan'],
  ['perspective.anx', "scale3dObject('cube', 'x', 0.5)", '0.5', 'constant.numeric.vortan'],
  ['lexical.anx', 'IF inside a remark', 'IF', 'comment.block.vortan'],
  ['lexical.anx', 'IF inside a remark', 'sqrt', '!support.function.builtin.vortan'],
  ['lexical.anx', "s := 'it''s", "''", 'constant.character.escape.vortan'],
  ['lexical.anx', "s := 'it''s", 'no remark', 'string.quoted.single.vortan'],
  ['lexical.anx', "s := 'it''s", 'no remark', '!comment.block.vortan'],
  ['lexical.anx', "s := 'it''s", '+', 'keyword.operator.arithmetic.vortan'],
  ['lexical.anx', "s := 'it''s", 'hi', 'string.quoted.double.vortan'],
  ['lexical.anx', "s := 'it''s", "it's\"", 'string.quoted.double.vortan'],
  ['lexical.anx', 'r := 1.5E+3', '+3', 'constant.numeric.vortan'],
  ['lexical.anx', 'r := 1.5E+3', 'e-2', 'constant.numeric.vortan'],
  ['lexical.anx', 'r := 1.5E+3', '42', 'constant.numeric.vortan'],
  ['lexical.anx', 'IF a = b THEN WriteLn', 'WriteLn', 'keyword.other.io.vortan'],
  ['lexical.anx', 'IF a = b THEN WriteLn', 'endif', 'keyword.control.vortan'],
  ['lexical.anx', 'IF a = b THEN WriteLn', '=', 'keyword.operator.comparison.vortan'],
  ['lexical.anx', 'IF a=b THEN', 'a=b', '!keyword.operator.comparison.vortan'],
  ['lexical.anx', 's := sqrtx', 'sqrtx', '!support.function.builtin.vortan'],
  ['lexical.anx', 'WRITELN(Sqrt(r)', 'Sqrt', 'support.function.builtin.vortan'],
  ['lexical.anx', 'WRITELN(Sqrt(r)', 'sqr(', 'support.function.builtin.vortan'],
  ['lexical.anx', 'again:', 'again', 'entity.name.label.vortan'],
];

function readSource(file) {
  const inFixtures = path.join(fixturesDir, file);
  return fs.readFileSync(fs.existsSync(inFixtures) ? inFixtures : path.join(examplesDir, file), 'utf8');
}

function checkWholeFiles(grammar) {
  const files = fs.readdirSync(examplesDir).filter((f) => f.endsWith('.anx'))
    .concat(['lexical.anx', 'mistakes.anx']);
  for (const file of files) {
    if (!tokenize(grammar, readSource(file)).closed) problem(`${file}: a remark or string is left open at the end`);
  }
}

function checkPlaces(grammar) {
  for (const [file, picks, word, expected] of PLACES) {
    const { lines } = tokenize(grammar, readSource(file));
    const line = lines.find((l) => l.text.includes(picks));
    const column = line ? line.text.indexOf(word) : -1;
    if (column < 0) {
      problem(`${file}: no line with "${picks}" holding "${word}"`);
      continue;
    }
    const scopes = scopesAt(line, column);
    const unwanted = expected.startsWith('!');
    const scope = unwanted ? expected.slice(1) : expected;
    if (scopes.includes(scope) === unwanted) {
      problem(`${file}:${lines.indexOf(line) + 1}: "${word}" has ${scopes.join(' ')}; ` +
              `${unwanted ? 'must not have' : 'expected'} ${scope}`);
    }
  }
}

// Each keyword and built-in the program knows, as the program lists them and in lower case.
const KEYWORD_SCOPE = /^(keyword|storage\.type|constant\.language)(\..+)?\.vortan$/;
function checkProgramWords(grammar) {
  const words = execFileSync(lister, { encoding: 'utf8' }).trim().split('\n').map((l) => l.split(' '));
  let missingBuiltin = false;
  for (const [kind, name] of words) {
    for (const spelling of [name, name.toLowerCase()]) {
      const line = tokenize(grammar, `  x := ${spelling}(1)`).lines[0];
      const scopes = scopesAt(line, line.text.indexOf(spelling));
      const ok = kind === 'builtin' ? scopes.includes('support.function.builtin.vortan')
        : scopes.some((s) => KEYWORD_SCOPE.test(s));
      if (!ok) {
        problem(`${kind} ${spelling} has ${scopes.join(' ')}`);
        missingBuiltin = missingBuiltin || kind === 'builtin';
      }
    }
  }
  if (missingBuiltin) problem('run: tools/update_editor_words.py ' + lister);
}

// The problem matcher's pattern (a JavaScript regular expression, as VS Code reads it) over
// what vortan --check and a failed run write on standard error.
const EXPECTED_DIAGNOSTICS = [
  ['--check', { file: 'mistakes.anx', line: '2', column: '3', severity: 'error', message: 'IF is not closed by ENDIF' }],
  ['--check', { file: 'mistakes.anx', line: '3', column: '13', severity: 'error', message: "'SQRTT' is declared nowhere" }],
  ['run', { file: 'mistakes.anx', line: '2', column: '3', severity: 'warning', message: 'IF is not closed by ENDIF' }],
  ['run', { file: 'mistakes.anx', line: '3', column: '13', severity: 'error', message: ') Expected.' }],
];
function checkProblemMatcher() {
  const matcher = extension.contributes.problemMatchers.find((m) => m.name === 'vortan');
  const pattern = new RegExp(matcher.pattern.regexp);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vortan-matcher-'));
  fs.copyFileSync(path.join(fixturesDir, 'mistakes.anx'), path.join(work, 'mistakes.anx'));
  const env = { ...process.env, DISPLAY: '', WAYLAND_DISPLAY: '' };
  const runs = {
    '--check': spawnSync(vortan, ['--check', 'mistakes.anx'], { cwd: work, env, encoding: 'utf8' }),
    run: spawnSync(vortan, ['--headless', '--no-wait', 'mistakes.anx'], { cwd: work, env, encoding: 'utf8', input: '' }),
  };
  fs.rmSync(work, { recursive: true });
  const found = {};
  for (const [mode, run] of Object.entries(runs)) {
    found[mode] = run.stderr.split('\n').map((l) => pattern.exec(l)).filter(Boolean).map((m) => ({
      file: m[matcher.pattern.file], line: m[matcher.pattern.line], column: m[matcher.pattern.column],
      severity: m[matcher.pattern.severity], message: m[matcher.pattern.message],
    }));
  }
  for (const [mode, wanted] of EXPECTED_DIAGNOSTICS) {
    if (!found[mode].some((d) => JSON.stringify(d) === JSON.stringify(wanted))) {
      problem(`${mode}: the problem matcher did not read ${JSON.stringify(wanted)}; ` +
              `it read ${JSON.stringify(found[mode])}`);
    }
  }
  // The notes under a diagnostic (the source line, the caret, "the IF opened here") are no problems.
  const all = Object.values(found).flat();
  if (all.some((d) => !/^(error|warning)$/.test(d.severity))) problem('a note was read as a problem');
}

// Each snippet, its placeholders at their defaults, in a script vortan --check finds clean:
// a routine snippet at the top level, any other one in MAIN, beside the variables its
// placeholders name.
const SNIPPET_GLOBALS = 'GLOBAL condition : BOOLEAN; selector : INTEGER; value : INTEGER ENDVAR';
function expandSnippet(body) {
  return body.join('\n').replace(/\$\{\d+:([^}]*)\}/g, '$1').replace(/\$\{\d+\|([^,|]*)[^}]*\}/g, '$1')
    .replace(/\$\d+/g, '').replace(/\t/g, '  ');
}
function checkSnippets() {
  const snippets = JSON.parse(fs.readFileSync(path.join(editorsDir, 'vscode', 'snippets', 'vortan.json'), 'utf8'));
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vortan-snippets-'));
  for (const [name, snippet] of Object.entries(snippets)) {
    const text = expandSnippet(snippet.body);
    const isRoutine = /^(PROCEDURE|FUNCTION)\b/.test(text);
    const main = isRoutine && /^PROCEDURE main\b/.test(text) ? '' : 'PROCEDURE main\n  LOCAL i : INTEGER ENDVAR\n' +
      (isRoutine ? '' : text.replace(/^/gm, '  ') + '\n') + 'ENDPROC\n';
    const script = [SNIPPET_GLOBALS, isRoutine ? text : '', main].join('\n');
    fs.writeFileSync(path.join(work, 'snippet.anx'), script);
    const check = spawnSync(vortan, ['--check', 'snippet.anx'], { cwd: work, encoding: 'utf8' });
    if (check.status !== 0 || check.stderr !== '') {
      problem(`snippet ${name}: vortan --check says\n${check.stderr}in\n${script}`);
    }
  }
  fs.rmSync(work, { recursive: true });
}

// The indentation rules of language-configuration.json, as VS Code compiles them: a line that
// opens a block indents the next one, a line that closes one moves back.
const INDENTATION = [
  ['IF a > 1 THEN', 'increase'], ['  if done', 'increase'], ['IF done WRITELN(1) ENDIF', ''],
  ['WHILE i < 3', 'increase'], ['FOR i := 1 TO 3 WRITE(i) ENDFOR', ''], ['REPEAT', 'increase'],
  ['PROCEDURE main', 'increase'], ['FUNCTION f(a : INTEGER) : INTEGER', 'increase'],
  ['SWITCH k OF', 'increase'], ["  CASE 'red': n := 12 ENDCASE", ''], ['  CASE 1:', 'increase'],
  ['  x := 5', ''], ['  WRITELN(1)', ''], ['  iffy := 1', ''],
  ['ENDIF', 'decrease'], ['  endproc', 'decrease'], ['UNTIL n <= 0', 'decrease'], ['  ELSE', 'both'],
  ['WEND', 'decrease'], ['ENDSWITCH', 'decrease'], ['  ENDCASE', 'decrease'],
];
function checkIndentation() {
  const rules = JSON.parse(fs.readFileSync(path.join(editorsDir, 'vscode', 'language-configuration.json'), 'utf8'))
    .indentationRules;
  const compile = (rule) => new RegExp(rule.pattern, rule.flags);
  const increase = compile(rules.increaseIndentPattern);
  const decrease = compile(rules.decreaseIndentPattern);
  for (const [line, expected] of INDENTATION) {
    const got = [increase.test(line) ? 'increase' : '', decrease.test(line) ? 'decrease' : '']
      .filter(Boolean).join('+');
    const wanted = expected === 'both' ? 'increase+decrease' : expected;
    if (got !== wanted) problem(`indentation of "${line}": ${got || 'none'}, expected ${wanted || 'none'}`);
  }
}

(async () => {
  checkSnippets();
  checkIndentation();
  const grammar = await loadGrammar();
  checkWholeFiles(grammar);
  checkPlaces(grammar);
  checkProgramWords(grammar);
  checkProblemMatcher();
  for (const p of problems) console.log(p);
  console.log(problems.length ? `${problems.length} problem(s)` : 'grammar and problem matcher: ok');
  process.exit(problems.length ? 1 : 0);
})().catch((error) => {
  console.log(error.stack || String(error));
  process.exit(1);
});
