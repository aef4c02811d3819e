#!/usr/bin/python3
"""Reads a compiled velmodex.CHM back and checks what the program relies on:
every page of the project is in the file, in code page 932 with its title;
the contents tree and the index name pages that exist; every page the
program opens by help context (src/res/HelpContext.h) is there; every
link of a page names a page of the file; each page the about box sends the
user to (its "..., ...は、HELPをご覧ください。") is in the contents under that
name and title; the viewer's window definition names the contents and the
index.
Usage: check_help.py FILE.CHM HELP_SOURCE_DIR HELP_CONTEXT_HEADER [DIALOGS_RC]
(DIALOGS_RC defaults to Dialogs.rc beside the header)
Prints one line per problem and exits 1 when there is any."""
import os
import re
import struct
import sys

from chm import chm


def main():
    path, source, header = sys.argv[1:4]
    dialogs = sys.argv[4] if len(sys.argv) > 4 else os.path.join(os.path.dirname(header), "Dialogs.rc")
    problems = []
    f = chm.CHMFile()
    if not f.LoadCHM(path.encode()):
        sys.exit("cannot open " + path)

    def read(name):
        found, unit = f.ResolveObject(("/" + name).encode("cp932"))
        if found != 0:
            return None
        return f.RetrieveObject(unit)[1]

    pages = sorted(n for n in os.listdir(source) if n.endswith(".htm"))
    titles = {}
    for name in pages:
        data = read(name)
        if data is None:
            problems.append("page missing: " + name)
            continue
        with open(os.path.join(source, name), encoding="utf-8") as src:
            title = re.search(r"<title>(.*?)</title>", src.read()).group(1)
        titles[name] = title
        if ("<title>" + title + "</title>").encode("cp932") not in data:
            problems.append("page %s: not in code page 932 or without its title" % name)
        for link in sorted(set(re.findall(rb'href="([^"#:]+)', data))):
            if read(link.decode("cp932")) is None:
                problems.append("page %s links to a missing page: %s" % (name, link.decode("cp932")))

    contents = {}  # name -> page of each contents entry
    for listing, kind in ((f.topics, "contents"), (f.index, "index")):
        data = read(listing.decode().lstrip("/")) if listing else None
        if not data:
            problems.append("no %s in the file" % kind)
            continue
        named = set(re.findall(rb'name="Local" value="([^"]+)"', data))
        if kind == "contents":
            for entry, local in re.findall(rb'name="Name" value="([^"]+)">\s*<param name="Local" value="([^"]+)"', data):
                contents[entry.decode("cp932")] = local.decode("cp932")
        for target in sorted(named):
            if read(target.decode("cp932")) is None:
                problems.append("%s names a missing page: %s" % (kind, target.decode("cp932")))
        if kind == "contents":
            for name in pages:
                if name.encode() not in named:
                    problems.append("contents leave out " + name)

    # The about box: "A, Bは、HELPをご覧ください。" names pages the contents
    # must hold, each under that name on a page of that title.
    with open(dialogs, encoding="utf-8") as d:
        promise = re.search(r'"([^"]*)は、HELPをご覧ください。"', d.read())
    if not promise:
        problems.append("the about box no longer points to the help: check the pages it named")
    else:
        for promised in (name.strip() for name in re.split(r"[,、]", promise.group(1))):
            page = contents.get(promised)
            if page is None:
                problems.append("the about box promises %s, which the contents do not hold" % promised)
            elif titles.get(page) != promised:
                problems.append("the about box promises %s, but %s is titled %r" % (promised, page, titles.get(page)))

    with open(header, encoding="utf-8") as h:
        for page in re.findall(r'return "([^"]+\.htm)"', h.read()):
            if read(page) is None:
                problems.append("a help context opens a missing page: " + page)

    # The first window definition (#WINDOWS: count, entry size, entries); its
    # texts are offsets into #STRINGS. The help viewer under Wine shows the
    # contents and the index tabs from here only.
    windows, strings = read("#WINDOWS"), read("#STRINGS")
    if not windows or not strings or len(windows) < 8 + 0x70:
        problems.append("no window definition")
    else:
        def text(offset):
            return strings[offset:strings.find(b"\0", offset)].decode("cp932") if offset else ""
        count, size = struct.unpack_from("<II", windows)
        toc, index, page = struct.unpack_from("<III", windows, 8 + 0x60)
        found = (text(toc), text(index), text(page))
        if count < 1 or found != ("velmodex.hhc", "velmodex.hhk", "index.htm"):
            problems.append("window definition: %d of %d bytes, contents, index and page %r" % (count, size, found))

    if f.home != b"/index.htm":
        problems.append("start page is %r" % f.home)
    for p in problems:
        print(p)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
