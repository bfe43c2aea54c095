"""A small source tree in a scratch folder, for the checkers' tests."""

import os
import subprocess
import sys
import tempfile


def write_tree(root, files):
    """Writes each path of `files` under `root` with its text, making the folders it needs."""
    for path, text in files.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root, path), "w") as file:
            file.write(text)


def run_checker(checker, files):
    """Runs `checker --root` on a scratch tree of `files`: its exit code and all it printed."""
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, files)
        result = subprocess.run([sys.executable, checker, "--root", root], capture_output=True, text=True)
        return result.returncode, result.stdout + result.stderr
