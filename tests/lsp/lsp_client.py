"""A small language-server client for the tests: starts a server, sends JSON-RPC messages
framed with Content-Length headers, and collects what the server sends back."""
import json
import os
import queue
import subprocess
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from framed_messages import frame, read_messages  # noqa: E402

TIMEOUT = 10  # seconds to wait for any one answer


class ServerEnded(Exception):
    pass


class Client:
    def __init__(self, command):
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
        self.incoming = queue.Queue()
        self.notifications = []
        self.next_id = 0
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        try:
            self._read_messages()
        except (ValueError, OSError):  # not the protocol: the test sees the server end
            self.incoming.put(None)

    def _read_messages(self):
        read_messages(self.process.stdout, self.incoming.put)

    def send_raw(self, body):
        self.process.stdin.write(frame(body))
        self.process.stdin.flush()

    def send(self, message):
        message = dict(message, jsonrpc="2.0")
        self.send_raw(json.dumps(message).encode())

    def notify(self, method, params=None):
        self.send({"method": method, "params": params or {}})

    def _take(self):
        try:
            message = self.incoming.get(timeout=TIMEOUT)
        except queue.Empty:
            raise AssertionError("no answer from the server in %d s" % TIMEOUT)
        if message is None:
            raise ServerEnded()
        return message

    def request(self, method, params=None):
        """The whole response (with "result" or "error"); notifications meanwhile are kept."""
        self.next_id += 1
        self.send({"id": self.next_id, "method": method, "params": params or {}})
        return self.response(self.next_id)

    def response(self, wanted_id):
        while True:
            message = self._take()
            if "method" not in message and message.get("id") == wanted_id:
                return message
            self.notifications.append(message)

    def diagnostics(self, uri, version):
        """The diagnostics published for the version of the document."""
        while True:
            for n in self.notifications:
                p = n.get("params", {})
                if n.get("method") == "textDocument/publishDiagnostics" and p.get("uri") == uri \
                        and p.get("version") == version:
                    self.notifications.remove(n)
                    return p["diagnostics"]
            self.notifications.append(self._take())

    def wait_exit(self):
        try:
            code = self.process.wait(timeout=TIMEOUT)
        finally:
            self.process.kill()
        return code
