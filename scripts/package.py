#!/usr/bin/env python3
"""Makes the Windows package, build/Velmorandine-<version>.zip, from the win32
and win64 builds: one folder per build with the program, the command-line
tool, the help file, genres.txt and an empty data folder, and the read-me at
the top. The texts of package/ are UTF-8 in the repository and go into the
zip in code page 932 with CR LF, as Windows programs of the time read them.
Prints the path of the zip."""
import pathlib
import re
import sys
import zipfile

root = pathlib.Path(__file__).resolve().parent.parent
builds = {"x86": root / "build/win32", "x64": root / "build/win64"}
# Every entry gets this time, so the same builds give the same zip.
stamp = (2004, 2, 15, 0, 0, 0)


def version():
    about = (root / "src/res/Dialogs.rc").read_text(encoding="utf-8")
    return re.search(r'"Velmorandine Ver([0-9.]+) \(beta\)"', about).group(1)


def windows_text(path, ver):
    text = path.read_text(encoding="utf-8").replace("@VERSION@", ver)
    return text.replace("\r\n", "\n").replace("\n", "\r\n").encode("cp932")


def add(archive, name, data, mode=0o644):
    info = zipfile.ZipInfo(name, stamp)
    info.compress_type = zipfile.ZIP_DEFLATED
    info.external_attr = mode << 16
    archive.writestr(info, data)


def add_folder(archive, name):
    info = zipfile.ZipInfo(name + "/", stamp)
    # MS-DOS directory attribute, and a Unix directory for unzip.
    info.external_attr = (0o40755 << 16) | 0x10
    archive.writestr(info, b"")


def main():
    ver = version()
    top = f"Velmorandine-{ver}"
    files = {}
    for folder, build in builds.items():
        files[folder] = {
            "Velmodex.exe": build / "src/app/win/Velmodex.exe",
            "velmodex.CHM": build / "src/res/velmodex.CHM",
            "velmodex-cli.exe": build / "cli/velmodex-cli.exe",
        }
    missing = [str(p) for group in files.values() for p in group.values() if not p.is_file()]
    if missing:
        sys.exit("package: not built: " + ", ".join(missing))

    out = root / "build" / f"{top}.zip"
    partial = out.with_suffix(".zip.part")
    with zipfile.ZipFile(partial, "w") as archive:
        add(archive, f"{top}/README.txt", windows_text(root / "package/README.txt", ver))
        for folder, group in files.items():
            for name, path in group.items():
                add(archive, f"{top}/{folder}/{name}", path.read_bytes(), 0o755 if name.endswith(".exe") else 0o644)
            # genres.txt is read from the current folder, which is the
            # program's own when it is started by a double click.
            add(archive, f"{top}/{folder}/genres.txt", windows_text(root / "package/genres.txt", ver))
            # The default data folder of the settings, relative to the
            # current folder; the program does not make it.
            add_folder(archive, f"{top}/{folder}/Temp")
    partial.replace(out)
    print(out)


main()
