// The frames of a GIF file: each image's delay in centiseconds and its place, read from the
// file's blocks (enough to compare two recordings' frame sequences).
export function gifFrames(bytes) {
  const frames = [];
  let at = 6; // "GIF89a"
  const screenFlags = bytes[at + 4];
  at += 7;
  if (screenFlags & 0x80) at += 3 << ((screenFlags & 7) + 1);
  let delay = 0;
  const skipSubBlocks = () => {
    while (bytes[at] !== 0) at += bytes[at] + 1;
    at += 1;
  };
  while (at < bytes.length) {
    const block = bytes[at];
    if (block === 0x3b) return frames; // trailer
    if (block === 0x21) {
      if (bytes[at + 1] === 0xf9) delay = bytes[at + 4] | (bytes[at + 5] << 8);
      at += 2;
      skipSubBlocks();
    } else if (block === 0x2c) {
      const left = bytes[at + 1] | (bytes[at + 2] << 8);
      const top = bytes[at + 3] | (bytes[at + 4] << 8);
      const flags = bytes[at + 9];
      at += 10;
      if (flags & 0x80) at += 3 << ((flags & 7) + 1);
      at += 1; // LZW minimum code size
      skipSubBlocks();
      frames.push({ delay, left, top });
      delay = 0;
    } else {
      throw new Error(`not a GIF block at ${at}: ${block}`);
    }
  }
  throw new Error("the GIF has no trailer");
}
