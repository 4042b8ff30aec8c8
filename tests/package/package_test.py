# SPDX-License-Identifier: MIT
"""The Debian package and the install rules, from the outside.

Usage: package_test.py CASE SOURCE_DIR PACKAGE_BUILD_DIR VERSION. The case `build` makes the
package (tools/package.sh, incremental in PACKAGE_BUILD_DIR); the others look at what it made:
`contents` unpacks it with dpkg -x and runs the installed game, `lintian` checks it,
`metainfo` checks its software-centre entry and desktop entry with appstreamcli and
desktop-file-validate, `install` runs `cmake --install` with DESTDIR and prefixes, then the
uninstall target.
"""

import configparser
import glob
import gzip
import os
import re
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path
from xml.etree import ElementTree

# Lintian tags above info level that the package may keep, each with its reason (the same
# list is in cmake/packaging.cmake). Errors are never accepted.
ACCEPTED_WARNINGS = {}

# Every file the package holds (directories aside), with its mode.
PACKAGE_FILES = {
    "usr/games/blackjack": 0o755,
    "usr/share/man/man6/blackjack.6.gz": 0o644,
    "usr/share/applications/blackjack.desktop": 0o644,
    "usr/share/metainfo/blackjack.metainfo.xml": 0o644,
    "usr/share/icons/hicolor/72x72/apps/blackjack.png": 0o644,
    "usr/share/icons/hicolor/256x256/apps/blackjack.png": 0o644,
    "usr/share/doc/blackjack/copyright": 0o644,
    "usr/share/doc/blackjack/changelog.gz": 0o644,
}


def check(cond, message):
    if not cond:
        raise AssertionError(message)


def run(*args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kwargs).stdout


def the_deb(build_dir):
    debs = glob.glob(os.path.join(build_dir, "*.deb"))
    check(len(debs) == 1, f"expected one .deb in {build_dir}, found {debs}")
    check(os.path.basename(debs[0]).startswith("blackjack_"), f"unexpected package {debs[0]}")
    return debs[0]


def files_under(root):
    return {str(p.relative_to(root)): p.stat().st_mode & 0o7777
            for p in Path(root).rglob("*") if p.is_file() or p.is_symlink()}


def gzip_as_debian_wants(path):
    """Debian's gzip -9n: maximum compression flag, no file name, no time stamp."""
    head = Path(path).read_bytes()[:10]
    check(head[:2] == b"\x1f\x8b", f"{path} is not gzip")
    check(head[3] & 0x08 == 0, f"{path} keeps the original file name (gzip without -n)")
    check(struct.unpack("<I", head[4:8])[0] == 0, f"{path} keeps a time stamp (gzip without -n)")
    check(head[8] == 2, f"{path} is not compressed with -9")


def png_size(path):
    data = Path(path).read_bytes()
    check(data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", f"{path} is not a PNG")
    return struct.unpack(">II", data[16:24])


def case_build(source, build_dir, version):
    subprocess.run([os.path.join(source, "tools/package.sh"), build_dir], check=True)
    deb = the_deb(build_dir)
    arch = run("dpkg", "--print-architecture").strip()
    check(os.path.basename(deb) == f"blackjack_{version}_{arch}.deb",
          f"{deb}: the name should carry the project's version {version}")


def case_contents(source, build_dir, version):
    deb = the_deb(build_dir)
    fields = {f: run("dpkg-deb", "-f", deb, f).strip()
              for f in ("Package", "Version", "Section", "Maintainer", "Description", "Depends")}
    check(fields["Package"] == "blackjack" and fields["Version"] == version,
          f"control says {fields['Package']} {fields['Version']}, expected blackjack {version}")
    check(fields["Section"] == "games", f"section {fields['Section']!r}")
    check(re.fullmatch(r".+ <[^@ ]+@[^@ ]+>", fields["Maintainer"]), "no maintainer address")
    check(len(fields["Description"].splitlines()) > 2, "no long description")
    # Computed from the binary's libraries, not written by hand.
    for lib in ("libc6", "libncursesw6", "libsdl2-2.0-0", "libstdc++6"):
        check(re.search(rf"(^|, ){re.escape(lib)} \(>= ", fields["Depends"]),
              f"Depends lacks {lib}: {fields['Depends']}")

    with tempfile.TemporaryDirectory() as root:
        run("dpkg", "-x", deb, root)
        found = files_under(root)
        check(found == PACKAGE_FILES,
              f"package files differ:\n  missing {sorted(set(PACKAGE_FILES) - set(found))}"
              f"\n  extra {sorted(set(found) - set(PACKAGE_FILES))}"
              f"\n  modes {[(f, oct(m)) for f, m in found.items() if PACKAGE_FILES.get(f, m) != m]}")
        path = lambda rel: os.path.join(root, rel)  # noqa: E731

        game = path("usr/games/blackjack")
        described = run("file", "-b", game)
        check("ELF" in described and ", stripped" in described, f"the game is {described}")
        check(".comment" not in run("readelf", "-S", "-W", game), "compiler notes left in")
        got = subprocess.run([game, "--version"], capture_output=True, text=True, timeout=10)
        check(got.returncode == 0 and got.stdout == f"blackjack {version}\n",
              f"--version gave {got.returncode} {got.stdout!r}")
        got = subprocess.run([game, "--help"], capture_output=True, text=True, timeout=10)
        check(got.returncode == 0 and got.stdout.startswith("uso: blackjack"),
              f"--help gave {got.returncode} {got.stdout!r}")

        for rel in ("usr/share/man/man6/blackjack.6.gz", "usr/share/doc/blackjack/changelog.gz"):
            gzip_as_debian_wants(path(rel))
        man = gzip.open(path("usr/share/man/man6/blackjack.6.gz"), "rt", encoding="utf-8").read()
        check(re.search(rf'^\.TH BLACKJACK 6 .*"blackjack {re.escape(version)}"', man, re.M),
              "the manual's header does not carry the version")
        date = time.strftime("%Y-%m-%d", time.gmtime(int(source_date(source))))
        check(re.search(rf'^\.TH BLACKJACK 6 "{date}" ', man, re.M),
              f"the manual's header does not carry the sources' date {date}")
        changelog = gzip.open(path("usr/share/doc/blackjack/changelog.gz"), "rt").readline()
        check(changelog.startswith(f"blackjack ({version}) "),
              f"the changelog starts {changelog.strip()!r}: add an entry for {version}")

        desktop = configparser.ConfigParser(interpolation=None)
        desktop.optionxform = str
        desktop.read(path("usr/share/applications/blackjack.desktop"), encoding="utf-8")
        entry = desktop["Desktop Entry"]
        for key, value in (("Type", "Application"), ("Name", "Black Jack"), ("Exec", "blackjack"),
                           ("Icon", "blackjack"), ("Terminal", "false")):
            check(entry.get(key) == value, f"desktop entry {key}={entry.get(key)!r}, not {value!r}")
        check({"Game", "CardGame"} <= set(entry.get("Categories", "").split(";")),
              f"desktop categories {entry.get('Categories')!r}")
        for rel in PACKAGE_FILES:
            if rel.endswith(".png"):
                side = int(rel.split("/")[4].split("x")[0])
                check(png_size(path(rel)) == (side, side), f"{rel} is {png_size(path(rel))}")

        copyright = Path(path("usr/share/doc/blackjack/copyright")).read_text()
        stanzas = [dict(re.findall(r"^([A-Za-z-]+): *(.*)$", s, re.M))
                   for s in copyright.split("\n\n")]
        check(stanzas[0].get("Format", "").startswith("https://www.debian.org/doc/packaging-"
                                                      "manuals/copyright-format/1.0"),
              "copyright is not in the machine-readable format")
        licences = {s["Files"]: s.get("License") for s in stanzas if "Files" in s}
        check(licences.get("*") == "Expat", f"the game's own files are {licences.get('*')}")
        check("GPL-2" in licences.values() and "console-data" in copyright,
              "the font's GPL-2 from console-data is not stated")


def case_lintian(source, build_dir, version):
    deb = the_deb(build_dir)
    # Tags are judged here, so lintian's status only tells whether it ran.
    out = subprocess.run(["lintian", "--display-info", "--display-experimental", "--pedantic",
                          "--fail-on", "none", "--color", "never", deb],
                         capture_output=True, text=True)
    print(out.stdout, out.stderr, sep="")
    tags = re.findall(r"^([EWIPX]): blackjack[^:]*: (\S+)", out.stdout, re.M)
    errors = [t for level, t in tags if level == "E"]
    warnings = [t for level, t in tags if level == "W" and t not in ACCEPTED_WARNINGS]
    check(out.returncode == 0, f"lintian did not run: {out.returncode} {out.stderr}")
    check(not errors, f"lintian errors: {errors}")
    check(not warnings, f"lintian warnings with no reason given: {warnings}")


def source_date(source):
    return run(sys.executable, os.path.join(source, "tools/source_date.py"), source).strip()


# appstreamcli's issues of the metainfo that may stay, with their reasons.
ACCEPTED_APPSTREAM = {
    # The id is the desktop entry's name, blackjack, as the package has always had it; a
    # reverse-DNS id needs a domain the project does not have.
    "cid-desktopapp-is-not-rdns",
}


def case_metainfo(source, build_dir, version):
    """The software-centre entry as appstreamcli reads it (alone and with the installed tree
    around it: desktop entry, icons), the desktop entry as desktop-file-validate does, and the
    entry's own facts against the package's."""
    deb = the_deb(build_dir)
    with tempfile.TemporaryDirectory() as root:
        run("dpkg", "-x", deb, root)
        metainfo = os.path.join(root, "usr/share/metainfo/blackjack.metainfo.xml")
        desktop = os.path.join(root, "usr/share/applications/blackjack.desktop")
        issues = []
        for command in (["validate", metainfo], ["validate-tree", root]):
            out = subprocess.run(["appstreamcli", *command[:1], "--pedantic", "--no-net", *command[1:]],
                                 capture_output=True, text=True)
            print(out.stdout, out.stderr, sep="")
            found = re.findall(r"^ *([EWIP]): \S+ (\S+)", out.stdout, re.M)
            check(found or out.returncode == 0, f"appstreamcli {command[0]} failed: {out.stderr}")
            issues += [(level, tag) for level, tag in found
                       if level in "EW" and tag not in ACCEPTED_APPSTREAM]
        check(not issues, f"appstreamcli finds {issues}")
        out = subprocess.run(["desktop-file-validate", desktop], capture_output=True, text=True)
        check(out.returncode == 0 and not (out.stdout + out.stderr).strip(),
              f"desktop-file-validate: {out.stdout}{out.stderr}")

        component = ElementTree.parse(metainfo).getroot()
        lang = "{http://www.w3.org/XML/1998/namespace}lang"
        check(component.get("type") == "desktop-application", "not a desktop application")
        check(component.findtext("launchable[@type='desktop-id']") == "blackjack.desktop" and
              component.findtext("id") == "blackjack", "the id is not the desktop entry's")
        check(component.findtext("provides/binary") == "blackjack", "the binary is not named")
        for what in ("summary", "description/p"):
            langs = {e.get(lang) for e in component.iterfind(what)}
            check(langs == {None, "es"}, f"{what} in {langs}, not in English and Spanish")
        check(component.find("content_rating[@type='oars-1.1']") is not None, "no OARS rating")
        changelog = Path(source, "doc/changelog").read_text()
        versions = re.findall(r"^blackjack \(([^)]+)\) ", changelog, re.M)
        releases = [r.get("version") for r in component.iterfind("releases/release")]
        check(releases == versions and releases[0] == version,
              f"releases {releases}, the changelog's {versions}, the project's {version}")


def case_install(source, build_dir, version):
    """cmake --install under DESTDIR, with the configured prefix and with another one; then
    the uninstall target removes exactly what was installed."""
    configured = re.search(r"^CMAKE_INSTALL_PREFIX:PATH=(.*)$",
                           Path(build_dir, "CMakeCache.txt").read_text(), re.M).group(1)
    files = {rel.replace("usr/", "", 1) for rel in PACKAGE_FILES}
    with tempfile.TemporaryDirectory() as scratch:
        for prefix in (None, os.path.join(scratch, "opt", "blackjack")):
            destdir = os.path.join(scratch, "dest")
            env = dict(os.environ, DESTDIR=destdir)
            command = ["cmake", "--install", build_dir, "--strip"]
            if prefix:
                command += ["--prefix", prefix]
            run(*command, env=env)
            under = destdir + (prefix or configured)
            found = files_under(destdir)
            expected = {os.path.relpath(os.path.join(under, f), destdir) for f in files}
            check(set(found) == expected,
                  f"installed with prefix {prefix or configured}:\n  missing "
                  f"{sorted(expected - set(found))}\n  elsewhere {sorted(set(found) - expected)}")
            manifest = Path(build_dir, "install_manifest.txt").read_text().split()
            check(sorted(manifest) == sorted(os.path.join(prefix or configured, f) for f in files),
                  f"install_manifest.txt lists {manifest}")
            run("cmake", "--build", build_dir, "--target", "uninstall", env=env)
            left = files_under(destdir)
            check(not left, f"uninstall left {sorted(left)}")
            check(not os.path.exists(os.path.join(under, "share/doc/blackjack")),
                  "uninstall left the documentation folder")


CASES = {"build": case_build, "contents": case_contents, "lintian": case_lintian,
         "metainfo": case_metainfo, "install": case_install}

if __name__ == "__main__":
    if len(sys.argv) != 5 or sys.argv[1] not in CASES:
        sys.exit(__doc__.strip())
    CASES[sys.argv[1]](*sys.argv[2:])
    print(f"package.{sys.argv[1]}: ok")
