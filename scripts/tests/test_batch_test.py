"""The test batch runner (cmake/test_batch.py) over a stand-in test binary that prints as GoogleTest
does, so that every way a process of tests can end is played: a pass, a failure, a skip, a crash, a
hang, a failure only at exit and a test that fails only after another."""

import os
import pathlib
import signal
import subprocess
import sys
import tempfile
import textwrap
import unittest

RUNNER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake", "test_batch.py")

# Runs the tests of --gtest_filter in order. STATE is a folder where a test can leave a mark that
# outlives its process (a hang that happens only the first time).
BINARY = textwrap.dedent("""\
    #!PYTHON
    import os, signal, sys, time
    state = os.environ["STATE"]
    names = [a for a in sys.argv if a.startswith("--gtest_filter=")][0].split("=", 1)[1].split(":")
    ran = []
    leaked = False
    failed = False
    for name in names:
        case = name.split(".")[1]
        if case == "Unknown":
            continue
        print("[ RUN      ] " + name, flush=True)
        if case == "Crashes":
            print("AddressSanitizer: heap-use-after-free", flush=True)
            os.kill(os.getpid(), signal.SIGSEGV)
        if case == "HangsOnce":
            mark = os.path.join(state, "hung")
            if not os.path.exists(mark):
                open(mark, "w").close()
                time.sleep(60)
        if case == "Leaks":
            leaked = True
        if case in ("SpawnsAServerAndThrows", "SpawnsADaemonAndThrows"):
            # A server started by a constructor that then throws, left running with the output:
            # in the binary's process group, or in a session of its own as a daemon would be.
            import subprocess
            daemon = case == "SpawnsADaemonAndThrows"
            server = subprocess.Popen(["sleep", "120"], start_new_session=daemon)
            if daemon:
                with open(os.path.join(state, "daemon"), "w") as f:
                    f.write(str(server.pid))
            print("C++ exception with description 'the server did not listen' thrown in the test body.", flush=True)
            print("[  FAILED  ] %s (0 ms)" % name, flush=True)
            sys.exit(1)
        if case == "Fails" or (case == "NeedsAFreshProcess" and ran):
            print("expected: 1, actual: 2", flush=True)
            print("[  FAILED  ] %s (0 ms)" % name, flush=True)
            failed = True
        elif case == "Skips":
            print("[  SKIPPED ] %s (0 ms)" % name, flush=True)
        else:
            print("[       OK ] %s (0 ms)" % name, flush=True)
        ran.append(name)
    if leaked:
        print("ERROR: LeakSanitizer: detected memory leaks", flush=True)
        sys.exit(23)
    sys.exit(1 if failed else 0)
    """).replace("PYTHON", sys.executable)


class TestBatch(unittest.TestCase):
    def run_batch(self, *cases, limit=None):
        with tempfile.TemporaryDirectory() as root:
            root = pathlib.Path(root)
            binary = root / "fake_tests"
            binary.write_text(BINARY)
            binary.chmod(0o755)
            (root / "state").mkdir()
            results = root / "results"
            names = ["Fake." + case for case in cases]
            ran = subprocess.run(
                [sys.executable, RUNNER, "--binary", str(binary), "--results", str(results), "--timeout", "3", *names],
                capture_output=True, text=True, env={**os.environ, "STATE": str(root / "state")}, timeout=limit)
            daemon = root / "state" / "daemon"
            if daemon.exists():
                try:
                    os.kill(int(daemon.read_text()), signal.SIGKILL)
                except ProcessLookupError:
                    pass
            self.assertEqual(ran.returncode, 0, ran.stdout + ran.stderr)
            return {name.split(".")[1]: (results / (name + ".result")).read_text() for name in names}

    def verdict(self, result):
        return result.rstrip("\n").rsplit("\n", 1)[-1]

    def test_each_test_gets_its_own_verdict_and_output(self):
        results = self.run_batch("Passes", "Fails", "Skips")
        self.assertEqual(self.verdict(results["Passes"]), "orlith-batch: passed")
        self.assertEqual(self.verdict(results["Fails"]), "orlith-batch: failed")
        self.assertIn("expected: 1, actual: 2", results["Fails"])
        self.assertNotIn("expected", results["Passes"])
        self.assertEqual(self.verdict(results["Skips"]), "orlith-batch: skipped")

    def test_a_crash_fails_only_its_test_and_the_rest_runs_on(self):
        results = self.run_batch("Passes", "Crashes", "Skips")
        self.assertEqual(self.verdict(results["Passes"]), "orlith-batch: passed")
        self.assertEqual(self.verdict(results["Crashes"]), "orlith-batch: failed")
        self.assertIn("heap-use-after-free", results["Crashes"])
        self.assertIn("signal 11", results["Crashes"])
        self.assertEqual(self.verdict(results["Skips"]), "orlith-batch: skipped")

    def test_a_hang_is_stopped_and_run_once_more(self):
        results = self.run_batch("HangsOnce", "Passes")
        self.assertEqual(self.verdict(results["HangsOnce"]), "orlith-batch: passed")
        self.assertEqual(self.verdict(results["Passes"]), "orlith-batch: passed")

    def test_a_failure_at_exit_is_laid_on_the_test_that_fails_alone(self):
        results = self.run_batch("Passes", "Leaks")
        self.assertEqual(self.verdict(results["Passes"]), "orlith-batch: passed")
        self.assertEqual(self.verdict(results["Leaks"]), "orlith-batch: failed")
        self.assertIn("LeakSanitizer", results["Leaks"])

    def test_a_test_failing_only_after_another_fails_and_says_so(self):
        results = self.run_batch("Passes", "NeedsAFreshProcess")
        self.assertEqual(self.verdict(results["NeedsAFreshProcess"]), "orlith-batch: failed")
        self.assertIn("passes when run alone", results["NeedsAFreshProcess"])

    def test_a_name_the_binary_does_not_run_fails(self):
        results = self.run_batch("Unknown", "Passes")
        self.assertEqual(self.verdict(results["Unknown"]), "orlith-batch: failed")
        self.assertEqual(self.verdict(results["Passes"]), "orlith-batch: passed")

    def test_a_server_left_by_a_test_that_threw_does_not_hold_the_batch(self):
        # The runner's time-out is 3 s: a batch that waited for the server's 120 s would be stopped
        # by the limit here and fail the test.
        results = self.run_batch("SpawnsAServerAndThrows", "Passes", limit=30)
        self.assertEqual(self.verdict(results["SpawnsAServerAndThrows"]), "orlith-batch: failed")
        self.assertIn("the server did not listen", results["SpawnsAServerAndThrows"])
        self.assertEqual(self.verdict(results["Passes"]), "orlith-batch: passed")

    def test_a_daemon_outside_the_group_fails_its_batch_with_a_clear_message(self):
        results = self.run_batch("SpawnsADaemonAndThrows", "Passes", limit=30)
        failed = results["SpawnsADaemonAndThrows"]
        self.assertEqual(self.verdict(failed), "orlith-batch: failed")
        self.assertIn("a process it started outside its process group kept its output open", failed)
        self.assertIn("the server did not listen", failed)
        # The test after it runs in a fresh process, which holds nothing open.
        self.assertEqual(self.verdict(results["Passes"]), "orlith-batch: passed")


if __name__ == "__main__":
    unittest.main()
