"""File arguments of a hostile case, described as plain data (they travel
to the worker pickled): a `PageFile` stands for the path of a file that the
call will find in a given state. Each side of a comparison gets the same
path in the same emptied folder, so that the lines printed and the errors
raised may quote it, and the folder's files and listing afterwards are part
of the outcome."""
import contextlib
import os
import shutil
import tempfile
from dataclasses import dataclass

from hostile import Fresh

_FOLDER = tempfile.mkdtemp(prefix="morandel-hostile-files-")
_NAME = "page.txt"


@dataclass(frozen=True)
class PageFile:
    """`content` in a file (None: no file there); `kind` "path" passes its
    path as a str, "bytes" as bytes, "folder" passes a folder's path."""
    content: bytes = b""
    kind: str = "path"


def _placed(argument):
    if isinstance(argument, Fresh):
        return argument.make()
    if not isinstance(argument, PageFile):
        return argument
    path = os.path.join(_FOLDER, _NAME)
    if argument.kind == "folder":
        os.mkdir(path)
    elif argument.content is not None:
        with open(path, "wb") as file:
            file.write(argument.content)
    return os.fsencode(path) if argument.kind == "bytes" else path


def _emptied():
    shutil.rmtree(_FOLDER, ignore_errors=True)
    os.mkdir(_FOLDER)


def _observed():
    """(name, bytes, or None for a folder) of everything in the folder."""
    found = []
    for name in sorted(os.listdir(_FOLDER)):
        path = os.path.join(_FOLDER, name)
        with contextlib.suppress(IsADirectoryError):
            with open(path, "rb") as file:
                found.append((name, file.read()))
                continue
        found.append((name, None))
    return found


@contextlib.contextmanager
def placed(args, kwargs, observation):
    """The call's arguments with every PageFile put in place (and every Fresh
    made); the folder's state afterwards is appended to `observation`."""
    _emptied()
    try:
        yield [_placed(arg) for arg in args], {k: _placed(v) for k, v in kwargs.items()}
    finally:
        observation.extend(_observed())
