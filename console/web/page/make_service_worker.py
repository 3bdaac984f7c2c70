"""Makes the page's service worker from its template: the files it keeps,
and the cache named by a hash of their contents, so that a new build
replaces what a browser kept of the last one.

    make_service_worker.py TEMPLATE FOLDER OUTPUT FILE..."""

import hashlib
import json
import os
import sys


def main():
    template, folder, output, *files = sys.argv[1:]
    digest = hashlib.sha256()
    for name in files:
        with open(os.path.join(folder, name), "rb") as file:
            digest.update(name.encode() + b"\0" + file.read())
    with open(template, encoding="utf-8") as file:
        worker = file.read()
    worker = worker.replace("'@CACHE@'", json.dumps("eight-in-a-row-" + digest.hexdigest()[:16]))
    # The folder itself is the page too, as a host serves it.
    worker = worker.replace("@FILES@", json.dumps(["./"] + files))
    with open(output, "w", encoding="utf-8") as file:
        file.write(worker)


if __name__ == "__main__":
    main()
