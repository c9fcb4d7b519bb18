// The VS Code extension, loaded under Node.js with a stand-in for the `vscode` module
// (fake_vscode.js) and activated: its language client starts the real `vortan --lsp` named
// by the setting vortan.path and completes the handshake with it, for the scripts of the
// language vortan; without the program it says so once and the tasks still work; the run
// and check tasks start the same program.
//
//   node extension_test.js EXTENSION_DIR VORTAN
//
// EXTENSION_DIR is the built extension (its extension.js has the client bundled in).
const assert = require('node:assert/strict');
const path = require('node:path');
const { test, afterEach } = require('node:test');
const { makeFakeVscode, installFakeVscode } = require('./fake_vscode');

const [extensionDir, vortanArg] = process.argv.slice(2);
if (!extensionDir || !vortanArg) {
  console.error('usage: node extension_test.js EXTENSION_DIR VORTAN');
  process.exit(2);
}
const vortan = path.resolve(vortanArg);
const TEST_TIMEOUT_MS = 20000; // a server that never answers fails the case, not the run
const extensionMain = path.join(path.resolve(extensionDir), 'extension.js');

const settings = {};
const { vscode, recorded } = makeFakeVscode(settings);
installFakeVscode(vscode);
const originalPath = process.env.PATH;

// A fresh copy of the extension for each activation, as VS Code loads it once per window.
let extension;
function activateWith({ configured, searchPath }) {
  for (const key of Object.keys(settings)) delete settings[key];
  if (configured !== undefined) settings['vortan.path'] = configured;
  process.env.PATH = searchPath;
  recorded.warnings.length = 0;
  recorded.errors.length = 0;
  recorded.taskProviders.length = 0;
  recorded.debugAdapters.length = 0;
  recorded.debugConfigurations.length = 0;
  delete require.cache[require.resolve(extensionMain)];
  extension = require(extensionMain);
  return extension.activate({ subscriptions: [] });
}

afterEach(async () => {
  if (extension) await extension.deactivate();
  extension = undefined;
  process.env.PATH = originalPath;
});

function providedTasks() {
  assert.equal(recorded.taskProviders.length, 1, 'one task provider');
  assert.equal(recorded.taskProviders[0].type, 'vortan');
  return recorded.taskProviders[0].provider.provideTasks();
}

// F5 on a script with no launch.json debugs it with vortan --dap; a configuration given is kept.
function assertDebuggerStarts(program) {
  assert.deepEqual(recorded.debugAdapters.map((a) => a.type), ['vortan']);
  const adapter = recorded.debugAdapters[0].factory.createDebugAdapterDescriptor({});
  assert.equal(adapter.command, program, 'the debug adapter\'s program');
  assert.deepEqual(adapter.args, ['--dap']);
  const { provider } = recorded.debugConfigurations[0];
  const filled = provider.resolveDebugConfiguration(undefined, {});
  assert.deepEqual([filled.type, filled.request, filled.program], ['vortan', 'launch', '${file}']);
  const given = { type: 'vortan', request: 'launch', name: 'mine', program: 'a.anx' };
  assert.equal(provider.resolveDebugConfiguration(undefined, given), given);
}

function assertTasksStart(program) {
  const tasks = Object.fromEntries(providedTasks().map((task) => [task.name, task]));
  assert.deepEqual(Object.keys(tasks).sort(), ['check', 'run']);
  for (const [name, args] of [['run', ['${file}']], ['check', ['--check', '${file}']]]) {
    assert.equal(tasks[name].execution.command, program, `the ${name} task's program`);
    assert.deepEqual(tasks[name].execution.args, args, `the ${name} task's arguments`);
    assert.deepEqual(tasks[name].problemMatchers, ['$vortan']);
  }
  const resolved = recorded.taskProviders[0].provider.resolveTask(
    { definition: { type: 'vortan', action: 'check', file: 'demo.anx' } });
  assert.equal(resolved.execution.command, program, 'a task from tasks.json');
  assert.deepEqual(resolved.execution.args, ['--check', 'demo.anx']);
}

const startingCases = [
  { name: 'the program named by vortan.path', configured: vortan, searchPath: '/nonexistent',
    program: vortan },
  { name: 'vortan found on PATH by default', configured: undefined,
    searchPath: path.dirname(vortan), program: 'vortan' },
];

for (const { name, configured, searchPath, program } of startingCases) {
  test(`the language server starts: ${name}`, { timeout: TEST_TIMEOUT_MS }, async () => {
    const started = activateWith({ configured, searchPath });
    assert.ok(started, 'activate starts a language client');
    const { client } = started;
    assert.deepEqual(client._serverOptions.command, program);
    assert.deepEqual(client._serverOptions.args, ['--lsp']);
    assert.deepEqual(client.clientOptions.documentSelector, [{ scheme: 'file', language: 'vortan' }]);
    assert.equal(await started.started, true, 'the client completed initialize with the server');
    const capabilities = client.initializeResult.capabilities;
    assert.ok(capabilities.hoverProvider, 'the server offers hover');
    assert.ok(capabilities.documentFormattingProvider, 'the server offers formatting');
    assert.deepEqual(recorded.warnings, []);
    assert.deepEqual(recorded.errors, []);
    assertTasksStart(program);
    assertDebuggerStarts(program);
  });
}

const missingCases = [
  { name: 'a path that is not there', configured: '/nonexistent/vortan', searchPath: path.dirname(vortan) },
  { name: 'a name not on PATH', configured: 'vortan-not-installed', searchPath: path.dirname(vortan) },
  { name: 'no vortan on PATH', configured: undefined, searchPath: '/nonexistent' },
];

for (const { name, configured, searchPath } of missingCases) {
  test(`without the program one warning and working tasks: ${name}`, () => {
    const program = configured || 'vortan';
    assert.equal(activateWith({ configured, searchPath }), undefined, 'no client is started');
    assert.equal(recorded.warnings.length, 1, recorded.warnings.join('\n'));
    assert.match(recorded.warnings[0], new RegExp(`"${program}" was not found.*"vortan\\.path"`));
    assert.deepEqual(recorded.errors, []);
    assertTasksStart(program);
  });
}
