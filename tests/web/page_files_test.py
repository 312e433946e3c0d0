#!/usr/bin/env python3
"""The page's folder as a web server finds it: every file the page is served from (the page, its
compressed forms, its icons) readable by any user, as a server running as a user of its own (nginx's
www-data, say) must read them. Usage: page_files_test.py WEB_BUILD"""
import os
import stat
import sys

# The web build's own working folders, never served.
NOT_SERVED = {"deps", "native", "page"}


def main():
    web = sys.argv[1]
    unreadable, seen = [], 0
    for top, folders, files in os.walk(web):
        if top == web:
            folders[:] = [f for f in folders if f not in NOT_SERVED]
        for name in files:
            path = os.path.join(top, name)
            seen += 1
            if not os.stat(path).st_mode & stat.S_IROTH:
                unreadable.append("%s (%o)" % (os.path.relpath(path, web), stat.S_IMODE(os.stat(path).st_mode)))
    if not seen:
        sys.exit("no page in %s: build it with scripts/web.sh build-web" % web)
    if unreadable:
        sys.exit("files of the page only their owner can read: " + ", ".join(sorted(unreadable)))
    print("[web] %d files of the page, each readable by any user" % seen)


if __name__ == "__main__":
    main()
