import pytest

from installation import install


@pytest.fixture(scope="session")
def installed(tmp_path_factory):
    """The folder that `cmake --install` filled, shared by the tests of a run."""
    prefix = tmp_path_factory.mktemp("installed")
    install(prefix)
    return prefix
