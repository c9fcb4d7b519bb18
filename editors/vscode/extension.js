// Provides the two tasks of a Vortan script: "run" (vortan FILE) and "check"
// (vortan --check FILE), both read by the "vortan" problem matcher, so that the
// FILE:LINE:COLUMN: error: lines of either land in the Problems panel; and starts
// the language server (vortan --lsp) for the scripts opened in the editor, and
// the debugger: F5 on a script runs it under the debug adapter (vortan --dap).
// The program is the setting vortan.path for all of them.
const fs = require('fs');
const path = require('path');
const vscode = require('vscode');

const DEFAULT_PROGRAM = 'vortan';

const ACTIONS = {
  run: { label: 'run', args: (file) => [file] },
  check: { label: 'check', args: (file) => ['--check', file] },
};

function configuredProgram() {
  const configured = vscode.workspace.getConfiguration('vortan').get('path', DEFAULT_PROGRAM);
  return (typeof configured === 'string' && configured.trim()) || DEFAULT_PROGRAM;
}

function makeTask(definition, scope) {
  const action = ACTIONS[definition.action];
  if (!action) return undefined;
  const file = definition.file || '${file}';
  const execution = new vscode.ShellExecution(configuredProgram(), action.args(file), {
    cwd: '${fileDirname}',
  });
  const task = new vscode.Task(definition, scope || vscode.TaskScope.Workspace,
    action.label, 'vortan', execution, ['$vortan']);
  if (definition.action === 'check') task.group = vscode.TaskGroup.Build;
  return task;
}

function isExecutable(file) {
  try {
    fs.accessSync(file, fs.constants.X_OK);
    return fs.statSync(file).isFile();
  } catch {
    return false;
  }
}

// The program as the system would start it: a path as it is, a bare name looked up on PATH.
function findProgram(program) {
  const suffixes = process.platform === 'win32' ? ['', '.exe', '.cmd'] : [''];
  if (program.includes('/') || program.includes(path.sep)) {
    return suffixes.some((suffix) => isExecutable(program + suffix));
  }
  const folders = (process.env.PATH || '').split(path.delimiter).filter(Boolean);
  return folders.some((folder) => suffixes.some((suffix) => isExecutable(path.join(folder, program + suffix))));
}

// The client library is bundled into the installed extension; a copy of the source folder
// has it only after `npm install --omit=dev` there.
function loadClientLibrary() {
  try {
    return require('vscode-languageclient/node');
  } catch {
    return undefined;
  }
}

function startLanguageServer() {
  const program = configuredProgram();
  const library = loadClientLibrary();
  if (!library) {
    vscode.window.showWarningMessage('Vortan: the language server was not started: this copy of ' +
      'the extension lacks vscode-languageclient (run "npm install --omit=dev" in its folder). ' +
      'The run and check tasks work without it.');
    return undefined;
  }
  if (!findProgram(program)) {
    vscode.window.showWarningMessage(`Vortan: the language server was not started: "${program}" ` +
      'was not found. Install Vortan or set "vortan.path" to the program; the run and check ' +
      'tasks use the same setting.');
    return undefined;
  }
  const server = { command: program, args: ['--lsp'], transport: library.TransportKind.stdio };
  const client = new library.LanguageClient('vortan', 'Vortan language server', server, {
    documentSelector: [{ scheme: 'file', language: 'vortan' }],
  });
  // A server that starts but fails is reported by the client in its output channel;
  // started says whether the server answered the client's initialize.
  const started = client.start().then(() => true, () => false);
  return { client, started };
}

// F5 without a launch.json debugs the script in the editor.
const debugConfigurations = {
  resolveDebugConfiguration(folder, config) {
    if (config.type || config.request || config.name) return config;
    return { type: 'vortan', request: 'launch', name: 'Debug the script', program: '${file}',
      options: ['--no-wait'] };
  },
};

const debugAdapters = {
  createDebugAdapterDescriptor: () => new vscode.DebugAdapterExecutable(configuredProgram(), ['--dap']),
};

let languageServer;

function activate(context) {
  const provider = {
    provideTasks: () => Object.keys(ACTIONS).map((action) => makeTask({ type: 'vortan', action })),
    resolveTask: (task) => makeTask(task.definition, task.scope),
  };
  context.subscriptions.push(vscode.tasks.registerTaskProvider('vortan', provider));
  context.subscriptions.push(vscode.debug.registerDebugConfigurationProvider('vortan', debugConfigurations));
  context.subscriptions.push(vscode.debug.registerDebugAdapterDescriptorFactory('vortan', debugAdapters));
  languageServer = startLanguageServer();
  return languageServer; // the client and its start, or undefined: for tests
}

function deactivate() {
  const running = languageServer;
  languageServer = undefined;
  return running ? running.client.stop() : undefined;
}

module.exports = { activate, deactivate };
