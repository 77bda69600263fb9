"""The project as an integrator gets it: the build installed with `cmake --install` into a
fresh folder, and its programs run from there with nothing of the checkout on their path."""
import os
import shutil
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
BUILD = os.environ.get("MORANDEL_BUILD_DIR", os.path.join(ROOT, "build"))


def install(prefix):
    subprocess.run([shutil.which("cmake"), "--install", BUILD, "--prefix", str(prefix)],
                   check=True, capture_output=True, timeout=60)


def run_fresh(command, appdata, **options):
    """`command` with its own APPDATA, without the test's module path and the stand-in
    host's mail settings."""
    environment = {name: value for name, value in os.environ.items()
                   if name not in ("PYTHONPATH", "PYTHONHOME")
                   and not name.startswith("TESSIVAR_")}
    environment["APPDATA"] = str(appdata)
    return subprocess.run([str(part) for part in command], env=environment, capture_output=True,
                          text=True, timeout=120, **options)
