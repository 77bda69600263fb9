"""Runs cases in a worker process, so that a crash of the interpreter is a
failure that names its input rather than the end of the test run.

The test side holds a `Worker`; the worker process runs this file and
answers each pickled case with the pickled verdict of oracle.check. A worker
that dies or stops answering is reported with what it wrote to its error
stream (a sanitizer's report, a fatal error) and started afresh for the
next case."""
import faulthandler
import os
import pickle
import select
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


class WorkerFailure(AssertionError):
    """The worker crashed or hung on a case."""


def _send(stream, data):
    stream.write(len(data).to_bytes(8, "little") + data)
    stream.flush()


def _read_exactly(read, size):
    data = b""
    while len(data) < size:
        chunk = read(size - len(data))
        if not chunk:
            return None
        data += chunk
    return data


class Worker:
    def __init__(self, path, timeout):
        self.path = path  # the folders the worker imports from
        self.timeout = timeout
        self.process = None
        self.errors = None

    def _start(self):
        self.errors = tempfile.TemporaryFile()
        env = dict(os.environ, PYTHONPATH=os.pathsep.join(self.path))
        self.process = subprocess.Popen([sys.executable, os.path.abspath(__file__)],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=self.errors, env=env)

    def _stop(self):
        if self.process is not None:
            self.process.kill()
            self.process.wait()
            self.process.stdin.close()
            self.process.stdout.close()
            self.errors.close()
        self.process = None

    def _error_stream(self):
        self.errors.seek(0)
        return self.errors.read().decode(errors="replace")[-6000:]

    def run(self, case):
        """The verdict on `case`; WorkerFailure when the worker dies or
        takes longer than the timeout."""
        if self.process is None or self.process.poll() is not None:
            self._stop()
            self._start()
        try:
            _send(self.process.stdin, pickle.dumps(case))
        except BrokenPipeError:
            pass  # reported below, with the worker's error stream
        ready, _, _ = select.select([self.process.stdout], [], [], self.timeout)
        header = _read_exactly(self.process.stdout.read, 8) if ready else None
        answer = header and _read_exactly(self.process.stdout.read,
                                          int.from_bytes(header, "little"))
        if answer is None:
            if ready:
                self.process.wait()
                what = f"the worker died (exit status {self.process.returncode})"
            else:
                what = f"the worker gave no answer within {self.timeout} s"
            stream = self._error_stream()
            self._stop()
            raise WorkerFailure(f"{what} on {case!r}\n{stream}")
        return pickle.loads(answer)

    def close(self):
        if self.process is not None:
            self.process.stdin.close()
            self.process.wait()
            self.process.stdout.close()
            self.errors.close()
            self.process = None


def serve():
    # The module's lines go to the captured sys.stdout of each call; the
    # protocol keeps the real standard output to itself.
    answers = os.fdopen(os.dup(1), "wb")
    os.dup2(2, 1)
    faulthandler.enable()  # a crash shows where it happened
    import oracle

    cases = sys.stdin.buffer
    while True:
        header = _read_exactly(cases.read, 8)
        if header is None:
            return
        case = _read_exactly(cases.read, int.from_bytes(header, "little"))
        _send(answers, pickle.dumps(oracle.check(case)))


if __name__ == "__main__":
    serve()
