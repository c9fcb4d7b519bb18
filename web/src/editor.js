// The script editor: CodeMirror with line numbers, the language's highlighting and the
// run's diagnostics marked on their lines.
import { basicSetup } from "codemirror";
import { EditorView } from "@codemirror/view";
import { EditorState } from "@codemirror/state";
import { setDiagnostics, lintGutter } from "@codemirror/lint";
import { vortanLanguage } from "./language.js";
import { themedHighlighting } from "./theme.js";

// onChange is called after every change of the text; extra: more extensions (the debugger's).
export function createEditor(parent, text, onChange = () => {}, extra = []) {
  const changes = EditorView.updateListener.of((update) => {
    if (update.docChanged) onChange();
  });
  return new EditorView({
    parent,
    state: EditorState.create({
      doc: text,
      extensions: [basicSetup, vortanLanguage, themedHighlighting, lintGutter(), EditorView.lineWrapping, changes, extra],
    }),
  });
}

export function editorText(view) {
  return view.state.doc.toString();
}

export function setEditorText(view, text) {
  view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text } });
}

// "FILE:LINE:COLUMN: error: MESSAGE" lines of standard error, as the program writes them.
const DIAGNOSTIC = /^(.+?):(\d+):(\d+): (error|warning|note): (.*)$/;

export function parseDiagnostics(text, fileName) {
  const found = [];
  for (const line of text.split("\n")) {
    const match = DIAGNOSTIC.exec(line);
    if (!match || match[1] !== fileName) continue;
    found.push({
      line: Number(match[2]),
      column: Number(match[3]),
      severity: match[4] === "note" ? "info" : match[4],
      message: match[5],
    });
  }
  return found;
}

// Marks each diagnostic from its column to the end of its line (the whole line when the
// column lies beyond it); lines past the end of the text mark the last line.
export function showDiagnostics(view, diagnostics) {
  const doc = view.state.doc;
  const marks = diagnostics.map((d) => {
    const line = doc.line(Math.min(Math.max(d.line, 1), doc.lines));
    const from = Math.min(line.from + Math.max(d.column - 1, 0), line.to);
    return { from: from === line.to ? line.from : from, to: line.to, severity: d.severity, message: d.message };
  });
  view.dispatch(setDiagnostics(view.state, marks));
}
