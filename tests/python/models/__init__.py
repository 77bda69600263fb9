"""The plain-Python readings that the tests compare the modules against:
the settlement of a spin, the offline evaluation, the live session and the
installer, and the scripted fake host that the session tests drive."""
