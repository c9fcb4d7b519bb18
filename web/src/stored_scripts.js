// Scripts kept in the browser (localStorage) as they are edited: each document of the page (an
// example, a script opened from disk, a shared script, or the page's own script) under a key of
// its own, so that coming back shows every script as it was left. Storage may be refused (a
// private window, a full quota): each write says whether it was kept.
const SCRIPT_PREFIX = "vortan.script.";
const CURRENT_KEY = "vortan.document";

function read(key) {
  try {
    const text = localStorage.getItem(key);
    return text === null ? null : JSON.parse(text);
  } catch {
    return null;
  }
}

function write(key, value) {
  try {
    localStorage.setItem(key, JSON.stringify(value));
    return true;
  } catch {
    return false;
  }
}

// {scriptName, text, original?: {scriptName, text}}, or null when nothing is kept.
export function storedScript(documentKey) {
  const entry = read(SCRIPT_PREFIX + documentKey);
  return entry && typeof entry.text === "string" && typeof entry.scriptName === "string" ? entry : null;
}

export function storeScript(documentKey, entry) {
  return write(SCRIPT_PREFIX + documentKey, entry);
}

export function forgetScript(documentKey) {
  try {
    localStorage.removeItem(SCRIPT_PREFIX + documentKey);
  } catch {
    // nothing was kept then either
  }
}

// The document the page showed last: {key, example?}.
export function currentDocument() {
  return read(CURRENT_KEY);
}

export function rememberCurrentDocument(descriptor) {
  write(CURRENT_KEY, descriptor);
}

// A short name for a share link's data, so that each shared script is kept apart.
export function shareKey(fragment) {
  let hash = 0;
  for (let i = 0; i < fragment.length; i++) hash = (Math.imul(hash, 31) + fragment.charCodeAt(i)) | 0;
  return `share:${(hash >>> 0).toString(36)}`;
}
