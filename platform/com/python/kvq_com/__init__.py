"""Automation objects from Python.

Dispatch("Kestrum.C3D") creates the registered class through the component runtime's activation
(the same classes store and the same checks as every other client) and returns an object whose
methods are called by name, without regard to case. Out arguments are not passed: they come back
as the return value (a tuple when there are several); one-dimensional arrays come back as numpy
arrays of their element type. A failed call raises ComError.
"""

from ._bridge import (  # noqa: F401
    ComError,
    Dispatch,
    Object,
    classes_store,
    free_unused_libraries,
    loaded_server_count,
    register_server,
    unregister_server,
)

__all__ = [
    "ComError",
    "Dispatch",
    "Object",
    "classes_store",
    "free_unused_libraries",
    "loaded_server_count",
    "register_server",
    "unregister_server",
]
