"""JSON messages framed with Content-Length headers, as the language server and the debug
adapter speak them, for the tests' clients."""
import json


def frame(body):
    """The bytes that carry one message body."""
    return b"Content-Length: %d\r\n\r\n" % len(body) + body


def read_messages(stream, deliver):
    """Hands each message read from `stream` to `deliver`, then None when the stream ends."""
    while True:
        length = None
        while True:
            line = stream.readline()
            if not line:
                deliver(None)
                return
            line = line.strip()
            if not line:
                break
            name, _, value = line.decode().partition(":")
            if name.lower() == "content-length":
                length = int(value)
        deliver(json.loads(stream.read(length)))
