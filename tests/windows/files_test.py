#!/usr/bin/python3
"""The Windows files as a user gets them: quindelo.exe is a GUI program that
imports only DLLs every Windows has, stripped, with its icon (16 to 256
pixels), version information and manifest; it, the installer and the
uninstaller are marked for ASLR; the zip holds the program, the licence and
the README.

Usage: files_test.py BUILD_DIR    (build/windows)"""

import os
import re
import struct
import subprocess
import sys
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import driver  # noqa: E402

OBJDUMP = "x86_64-w64-mingw32-objdump"
# Debian 12's NSIS stubs are linked without relocations on purpose (its nsis
# 3.08 carries upstream's patch for NSIS bug 1283: makensis does not handle a
# stub's .reloc section), so the installer and the uninstaller it writes have
# none; README.md, "Windows", says what was tried.
WITHOUT_RELOCATIONS = ("quindelo-2.0-setup.exe", "uninstall.exe")


def output(*argv):
    return subprocess.run(argv, check=True, stdout=subprocess.PIPE).stdout


def icon_sizes(ico):
    """The sizes of an icon file's images, from its directory (0 is 256)."""
    count = struct.unpack_from("<H", ico, 4)[0]
    sizes = []
    for i in range(count):
        w, h = ico[6 + 16 * i], ico[7 + 16 * i]
        sizes.append((w or 256, h or 256))
    return sorted(sizes)


def version_strings(resource):
    """The version resource's keys and values, in order: its strings are
    UTF-16, each ended by a zero."""
    text = resource.decode("utf-16-le", errors="replace")
    return [part for part in re.split(r"[^\x20-\x7e\u00a0-\u024f]+", text) if part]


class Files(unittest.TestCase):
    def test_program_resources_and_zip(self):
        out = driver.PROGRAM
        exe = os.path.join(out, "quindelo.exe")
        with driver.WineSession("files") as s:
            if not os.path.isfile(exe):
                s.fail(f"no program at {exe}")

            s.step("a GUI program, stripped")
            headers = output(OBJDUMP, "-p", exe).decode(errors="replace")
            if not re.search(r"^Subsystem\s*00000002", headers, re.M):
                s.fail(f"not built for the Windows GUI subsystem: {re.findall(r'^Subsystem.*', headers, re.M)}")
            if b".debug_" in output(OBJDUMP, "-h", exe):
                s.fail("quindelo.exe still has debugging sections")
            if b"no symbols" not in output(OBJDUMP, "-t", exe):
                s.fail("quindelo.exe still has its symbol table")

            s.step("the program, the installer and the uninstaller may be moved by ASLR")
            status = s.run(["wine", os.path.join(out, "quindelo-2.0-setup.exe"), "/S", "/D=C:\\files-check"],
                           seconds=120, log="setup.log").returncode
            if status != 0:
                s.fail(f"the installer ended with exit code {status}")
            for path in (exe, os.path.join(out, "quindelo-2.0-setup.exe"),
                         os.path.join(s.prefix, "drive_c/files-check/uninstall.exe")):
                name = os.path.basename(path)
                if not os.path.isfile(path):
                    s.fail(f"no {name}")
                file_headers = output(OBJDUMP, "-p", path).decode(errors="replace")
                characteristics = re.search(r"^DllCharacteristics.*?^Size", file_headers, re.M | re.S)
                for flag in ("DYNAMIC_BASE", "NX_COMPAT", "HIGH_ENTROPY_VA"):
                    if not characteristics or not re.search(rf"\b{flag}\b", characteristics.group(0)):
                        s.fail(f"{name}: DllCharacteristics lack {flag}: "
                               f"{re.findall(r'^DllCharacteristics.*', file_headers, re.M)}")
                # The data directory's entry 5: its address and size.
                entry = re.search(r"^Entry 5 \S+ (\S+) Base Relocation Directory", file_headers, re.M)
                relocations = int(entry.group(1), 16) if entry else 0
                if name in WITHOUT_RELOCATIONS:
                    if relocations:
                        s.fail(f"{name} now has a relocation table: drop it from the files without one here "
                               "and in README.md")
                    print(f"   {name}: DYNAMIC_BASE, NX_COMPAT, HIGH_ENTROPY_VA; no relocation table "
                          "(Debian's NSIS stubs)")
                else:
                    if not relocations:
                        s.fail(f"{name} has no relocation table, so ASLR cannot move it")
                    print(f"   {name}: DYNAMIC_BASE, NX_COMPAT, HIGH_ENTROPY_VA; relocation table of "
                          f"{relocations} bytes")

            s.step("it imports only DLLs that come with Windows")
            dlls = re.findall(r"DLL Name: (\S+)", headers)
            if not dlls:
                s.fail("objdump lists no imported DLL at all")
            # A fresh Wine prefix's system32 holds Windows' own DLLs, and none
            # of MinGW's or Qt's.
            system32 = {name.lower() for name in os.listdir(os.path.join(s.prefix, "drive_c/windows/system32"))}
            for dll in dlls:
                if re.match(r"libgcc|libstdc\+\+|libwinpthread|qt6", dll.lower()):
                    s.fail(f"quindelo.exe needs {dll}, which Windows does not have")
                # API sets, which Windows' loader maps onto its own DLLs.
                if dll.lower().startswith("api-ms-win-"):
                    continue
                if dll.lower() not in system32:
                    s.fail(f"quindelo.exe imports {dll}, which is not one of Windows' own DLLs")
            print(f"   imports: {' '.join(dlls)}")

            s.step("its icon has every size from 16 to 256 pixels")
            icon = subprocess.run(["wrestool", "-x", "-t", "14", exe], stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL).stdout
            if not icon:
                s.fail("quindelo.exe has no icon")
            sizes = icon_sizes(icon)
            if sizes != [(16, 16), (32, 32), (48, 48), (128, 128), (256, 256)]:
                s.fail(f"the icon has the sizes {sizes}")

            s.step("its version information names Quindelo 2.0 and its licence")
            resource = subprocess.run(["wrestool", "-x", "--raw", "-t", "16", exe], stdout=subprocess.PIPE,
                                      stderr=subprocess.DEVNULL).stdout
            if not resource:
                s.fail("quindelo.exe has no version information")
            strings = version_strings(resource)

            def value(key):
                return strings[strings.index(key) + 1] if key in strings[:-1] else None

            for key, wanted in (("FileDescription", "Quindelo"), ("ProductName", "Quindelo"),
                                ("ProductVersion", "2.0"), ("FileVersion", "2.0"),
                                ("OriginalFilename", "quindelo.exe")):
                if value(key) != wanted:
                    s.fail(f'version information: {key} is not "{wanted}" ({"|".join(strings)})')
            if "MIT License" not in (value("LegalCopyright") or ""):
                s.fail("version information: LegalCopyright does not name the MIT licence")

            s.step("its manifest: Windows 10 and 11, per-monitor DPI awareness")
            manifest = subprocess.run(["wrestool", "-x", "--raw", "-t", "24", exe], stdout=subprocess.PIPE,
                                      stderr=subprocess.DEVNULL).stdout.decode(errors="replace")
            if not manifest:
                s.fail("quindelo.exe has no manifest")
            if 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' not in manifest:
                s.fail("the manifest does not name Windows 10 and 11")
            if not re.search(r"<dpiAwareness[^>]*>PerMonitorV2<", manifest):
                s.fail("the manifest does not declare per-monitor (v2) DPI awareness")

            s.step("the zip holds the program, the licence and the README")
            with zipfile.ZipFile(os.path.join(out, "quindelo-2.0-win64.zip")) as z:
                listing = sorted(z.namelist())
                if listing != ["quindelo-2.0/", "quindelo-2.0/LICENSE.txt", "quindelo-2.0/README.md",
                               "quindelo-2.0/quindelo.exe"]:
                    s.fail(f"the zip holds: {listing}")
                with open(exe, "rb") as f:
                    if z.read("quindelo-2.0/quindelo.exe") != f.read():
                        s.fail("the zip's quindelo.exe is not the one built")


if __name__ == "__main__":
    driver.main()
