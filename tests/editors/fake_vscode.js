// A stand-in for the `vscode` module that VS Code gives extensions, enough to load and
// activate the Vortan extension and its language client under plain Node.js. The parts the
// extension itself calls are real objects that record what they were given (recorded);
// everything else the client library touches is an inert stub: a function that returns
// another stub and can be called, constructed and iterated (as an empty list).
const Module = require('module');

const VERSION = '1.82.0';

function inertStub() {
  const children = new Map();
  const target = function stub() {};
  return new Proxy(target, {
    get(_target, key) {
      if (key === 'then') return undefined; // not a promise
      if (key === Symbol.iterator) return function* empty() {};
      if (key === Symbol.toPrimitive) return () => 0;
      if (key === 'length') return 0;
      if (!children.has(key)) children.set(key, inertStub());
      return children.get(key);
    },
    apply: () => inertStub(),
    construct: () => inertStub(),
  });
}

// Unknown members of an object fall back to inert stubs.
function withStubs(known) {
  const stubs = new Map();
  return new Proxy(known, {
    get(target, key) {
      if (key in target) return target[key];
      if (key === 'then' || typeof key === 'symbol') return undefined;
      if (!stubs.has(key)) stubs.set(key, inertStub());
      return stubs.get(key);
    },
  });
}

function makeFakeVscode(settings) {
  const recorded = { warnings: [], errors: [], taskProviders: [], debugAdapters: [], debugConfigurations: [] };

  class ShellExecution {
    constructor(command, args, options) {
      Object.assign(this, { command, args, options });
    }
  }
  class Task {
    constructor(definition, scope, name, source, execution, problemMatchers) {
      Object.assign(this, { definition, scope, name, source, execution, problemMatchers });
    }
  }
  class DebugAdapterExecutable {
    constructor(command, args) {
      Object.assign(this, { command, args });
    }
  }
  class Disposable {
    constructor(onDispose) { this.onDispose = onDispose; }
    static from(...items) { return new Disposable(() => items.forEach((item) => item.dispose())); }
    dispose() { if (this.onDispose) this.onDispose(); }
  }
  class EventEmitter {
    constructor() {
      this.listeners = [];
      this.event = (listener) => {
        this.listeners.push(listener);
        return new Disposable(() => { this.listeners = this.listeners.filter((l) => l !== listener); });
      };
    }
    fire(value) { this.listeners.forEach((listener) => listener(value)); }
    dispose() { this.listeners = []; }
  }
  const noEvent = () => new Disposable();
  const message = (list) => (text) => { list.push(text); return Promise.resolve(undefined); };

  const vscode = withStubs({
    version: VERSION,
    env: withStubs({ appName: 'fake vscode', language: 'en', machineId: 'test' }),
    ShellExecution,
    DebugAdapterExecutable,
    Task,
    Disposable,
    EventEmitter,
    TaskScope: { Global: 1, Workspace: 2 },
    TaskGroup: { Build: { id: 'build' }, Test: { id: 'test' } },
    workspace: withStubs({
      getConfiguration: (section) => ({
        get: (key, fallback) => {
          const value = settings[`${section}.${key}`];
          return value === undefined ? fallback : value;
        },
        has: (key) => `${section}.${key}` in settings,
      }),
      textDocuments: [],
      workspaceFolders: undefined,
      onDidOpenTextDocument: noEvent,
      onDidChangeTextDocument: noEvent,
      onDidCloseTextDocument: noEvent,
      onDidSaveTextDocument: noEvent,
      onWillSaveTextDocument: noEvent,
      onDidChangeConfiguration: noEvent,
      onDidChangeWorkspaceFolders: noEvent,
    }),
    window: withStubs({
      showWarningMessage: message(recorded.warnings),
      showErrorMessage: message(recorded.errors),
      showInformationMessage: message([]),
      createOutputChannel: () => withStubs({ appendLine() {}, append() {}, show() {}, dispose() {} }),
      visibleTextEditors: [],
      activeTextEditor: undefined,
    }),
    debug: withStubs({
      registerDebugAdapterDescriptorFactory: (type, factory) => {
        recorded.debugAdapters.push({ type, factory });
        return new Disposable();
      },
      registerDebugConfigurationProvider: (type, provider) => {
        recorded.debugConfigurations.push({ type, provider });
        return new Disposable();
      },
    }),
    tasks: withStubs({
      registerTaskProvider: (type, provider) => {
        recorded.taskProviders.push({ type, provider });
        return new Disposable();
      },
    }),
  });
  return { vscode, recorded };
}

// Makes require('vscode') give the fake from now on, for every module of this process.
function installFakeVscode(vscode) {
  const resolve = Module._resolveFilename;
  Module._resolveFilename = function resolveVscode(request, ...rest) {
    return request === 'vscode' ? 'vscode' : resolve.call(this, request, ...rest);
  };
  require.cache.vscode = { id: 'vscode', filename: 'vscode', loaded: true, exports: vscode };
}

module.exports = { makeFakeVscode, installFakeVscode };
