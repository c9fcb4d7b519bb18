// What the status says when a run ends: the exit code and the time for a run that succeeded;
// for one that failed (any exit code but 0), the code and the first error the program
// reported, else the first line it wrote to standard error, else what ended the worker.
const ERROR_LINE = /^.+?:\d+:\d+: error: (.*)$/m;

function firstError(stderr, failure) {
  const error = ERROR_LINE.exec(stderr);
  if (error) return error[1];
  return stderr.split("\n").find((line) => line.trim() !== "") ?? failure ?? "";
}

// {text, outcome: "succeeded" or "failed"}
export function endStatus(code, elapsedMs, stderr, failure) {
  if (code === 0) {
    const after = elapsedMs === undefined ? "" : ` after ${(elapsedMs / 1000).toFixed(2)} s`;
    return { text: `Ended with exit code 0${after}`, outcome: "succeeded" };
  }
  const message = firstError(stderr, failure);
  return { text: `Failed with exit code ${code}${message ? `: ${message}` : ""}`, outcome: "failed" };
}
