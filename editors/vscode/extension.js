// Provides the two tasks of a Vortan script: "run" (vortan FILE) and "check"
// (vortan --check FILE), both read by the "vortan" problem matcher, so that the
// FILE:LINE:COLUMN: error: lines of either land in the Problems panel.
const vscode = require('vscode');

const ACTIONS = {
  run: { label: 'run', args: (file) => [file] },
  check: { label: 'check', args: (file) => ['--check', file] },
};

function makeTask(definition, scope) {
  const action = ACTIONS[definition.action];
  if (!action) return undefined;
  const file = definition.file || '${file}';
  const execution = new vscode.ShellExecution('vortan', action.args(file), {
    cwd: '${fileDirname}',
  });
  const task = new vscode.Task(definition, scope || vscode.TaskScope.Workspace,
    action.label, 'vortan', execution, ['$vortan']);
  if (definition.action === 'check') task.group = vscode.TaskGroup.Build;
  return task;
}

function activate(context) {
  const provider = {
    provideTasks: () => Object.keys(ACTIONS).map((action) => makeTask({ type: 'vortan', action })),
    resolveTask: (task) => makeTask(task.definition, task.scope),
  };
  context.subscriptions.push(vscode.tasks.registerTaskProvider('vortan', provider));
}

function deactivate() {}

module.exports = { activate, deactivate };
