"""Makes the page that plays opened from the disk: index.html with the
game's script (its wasm inlined as base64) and its favicon in the page
itself, and the links to the app's icon and manifest, which such a page
cannot use, left out.

    make_single_file.py INDEX_HTML SCRIPT FAVICON_PNG OUTPUT_HTML"""

import base64
import re
import sys


def replace_once(page, old, new, index):
    if page.count(old) != 1:
        sys.exit("%s: no single %s to replace" % (index, old))
    return page.replace(old, new)


def main():
    index, script, favicon, output = sys.argv[1:5]
    with open(index, encoding="utf-8") as file:
        page = file.read()
    with open(script, encoding="utf-8") as file:
        code = file.read()
    # Either would end or change the inline script's element early.
    if re.search(r"</script|<!--", code, re.IGNORECASE):
        sys.exit("%s: the script holds '</script' or '<!--', which cannot stand inline" % script)
    page = replace_once(page, '<script src="eight-in-a-row-web.js"></script>',
                        "<script>" + code + "</script>", index)
    with open(favicon, "rb") as file:
        icon = base64.b64encode(file.read()).decode()
    page = replace_once(page, 'href="favicon.png"', 'href="data:image/png;base64,%s"' % icon,
                        index)
    for link in ('<link rel="apple-touch-icon" href="icon-192.png">\n',
                 '<link rel="manifest" href="eight-in-a-row.webmanifest">\n'):
        page = replace_once(page, link, "", index)
    with open(output, "w", encoding="utf-8") as file:
        file.write(page)


if __name__ == "__main__":
    main()
