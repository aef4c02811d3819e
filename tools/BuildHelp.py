#!/usr/bin/env python3
"""Compiles the help file velmodex.CHM.

The sources (src/res/help) are UTF-8 like every file of the repository; the
help viewer reads the pages, the contents and the index in the project's
language code page, so they are converted to code page 932 first.
Usage: BuildHelp.py SOURCE_DIR OUTPUT_DIR
"""
import os
import shutil
import subprocess
import sys

TEXT_SUFFIXES = (".htm", ".hhc", ".hhk", ".hhp", ".css")


def main():
    source, out = sys.argv[1:3]
    work = os.path.join(out, "help-src")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    paths = [os.path.join(source, name) for name in sorted(os.listdir(source))]
    for path in paths:
        target = os.path.join(work, os.path.basename(path))
        if path.endswith(TEXT_SUFFIXES):
            with open(path, encoding="utf-8") as f:
                text = f.read()
            with open(target, "w", encoding="cp932", newline="\r\n") as f:
                f.write(text)
        else:
            shutil.copyfile(path, target)
    result = subprocess.run(["chmcmd", "--no-html-scan", "velmodex.hhp"], cwd=work,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                            encoding="cp932", errors="replace")
    chm = os.path.join(work, "velmodex.CHM")
    if result.returncode != 0 or not os.path.exists(chm):
        sys.stderr.write(result.stdout)
        sys.exit("chmcmd did not make velmodex.CHM")
    shutil.move(chm, os.path.join(out, "velmodex.CHM"))


if __name__ == "__main__":
    main()
