// Share links: the script and its small objects packed into the page address's fragment,
// which never leaves the browser. Version 1: "#v1=" and base64url of the raw-deflated JSON
// {n: script name, s: script text, f: {object name: base64 bytes}}.
const PREFIX = "#v1=";

// Objects larger than this together stay out of the link, which would grow too long.
export const LARGEST_SHARED_OBJECTS = 16 * 1024;

async function throughStream(bytes, stream) {
  const piped = new Blob([bytes]).stream().pipeThrough(stream);
  return new Uint8Array(await new Response(piped).arrayBuffer());
}

function toBase64(bytes) {
  let text = "";
  for (const b of bytes) text += String.fromCharCode(b);
  return btoa(text);
}

function fromBase64(text) {
  const raw = atob(text);
  return Uint8Array.from(raw, (c) => c.charCodeAt(0));
}

const toUrlSafe = (text) => text.replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
const fromUrlSafe = (text) => text.replace(/-/g, "+").replace(/_/g, "/");

// Returns the fragment and the names of objects left out for their size.
export async function encodeShare(scriptName, script, files) {
  const shared = {};
  const leftOut = [];
  let total = 0;
  for (const [name, bytes] of files) {
    if (total + bytes.length > LARGEST_SHARED_OBJECTS) {
      leftOut.push(name);
      continue;
    }
    total += bytes.length;
    shared[name] = toBase64(bytes);
  }
  const json = new TextEncoder().encode(JSON.stringify({ n: scriptName, s: script, f: shared }));
  const packed = await throughStream(json, new CompressionStream("deflate-raw"));
  return { fragment: PREFIX + toUrlSafe(toBase64(packed)), leftOut };
}

// A share link that cannot be read; the message says what is wrong with it.
export class DamagedShare extends Error {}

// null when the fragment holds no share; throws a DamagedShare when it holds one that cannot
// be read back (cut short when copied, or changed by hand).
export async function decodeShare(fragment) {
  if (!fragment.startsWith(PREFIX)) return null;
  const data = fragment.slice(PREFIX.length);
  if (!/^[A-Za-z0-9_-]+$/.test(data)) throw new DamagedShare("its data holds characters a share link never has");
  let packed;
  try {
    packed = fromBase64(fromUrlSafe(data));
  } catch {
    throw new DamagedShare("its data is not in the form a share link has (cut short?)");
  }
  let json;
  try {
    json = await throughStream(packed, new DecompressionStream("deflate-raw"));
  } catch {
    throw new DamagedShare("its packed data does not unpack (cut short or changed?)");
  }
  let shared;
  try {
    shared = JSON.parse(new TextDecoder().decode(json));
  } catch {
    throw new DamagedShare("its unpacked data is not a script with its objects");
  }
  const { n, s, f } = shared ?? {};
  if (typeof n !== "string" || typeof s !== "string") throw new DamagedShare("it holds no script");
  try {
    const files = new Map(Object.entries(f || {}).map(([name, text]) => [name, fromBase64(text)]));
    return { scriptName: n, script: s, files };
  } catch {
    throw new DamagedShare("an object file in it is damaged");
  }
}
