"""The plain-Python readings of the system's rules that the tests and the
benches compare the modules against: the settlement of a spin, the offline
evaluation, the live session and the installer; the scripted fake host that
the session tests drive, and a host thread that ticks beside a long call.
Nothing here ships."""
