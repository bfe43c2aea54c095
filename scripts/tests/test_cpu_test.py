"""The tests' CPU log (scripts/test_cpu): an entry is logged once with the CPU of what it waited
for, and the summary puts a binary's batches together. The phases' timer (scripts/phase_time.py)
counts the processes a phase left to end alone, as the linker leaves its forked one."""

import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

FOLDER = pathlib.Path(__file__).resolve().parent.parent / "test_cpu"
PHASE_TIME = pathlib.Path(__file__).resolve().parent.parent / "phase_time.py"

# A child that burns a fixed share of CPU, whatever the machine's speed (a fixed amount of work
# took only a tenth of a second on a fast one).
BURN = "import time\nwhile time.process_time() < 0.4: pass"
# The child waited for by its Python parent: as a journey waits for the application and a batch
# for its binary.
PARENT = f"import subprocess, sys; subprocess.run([sys.executable, '-c', {BURN!r}], check=True)"


class InScratch(unittest.TestCase):
    """A log in a scratch folder of the test's own."""

    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.log = pathlib.Path(folder.name) / "log"


class TestCpuLog(InScratch):
    def setUp(self):
        super().setUp()
        self.env = dict(os.environ, ORLITH_TEST_CPU_LOG=str(self.log), PYTHONPATH=str(FOLDER))
        self.env.pop("ORLITH_TEST_CPU_COUNTED", None)

    def test_an_entry_is_logged_once_with_the_cpu_of_what_it_waited_for(self):
        subprocess.run([sys.executable, "-c", PARENT], env=self.env, check=True)
        lines = self.log.read_text().splitlines()
        self.assertEqual(len(lines), 1, lines)
        cpu = float(lines[0].split("\t")[0])
        self.assertGreater(cpu, 0.3)

    def test_the_summary_sums_a_binarys_batches_and_a_journeys_cases(self):
        self.log.write_text(
            "3.00\t4.00\t/src/cmake/test_batch.py\t--binary\t/b/api/api_tests\t--results\t/b/r.d\t--timeout\t300\tA.one\tA.two\n"
            "2.00\t2.50\t/src/cmake/test_batch.py\t--binary\t/b/api/api_tests\t--results\t/b/r.d\t--timeout\t300\tB.one\n"
            "7.00\t30.00\t/src/orlith/tests/x11/chat_test.py\tturn\t/b/orlith/orlith\t/b/standin\n"
            "1.00\t20.00\t/src/orlith/tests/x11/chat_test.py\tquote\t/b/orlith/orlith\t/b/standin\n")
        out = subprocess.run([sys.executable, str(FOLDER / "summary.py"), str(self.log)],
                             capture_output=True, text=True, check=True).stdout
        self.assertIn("13 s over 4 entries", out)
        self.assertRegex(out, r"8\.0 +50\.0 +2  chat_test\.py")
        self.assertRegex(out, r"5\.0 +6\.5 +2  api_tests")
        self.assertRegex(out, r"3\.0 +4\.0  api_tests A\.one")
        self.assertRegex(out, r"7\.0 +30\.0  chat_test\.py turn")


# A command that starts a CPU-burning Python process in the background and ends at once, never
# waiting for it.
ORPHANING = f"import subprocess, sys; subprocess.Popen([sys.executable, '-c', {BURN!r}], start_new_session=True)"


class TestPhaseTime(InScratch):
    def phase(self, name, *command):
        status = subprocess.run([sys.executable, str(PHASE_TIME), str(self.log), name, *command]).returncode
        line = self.log.read_text().splitlines()[-1].split()
        return status, line

    def test_a_process_the_command_left_running_is_counted(self):
        status, (name, _, user, system) = self.phase("build", sys.executable, "-c", ORPHANING)
        self.assertEqual((status, name), (0, "build"))
        # /usr/bin/time counted nothing of the orphan's CPU.
        self.assertGreater(float(user) + float(system), 0.3)

    def test_the_commands_status_is_the_phases_and_a_failed_phase_still_logs_its_figures(self):
        cases = [("exit 3", 3), ("kill -TERM $$", 128 + 15), ("true", 0)]
        for script, expected in cases:
            status, line = self.phase("tests", "bash", "-c", script)
            self.assertEqual(status, expected, script)
            self.assertRegex(" ".join(line), r"^tests [0-9.]+ [0-9.]+ [0-9.]+$", script)

    def test_a_descriptor_the_caller_opened_reaches_the_command(self):
        # fuzz-smoke hands its list of targets to xargs through a process substitution.
        read_end, write_end = os.pipe()
        os.write(write_end, b"fuzz_one\n")
        os.close(write_end)
        try:
            result = subprocess.run([sys.executable, str(PHASE_TIME), str(self.log), "fuzz-run",
                                     "xargs", "-a", f"/dev/fd/{read_end}", "echo"],
                                    pass_fds=(read_end,), capture_output=True, text=True)
        finally:
            os.close(read_end)
        self.assertEqual((result.returncode, result.stdout), (0, "fuzz_one\n"), result.stderr)


if __name__ == "__main__":
    unittest.main()
