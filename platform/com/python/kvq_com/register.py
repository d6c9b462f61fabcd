"""Registers or unregisters an in-process server library for the current user or for all users.

    python3 -m kvq_com.register [--unregister] [--all-users] PATH/libkestrum.so

Without --all-users the registration goes to the current user's classes store. With it, it goes
to the machine-wide classes store (the first folder of $XDG_CONFIG_DIRS, default /etc/xdg, then
KVQ/), which every user's activation reads after their own store; the runtime trusts that store
only when it is root's, so registering for all users is root's work (an installer's).
"""

import argparse
import os
import sys

from . import ComError, classes_store, register_server, unregister_server


def main(argv=None):
    parser = argparse.ArgumentParser(
        prog="python3 -m kvq_com.register",
        description="Registers a server library (such as libkestrum.so) for the current user "
        "or for all users.",
    )
    parser.add_argument("library", help="the server library")
    parser.add_argument(
        "-u", "--unregister", action="store_true", help="remove the registration instead"
    )
    parser.add_argument(
        "--all-users",
        action="store_true",
        help="the machine-wide classes store, read by every user (run as root)",
    )
    args = parser.parse_args(argv)
    path = os.path.abspath(args.library)
    store = classes_store(all_users=args.all_users)
    if args.all_users:
        # Every user must be able to read what is written, whatever umask root has.
        os.umask(0o022)
    try:
        if args.unregister:
            unregister_server(path, all_users=args.all_users)
            print(f"unregistered {path} from {store}")
        else:
            register_server(path, all_users=args.all_users)
            print(f"registered {path} in {store}")
    except (ComError, OSError, ValueError) as error:
        print(f"kvq_com.register: {error}", file=sys.stderr)
        if args.all_users and os.geteuid() != 0:
            print("kvq_com.register: registering for all users needs root", file=sys.stderr)
        return 1
    if args.all_users and os.geteuid() != 0 and not args.unregister:
        print(
            f"kvq_com.register: note: {store} is not root's, so the runtime will not trust it",
            file=sys.stderr,
        )
    return 0


if __name__ == "__main__":
    sys.exit(main())
