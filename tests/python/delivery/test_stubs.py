"""The type stubs installed beside the modules describe the built modules:
the same callables with the same parameters, the same module-level names."""
import ast
import inspect
import os
import subprocess
import sys

import pytest

import Morandel

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
STUBS = {
    "Morandel": os.path.join(ROOT, "strategy", "Morandel.pyi"),
    "Add_strategy_Morandel": os.path.join(ROOT, "installer", "Add_strategy_Morandel.pyi"),
}


def stub_contents(path):
    with open(path, encoding="utf-8") as stub:
        tree = ast.parse(stub.read())
    functions = {node.name: [arg.arg for arg in node.args.args + node.args.kwonlyargs]
                 for node in tree.body if isinstance(node, ast.FunctionDef)}
    names = {node.target.id for node in tree.body
             if isinstance(node, ast.AnnAssign) and not node.target.id.startswith("_")}
    names |= {alias.asname for node in tree.body if isinstance(node, ast.Import)
              for alias in node.names if alias.asname and not alias.asname.startswith("_")}
    return functions, names


def load_installer(tmp_path):
    """The installer's import edits a page: import it in a folder of its own."""
    import shutil
    import importlib.util
    source = os.path.join(os.path.dirname(Morandel.__file__),
                          next(name for name in os.listdir(os.path.dirname(Morandel.__file__))
                               if name.startswith("Add_strategy_Morandel")))
    target = tmp_path / os.path.basename(source)
    shutil.copy(source, target)
    spec = importlib.util.spec_from_file_location("Add_strategy_Morandel", target)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


@pytest.fixture
def built(tmp_path, capsys):
    modules = {"Morandel": Morandel, "Add_strategy_Morandel": load_installer(tmp_path)}
    capsys.readouterr()  # the installer's line about the missing page
    return modules


@pytest.mark.parametrize("name", STUBS)
def test_stub_matches_the_built_module(name, built):
    module = built[name]
    functions, names = stub_contents(STUBS[name])
    public_callables = {attr for attr, value in vars(module).items()
                        if inspect.isbuiltin(value) and not attr.startswith("_")}
    assert set(functions) == public_callables
    for function, parameters in functions.items():
        assert list(inspect.signature(getattr(module, function)).parameters) == parameters
    assert all(hasattr(module, attribute) for attribute in names)


def test_installed_folder_holds_modules_and_stubs(tmp_path):
    build = os.environ.get("MORANDEL_BUILD_DIR", os.path.join(ROOT, "build"))
    subprocess.run(["cmake", "--install", build, "--prefix", str(tmp_path)], check=True,
                   capture_output=True)
    installed = sorted(os.listdir(tmp_path))
    assert [entry for entry in installed if entry.endswith(".pyi")] == [
        "Add_strategy_Morandel.pyi", "Morandel.pyi"]
    assert any(entry.startswith("Morandel.") and not entry.endswith(".pyi") for entry in installed)
    probe = subprocess.run(
        [sys.executable, "-c",
         "import Morandel; print(Morandel.Morandel_Simulator(1, 100, 0, 50))"],
        env=dict(os.environ,
                 PYTHONPATH=os.pathsep.join([str(tmp_path), os.path.join(ROOT, "host")])),
        capture_output=True, text=True)
    assert probe.stdout.strip() == "yes", probe.stderr
