// The built-in commands as the program itself lists them: its language server ("vortan
// --lsp") asked for the completions of an empty script, of which the built-ins are the
// function items, each with its signature and, where the documentation has one, its one-line
// description. The page's help panel is made of this list at build time.
import { spawnSync } from "node:child_process";

// CompletionItemKind.Function of the protocol.
const FUNCTION_ITEM = 3;
const SCRIPT_URI = "file:///help.anx";

function framed(messages) {
  return messages
    .map((message) => {
      const body = Buffer.from(JSON.stringify({ jsonrpc: "2.0", ...message }));
      return Buffer.concat([Buffer.from(`Content-Length: ${body.length}\r\n\r\n`), body]);
    })
    .reduce((all, next) => Buffer.concat([all, next]), Buffer.alloc(0));
}

// The bodies of the messages in the server's output.
function unframed(output) {
  const bodies = [];
  let rest = output;
  for (;;) {
    const headerEnd = rest.indexOf("\r\n\r\n");
    if (headerEnd < 0) return bodies;
    const length = Number(/content-length:\s*(\d+)/i.exec(rest.subarray(0, headerEnd).toString())?.[1]);
    const start = headerEnd + 4;
    bodies.push(JSON.parse(rest.subarray(start, start + length).toString()));
    rest = rest.subarray(start + length);
  }
}

const COMPLETION_ID = 2;

// [{name, signature, description}] in alphabetical order of the name, ignoring case.
export function programBuiltins(program) {
  const input = framed([
    { id: 1, method: "initialize", params: { capabilities: {} } },
    { method: "initialized", params: {} },
    { method: "textDocument/didOpen", params: { textDocument: { uri: SCRIPT_URI, languageId: "vortan", version: 1, text: "" } } },
    { id: COMPLETION_ID, method: "textDocument/completion", params: { textDocument: { uri: SCRIPT_URI }, position: { line: 0, character: 0 } } },
    { id: 3, method: "shutdown" },
    { method: "exit" },
  ]);
  const run = spawnSync(program, ["--lsp"], { input, maxBuffer: 64 << 20 });
  if (run.error) throw new Error(`${program} --lsp: ${run.error.message}`);
  const answer = unframed(run.stdout).find((m) => m.id === COMPLETION_ID);
  if (!answer?.result) throw new Error(`${program} --lsp gave no completions: ${run.stderr}`);
  const builtins = answer.result.items
    .filter((item) => item.kind === FUNCTION_ITEM)
    .map((item) => ({ name: item.label, signature: item.detail, description: item.documentation ?? "" }));
  if (builtins.length === 0) throw new Error(`${program} --lsp listed no built-ins`);
  return builtins.sort((a, b) => a.name.toUpperCase().localeCompare(b.name.toUpperCase()));
}
