// The script the page shows, as a document: where it came from (an example, a file from disk,
// a share link, or the page's own script), its original text, and its edits, kept in the
// browser as they are made. Revert goes back to the original; Open and Download read and
// write .anx files; leaving the page warns only when the script would be lost: not saved to
// disk and not kept in the browser either.
import { editorText, setEditorText } from "./editor.js";
import { download } from "./screen.js";
import { storedScript, storeScript, forgetScript, rememberCurrentDocument } from "./stored_scripts.js";

export class ScriptDocument {
  // nameField: the script name's input; onChange(edited): after each edit and each load.
  constructor(editor, nameField, onChange) {
    this.editor = editor;
    this.nameField = nameField;
    this.onChange = onChange;
    this.key = null;
    this.original = null; // {scriptName, text}
    this.example = null;
    this.onDisk = null; // the text as last opened from or saved to disk
    this.storageRefused = false;
    this.loading = false;
    nameField.addEventListener("input", () => this.edited());
  }

  current() {
    return { scriptName: this.nameField.value, text: editorText(this.editor) };
  }

  // Shows the document: its kept edits where there are any, else the original.
  load({ key, original, example = null, onDisk = null }) {
    this.key = key;
    this.original = original;
    this.example = example;
    this.onDisk = onDisk;
    const kept = storedScript(key);
    this.loading = true;
    this.show(kept ?? original);
    this.loading = false;
    rememberCurrentDocument({ key, example });
    this.edited();
  }

  show({ scriptName, text }) {
    this.nameField.value = scriptName;
    if (editorText(this.editor) !== text) setEditorText(this.editor, text);
  }

  isOriginal() {
    const now = this.current();
    return now.text === this.original.text && now.scriptName === this.original.scriptName;
  }

  // Called by the editor on every change, and by the name field.
  edited() {
    if (this.loading || !this.key) return;
    if (this.example && this.isOriginal()) {
      forgetScript(this.key);
      this.storageRefused = false;
    } else {
      // An example's original is the example itself; any other document keeps its original
      // alongside, and is kept even unchanged, so that a return finds it.
      const entry = { ...this.current(), ...(this.example ? {} : { original: this.original }) };
      this.storageRefused = !storeScript(this.key, entry);
    }
    this.onChange(!this.isOriginal());
  }

  revert() {
    forgetScript(this.key);
    this.show(this.original);
    this.edited();
  }

  // What a return to the page would show.
  keptText() {
    return storedScript(this.key)?.text ?? this.original.text;
  }

  wouldBeLost() {
    const text = editorText(this.editor);
    return text !== this.onDisk && text !== this.keptText();
  }

  // The script as a .anx file, under the script's name.
  download() {
    const { scriptName, text } = this.current();
    const fileName = /\.[^.]*$/.test(scriptName) ? scriptName : `${scriptName}.anx`;
    download(new Blob([text], { type: "text/plain" }), fileName.replace(/[/\\]/g, "_"));
    this.onDisk = text;
  }

  // A script file from disk becomes a document of its own, its text as read the original.
  async open(file) {
    const text = await file.text();
    const key = `file:${file.name}`;
    // What was kept of an earlier edit of the same file gives way to the file as it is now.
    forgetScript(key);
    this.load({ key, original: { scriptName: file.name, text }, onDisk: text });
  }
}
