#!/usr/bin/env python3
"""The orlith-standin program as scripts/run starts it, driven by a test process over HTTP and its
realtime socket: a chat turn streams paced and is stored in its session, a rewrite's versions come
by the assistant's rule, paced, the demo's writing record is dated from today, and every streamed
feature answers its request.

Usage: standin_program_test.py ORLITH_STANDIN
"""
import base64
import datetime
import json
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import unittest
import urllib.parse
import urllib.request

STANDIN = None


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Socket:
    """A WebSocket client of the stand-in's realtime socket, enough for text frames."""

    def __init__(self, port, grant):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=20)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall(
            ("GET /realtime/v1 HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
             "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n"
             "Sec-WebSocket-Protocol: orlith-realtime-v1, grant.%s\r\n\r\n" % (port, key, grant)).encode())
        head = b""
        while b"\r\n\r\n" not in head:
            head += self.sock.recv(1)
        if not head.startswith(b"HTTP/1.1 101"):
            raise AssertionError(head.decode(errors="replace"))

    def exact(self, count):
        data = b""
        while len(data) < count:
            more = self.sock.recv(count - len(data))
            if not more:
                raise EOFError("the socket closed")
            data += more
        return data

    def send(self, frame):
        payload = json.dumps(frame).encode()
        mask = os.urandom(4)
        size = len(payload)
        if size < 126:
            header = struct.pack("!BB", 0x81, 0x80 | size)
        elif size < 65536:
            header = struct.pack("!BBH", 0x81, 0x80 | 126, size)
        else:
            header = struct.pack("!BBQ", 0x81, 0x80 | 127, size)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(header + mask + masked)

    def receive(self):
        """The next text frame, read as JSON."""
        while True:
            first, second = self.exact(2)
            size = second & 0x7F
            if size == 126:
                size = struct.unpack("!H", self.exact(2))[0]
            elif size == 127:
                size = struct.unpack("!Q", self.exact(8))[0]
            payload = self.exact(size)
            opcode = first & 0x0F
            if opcode == 0x1:
                return json.loads(payload)
            if opcode == 0x8:
                raise EOFError("the stand-in closed the socket")

    def until(self, operation, last_types):
        """The frames of one operation up to one whose type is in `last_types`."""
        frames = []
        while True:
            frame = self.receive()
            if frame.get("operation_id") != operation:
                continue
            frames.append(frame)
            if frame["type"] in last_types:
                return frames


class StandInProgram(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="standin-program-")
        cls.port = free_port()
        # As scripts/run starts it: its port, everything else as it comes.
        cls.process = subprocess.Popen([STANDIN, "--port", str(cls.port), "--data-dir", cls.folder],
                                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        line = cls.process.stdout.readline()
        if "answers at" not in line:
            raise AssertionError("the stand-in did not start: " + line + cls.process.stdout.read())

    @classmethod
    def tearDownClass(cls):
        cls.process.send_signal(signal.SIGTERM)
        cls.process.wait(timeout=20)
        cls.process.stdout.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def call(self, method, path, body=None):
        request = urllib.request.Request("http://127.0.0.1:%d/api/v1/%s" % (self.port, path), method=method,
                                         data=None if body is None else json.dumps(body).encode(),
                                         headers={"Authorization": "Bearer token-1", "Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=20) as reply:
            return json.loads(reply.read())

    def open_socket(self):
        grant = self.call("POST", "realtime/tickets", {"client_id": "conn_test"})["grant"]
        opened = Socket(self.port, grant)
        self.addCleanup(opened.sock.close)
        self.assertEqual(opened.receive()["type"], "connection_ack")
        return opened

    def test_a_paced_chat_turn_is_stored_in_its_session(self):
        session = self.call("POST", "chat/sessions", {"project_id": "project-salt-road"})
        realtime = self.open_socket()
        realtime.send({"type": "chat_request", "operation_id": "chat_paced", "message": "Count the words, please",
                       "project_id": "project-salt-road", "page_number": 1, "chat_session_id": session["id"]})
        frames = realtime.until("chat_paced", {"run_completed", "run_failed"})
        self.assertEqual(frames[-1], {"type": "run_completed", "operation_id": "chat_paced", "success": True})
        deltas = [f["content"] for f in frames if f["type"] == "assistant_delta"]
        completed = next(f for f in frames if f["type"] == "assistant_message_completed")
        self.assertTrue(completed["text"].startswith("Page 1 has "), completed["text"])
        self.assertGreater(len(deltas), 1, "a paced answer comes a few words at a time")
        self.assertTrue(all(len(d.split()) <= 4 for d in deltas), deltas)
        self.assertEqual("".join(deltas), completed["text"])

        stored = self.call("GET", "chat/sessions/%s?limit=200" % session["id"])
        self.assertEqual([m["role"] for m in stored["messages"]], ["user", "assistant"])
        self.assertEqual(stored["messages"][0]["content"], "Count the words, please")
        self.assertEqual(stored["messages"][1]["content"], completed["text"])
        self.assertEqual(stored["messages"][1]["id"], completed["message_id"])
        for message in stored["messages"]:
            self.assertEqual(message["meta_json"]["ai_operation_id"], "chat_paced")

    def test_the_demo_writing_record_is_dated_from_today(self):
        record = self.call("GET", "provenance/projects/project-salt-road")
        measurement = record["measurement"]
        day = datetime.timedelta(days=1)
        end = datetime.date.fromisoformat(measurement["to"])
        # Today, or yesterday when the program started before midnight.
        self.assertIn(end - day, {datetime.datetime.now(datetime.timezone.utc).date() - d * day for d in (0, 1)})
        self.assertEqual(measurement["from"], str(end - 366 * day))
        self.assertEqual(measurement["earliest_available_day"], str(end - 401 * day))
        self.assertEqual(record["summary"]["accepted_ai_operations"], 500)
        events = self.call("GET", "provenance/projects/project-salt-road/events?from=%s&to=%s&as_of=%s&limit=50"
                           % (measurement["from"], measurement["to"], urllib.parse.quote(measurement["snapshot_at"])))
        self.assertEqual(len(events["events"]), 50)
        self.assertIsNotNone(events["next_cursor"])

    def test_a_rewrite_is_answered_by_the_rule_paced(self):
        realtime = self.open_socket()
        text = "It was really a very long night, and the wind was just howling."
        request = {"type": "rewrite_request", "text": text, "operation_type": "tighten", "num_versions": 1,
                   "start_version": 1, "avoid_texts": [], "project_id": "project-salt-road", "page_id": "page-salt-road-1"}
        realtime.send(dict(request, operation_id="rewrite_paced"))
        frames = realtime.until("rewrite_paced", {"stream_end", "error"})
        pieces = [frame["content"] for frame in frames if frame["type"] == "content"]
        final = next(frame for frame in frames if frame["type"] == "version_final")
        self.assertEqual(final["final_text"], "It was a long night, and the wind was howling.")
        self.assertGreater(len(pieces), 1, "a paced version comes a few words at a time")
        self.assertEqual("".join(pieces), final["final_text"])

        # The version the writer has is skipped for the next, which splits the sentence.
        realtime.send(dict(request, operation_id="rewrite_again", avoid_texts=[final["final_text"]]))
        frames = realtime.until("rewrite_again", {"stream_end", "error"})
        again = next(frame for frame in frames if frame["type"] == "version_final")
        self.assertEqual(again["final_text"], "It was a long night. And the wind was howling.")
        self.assertEqual(again["warnings"], [])

    def test_every_streamed_feature_answers_on_the_socket(self):
        realtime = self.open_socket()
        requests = [
            ({"type": "rewrite_request", "text": "The tide came in.", "operation_type": "vivid", "num_versions": 1,
              "start_version": 1, "project_id": "project-salt-road", "page_id": "page-salt-road-1"}, {"stream_end"}),
            ({"type": "caret_assist_request", "project_id": "project-salt-road", "page_id": "page-salt-road-1",
              "num_versions": 1}, {"stream_end"}),
            ({"type": "prompt_suggestions_request", "project_id": "project-salt-road"}, {"prompt_suggestions"}),
            ({"type": "checks_analyze", "checks": ["word_choice"], "content": "The tide came in very quickly."}, {"checks_complete"}),
            ({"type": "checks_fix", "issue_id": "word_choice-17", "current_rewrite_target": "The tide came in very quickly."},
             {"checks_fix_complete"}),
            ({"type": "intelligent_scene_generation", "project_id": "project-salt-road"}, {"final_result"}),
            ({"type": "tessaline_generate", "project_id": "project-salt-road", "page_count": 2}, {"final_result"}),
            ({"type": "vael2_notice", "vael_protocol_version": 2, "request": {"project_id": "project-salt-road"}},
             {"vael2_notice_result"}),
            ({"type": "vael2_recap", "vael_protocol_version": 2, "request": {"project_id": "project-salt-road"}},
             {"vael2_recap_result"}),
        ]
        for number, (request, last) in enumerate(requests):
            with self.subTest(request["type"]):
                operation = "op_%d" % number
                realtime.send(dict(request, operation_id=operation))
                frames = realtime.until(operation, last | {"error", request["type"] + "_error", "checks_error"})
                self.assertIn(frames[-1]["type"], last, frames)


if __name__ == "__main__":
    STANDIN = sys.argv.pop(1)
    unittest.main()
