"""examples/host_example.py pointed at a folder without the installed modules (the build
folder, a typing mistake) says how to fill it instead of failing on its import."""
import os
import subprocess
import sys

import pytest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
EXAMPLE = os.path.join(ROOT, "examples", "host_example.py")


@pytest.mark.parametrize("folder", ["empty", "missing"])
def test_a_folder_without_the_modules_gets_the_install_command(tmp_path, folder):
    (tmp_path / "empty").mkdir()
    modules = tmp_path / folder
    finished = subprocess.run([sys.executable, "-I", EXAMPLE, str(modules)],
                              capture_output=True, text=True, timeout=60)
    assert finished.returncode == 1 and finished.stdout == ""
    assert finished.stderr == (f"{modules} holds no Morandel module: install the build there "
                               f"first with\n    cmake --install build --prefix {modules}\n")
