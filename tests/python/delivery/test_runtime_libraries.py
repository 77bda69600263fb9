"""The installed modules carry the C++ runtime inside: at run time they need the C library
alone, and they export their init function only, so the runtime inside stays private."""
import glob
import os
import re
import subprocess
import sys

import pytest

from installation import BUILD


def cache_value(name):
    with open(os.path.join(BUILD, "CMakeCache.txt")) as cache:
        return next((line.split("=", 1)[1].strip() for line in cache
                     if line.startswith(name + ":")), None)


pytestmark = pytest.mark.skipif(
    not sys.platform.startswith("linux") or cache_value("MORANDEL_SANITIZE") == "ON"
    or cache_value("MORANDEL_STATIC_RUNTIME") == "OFF",
    reason="the C++ runtime is linked in on Linux builds without the sanitizers")


def test_modules_need_the_c_library_alone(installed):
    modules = sorted(glob.glob(str(installed / "*.abi3.so")))
    assert len(modules) == 2
    for module in modules:
        headers = subprocess.run(["objdump", "-p", module], capture_output=True, text=True,
                                 check=True).stdout
        needed = sorted(re.findall(r"^\s*NEEDED\s+(\S+)$", headers, re.MULTILINE))
        assert [library for library in needed
                if not re.match(r"(libc|libm)\.so\.6$|ld-linux", library)] == [], module
        exported = subprocess.run(["nm", "-D", "--defined-only", "--format=just-symbols", module],
                                  capture_output=True, text=True, check=True).stdout.split()
        name = os.path.basename(module).split(".")[0]
        assert exported == [f"PyInit_{name}"]
