"""The settings of a stand-in host module, which demos and tests change."""


class Settings(dict):
    """The module's settings, starting from (and reset to) its defaults."""

    def __init__(self, defaults):
        super().__init__(defaults)
        self._defaults = dict(defaults)

    def configure(self, **settings):
        """Change settings; only the keys of the defaults exist."""
        unknown = set(settings) - set(self._defaults)
        if unknown:
            raise TypeError(f"unknown settings: {', '.join(sorted(unknown))}")
        self.update(settings)

    def reset(self):
        self.clear()
        self.update(self._defaults)
