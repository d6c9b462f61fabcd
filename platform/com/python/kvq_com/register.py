"""Registers or unregisters an in-process server library for the current user.

    python3 -m kvq_com.register [--unregister] PATH/libkestrum.so

The registration goes to the current user's classes store, which Dispatch reads.
"""

import argparse
import os
import sys

from . import ComError, classes_store, register_server, unregister_server


def main(argv=None):
    parser = argparse.ArgumentParser(
        prog="python3 -m kvq_com.register",
        description="Registers a server library (such as libkestrum.so) for the current user.",
    )
    parser.add_argument("library", help="the server library")
    parser.add_argument(
        "-u", "--unregister", action="store_true", help="remove the registration instead"
    )
    args = parser.parse_args(argv)
    path = os.path.abspath(args.library)
    try:
        if args.unregister:
            unregister_server(path)
            print(f"unregistered {path} from {classes_store()}")
        else:
            register_server(path)
            print(f"registered {path} in {classes_store()}")
    except (ComError, OSError, ValueError) as error:
        print(f"kvq_com.register: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
