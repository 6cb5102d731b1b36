#!/usr/bin/env python3
"""Writes the browser version's site folder around the program that the build linked into it.

  make_site.py --site SITE --page PAGE_DIR --worker service_worker.js --assets WEB_ASSETS --icons ICONS
  make_site.py --site SITE --worker service_worker.js      (the list and the worker only)

SITE already holds veldran.js, veldran.wasm and veldran.data.  This adds the page's files
(PAGE_DIR), the heroine's icon in the sizes a tab and an installed web app ask for
(icon-32.png, icon-192.png, icon-512.png, from tools/gen_icon.py's), the music recordings
(music/bgmN.ogg, which the page fetches after the start, so that the title does not wait for
them), then files.js, the list of every file of the site with its size and SHA-256 and the
build's version (a digest of the other files), and sw.js, the service worker with that list.
index.html names the version (<html data-build>) and asks for each of its files with it
(page.js?v=VERSION), so that a page is always all of one build, whatever the service worker
keeps meanwhile.  A new build is a new version; a file that did not change keeps its bytes and
its time.  Given only the site and the worker, it lists the folder as it is (a site changed
after the build, as the browser test of an update makes one).
"""
import argparse
import glob
import hashlib
import json
import os
import re
import sys

ICONS = (32, 192, 512)
LISTED_ELSEWHERE = ("files.js", "sw.js")  # the list itself and the worker that carries it
PAGE = "index.html"  # named with the version, so not in it
# A file of the site that index.html asks for: src="page.js", href="page.css?v=...".
LOCAL_FILE = re.compile(r'\b(src|href)="([A-Za-z0-9_./-]+?)(\?v=[0-9a-f]*)?"')


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def copy_if_changed(source, target):
    with open(source, "rb") as f:
        write_if_changed(target, f.read())


def site_files(site):
    names = []
    for path in glob.glob(os.path.join(site, "**", "*"), recursive=True):
        name = os.path.relpath(path, site).replace(os.sep, "/")
        if os.path.isfile(path) and name not in LISTED_ELSEWHERE:
            names.append(name)
    return sorted(names)


def entry(data):
    return {"size": len(data), "sha256": hashlib.sha256(data).hexdigest()}


def stamped(page, version):
    """index.html with the build's version on <html> and on every file it asks for."""
    page = re.sub(r'<html lang="([a-z]+)"( data-build="[0-9a-f]*")?>', r'<html lang="\1" data-build="%s">' % version, page, 1)
    return LOCAL_FILE.sub(lambda m: '%s="%s?v=%s"' % (m.group(1), m.group(2), version), page)


def listing(site):
    files = {}
    for name in site_files(site):
        if name == PAGE:
            continue
        with open(os.path.join(site, name), "rb") as f:
            files[name] = entry(f.read())
    version = hashlib.sha256("".join("%s %d %s\n" % (n, f["size"], f["sha256"]) for n, f in files.items()).encode())
    version = version.hexdigest()[:16]
    with open(os.path.join(site, PAGE), encoding="utf-8") as f:
        page = stamped(f.read(), version).encode()
    write_if_changed(os.path.join(site, PAGE), page)
    files[PAGE] = entry(page)
    return {"version": version, "files": dict(sorted(files.items()))}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--site", required=True)
    ap.add_argument("--worker", required=True, help="the service worker's source")
    ap.add_argument("--page", help="the page's files (src/platform/web/page)")
    ap.add_argument("--assets", help="the browser's program folder (its bgmN.ogg)")
    ap.add_argument("--icons", help="tools/gen_icon.py's folder of veldran-N.png")
    args = ap.parse_args()
    for f in ("veldran.js", "veldran.wasm", "veldran.data"):
        if not os.path.exists(os.path.join(args.site, f)):
            sys.exit("make_site: %s has no %s: the program is not linked yet" % (args.site, f))
    given = [a for a in (args.page, args.assets, args.icons) if a]
    if given and len(given) != 3:
        sys.exit("make_site: --page, --assets and --icons go together")
    if given:
        add_page(args)
    write_listing(args.site, args.worker)


def add_page(args):
    for source in sorted(glob.glob(os.path.join(args.page, "*"))):
        target = os.path.join(args.site, os.path.basename(source))
        if os.path.basename(source) != PAGE:
            copy_if_changed(source, target)
            continue
        # With the version it has in the site: unchanged, it is not written again.
        with open(source, encoding="utf-8") as f:
            page = f.read()
        old = ""
        if os.path.exists(target):
            with open(target, encoding="utf-8") as f:
                found = re.search(r'data-build="([0-9a-f]*)"', f.read())
            old = found.group(1) if found else ""
        write_if_changed(target, stamped(page, old).encode())
    for size in ICONS:
        source = os.path.join(args.icons, "veldran-%d.png" % size)
        if not os.path.exists(source):
            sys.exit("make_site: %s is missing (tools/gen_icon.py draws it)" % source)
        copy_if_changed(source, os.path.join(args.site, "icon-%d.png" % size))
    music = sorted(glob.glob(os.path.join(args.assets, "bgm*.ogg")))
    if not music:
        sys.exit("make_site: %s holds no music recordings" % args.assets)
    kept = set(os.path.basename(m) for m in music)
    for old in glob.glob(os.path.join(args.site, "music", "*")):
        if os.path.basename(old) not in kept:
            os.remove(old)
    for source in music:
        copy_if_changed(source, os.path.join(args.site, "music", os.path.basename(source)))


def write_listing(folder, worker_source):
    site = listing(folder)
    text = json.dumps(site, indent=1, sort_keys=True)
    write_if_changed(os.path.join(folder, "files.js"),
                     ("// This build of the site: every file with its size and SHA-256 (tools/web/make_site.py).\n"
                      "var VELDRAN_SITE = %s;\n" % text).encode())
    with open(worker_source, "rb") as f:
        worker = f.read()
    write_if_changed(os.path.join(folder, "sw.js"),
                     ("// This build of the site (tools/web/make_site.py).\nconst SITE = %s;\n\n" % text).encode() + worker)


if __name__ == "__main__":
    main()
