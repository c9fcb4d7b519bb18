"""A small Debug Adapter Protocol client for the tests: starts `vortan --dap`, sends requests
framed with Content-Length headers, and sorts what comes back into responses and events."""
import json
import os
import queue
import subprocess
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from framed_messages import frame, read_messages  # noqa: E402

TIMEOUT = 10  # seconds to wait for any one message


class AdapterEnded(Exception):
    pass


class Client:
    def __init__(self, vortan, cwd):
        self.process = subprocess.Popen([vortan, "--dap"], cwd=cwd, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.incoming = queue.Queue()
        self.events = []
        self.seq = 0
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        try:
            read_messages(self.process.stdout, self.incoming.put)
        except (ValueError, OSError):
            self.incoming.put(None)

    def _take(self):
        try:
            message = self.incoming.get(timeout=TIMEOUT)
        except queue.Empty:
            raise AdapterEnded("no message within %d seconds" % TIMEOUT)
        if message is None:
            raise AdapterEnded("the adapter closed its output")
        return message

    def send(self, command, arguments=None):
        self.seq += 1
        body = json.dumps({"seq": self.seq, "type": "request", "command": command,
                           "arguments": arguments or {}}).encode()
        self.process.stdin.write(frame(body))
        self.process.stdin.flush()
        return self.seq

    def request(self, command, arguments=None):
        """The response to the request; events that come first are kept."""
        seq = self.send(command, arguments)
        while True:
            message = self._take()
            if message["type"] == "event":
                self.events.append(message)
            elif message.get("request_seq") == seq:
                return message

    def wait_event(self, name):
        for i, event in enumerate(self.events):
            if event["event"] == name:
                return self.events.pop(i)
        while True:
            message = self._take()
            if message["type"] == "event" and message["event"] == name:
                return message
            self.events.append(message)

    def output(self, category):
        return "".join(e["body"]["output"] for e in self.events
                       if e["event"] == "output" and e["body"]["category"] == category)

    def finish(self):
        """Waits for the end of the run, disconnects; the exit code of the run."""
        code = self.wait_event("exited")["body"]["exitCode"]
        self.wait_event("terminated")
        self.request("disconnect")
        self.process.stdin.close()
        self.process.wait(timeout=TIMEOUT)
        self.events.extend(self._drain())
        return code

    def _drain(self):
        rest = []
        while True:
            try:
                message = self.incoming.get(timeout=1)
            except queue.Empty:
                return rest
            if message is None:
                return rest
            rest.append(message)
