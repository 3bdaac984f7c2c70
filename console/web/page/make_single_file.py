"""Makes the page that plays opened from the disk: index.html with the
game's script (its wasm inlined as base64) in the page itself, and the
links to files beside it that such a page cannot rely on either left out.

    make_single_file.py INDEX_HTML SCRIPT OUTPUT_HTML"""

import re
import sys


def main():
    index, script, output = sys.argv[1:4]
    with open(index, encoding="utf-8") as file:
        page = file.read()
    with open(script, encoding="utf-8") as file:
        code = file.read()
    # Either would end or change the inline script's element early.
    if re.search(r"</script|<!--", code, re.IGNORECASE):
        sys.exit("%s: the script holds '</script' or '<!--', which cannot stand inline" % script)
    tag = '<script src="eight-in-a-row-web.js"></script>'
    if page.count(tag) != 1:
        sys.exit("%s: no single %s to inline the script into" % (index, tag))
    page = page.replace(tag, "<script>" + code + "</script>")
    with open(output, "w", encoding="utf-8") as file:
        file.write(page)


if __name__ == "__main__":
    main()
