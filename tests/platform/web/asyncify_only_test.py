# SPDX-License-Identifier: MIT
"""tools/asyncify_only.py on a module written here byte by byte: the functions listed are those
from which a direct call, or an indirect call of a signature whose table entries can wait,
reaches an import that suspends (named as module.name); a call to an import that does not
suspend, an indirect call of another signature and a function that calls nothing stay out; a
name with a dot (as the linker's merged functions have) is written with '*' for it, which
emscripten would otherwise read as a blank.
And the tool refuses a module without the waits it is told of, one without names, and a list
that leaves out a function it was told must be there; the link fails where a name of the list
is not in the module.

Usage: asyncify_only_test.py SOURCE_DIR
"""

import subprocess
import sys
import tempfile
from pathlib import Path

TOOL = Path(sys.argv[1], "tools/asyncify_only.py")


def leb(n):
    out = bytearray()
    while True:
        byte, n = n & 0x7F, n >> 7
        out.append(byte | (0x80 if n else 0))
        if not n:
            return bytes(out)


def vec(items):
    return leb(len(items)) + b"".join(items)


def name(text):
    return leb(len(text)) + text.encode()


def section(kind, body):
    return bytes([kind]) + leb(len(body)) + body


VOID, TAKES_F64 = 0, 1  # the module's two signatures: () -> () and (f64) -> ()
F64_ZERO = b"\x44" + bytes(8)
# The imports come first in the function index space: 0 page.sleep, 1 page.tone.
IMPORTS = [("page", "sleep"), ("page", "tone")]
# Each function: its name, its signature, its code (before `end`).
FUNCTIONS = [
    ("waiter", VOID, F64_ZERO + b"\x10\x00"),               # 2: calls page.sleep
    ("caller (.llvm.merged)", VOID, b"\x10\x02"),           # 3: calls waiter
    ("toner", VOID, F64_ZERO + b"\x10\x01"),                # 4: calls page.tone only
    ("via_table", VOID, b"\x41\x00\x11\x00\x00"),            # 5: call_indirect () -> ()
    ("in_table", VOID, b"\x10\x03"),                         # 6: calls caller; in the table
    ("quiet", TAKES_F64, b""),                               # 7: calls nothing; in the table
    ("via_other", VOID, F64_ZERO + b"\x41\x01\x11\x01\x00"),  # 8: call_indirect (f64) -> ()
]
TABLE = [6, 7]
LISTED = ["caller (*llvm*merged)", "in_table", "via_table", "waiter"]


def module(names=True):
    types = vec([b"\x60\x00\x00", b"\x60\x01\x7C\x00"])
    imports = vec([name(m) + name(f) + b"\x00" + leb(TAKES_F64) for m, f in IMPORTS])
    functions = vec([leb(t) for _, t, _ in FUNCTIONS])
    table = vec([b"\x70\x00" + leb(len(TABLE))])
    elements = vec([b"\x00\x41\x00\x0B" + vec([leb(f) for f in TABLE])])
    code = vec([leb(len(body) + 2) + b"\x00" + body + b"\x0B" for _, _, body in FUNCTIONS])
    # The imports by their symbols' names, as the linker names them, not by what they import.
    every = [f"bj_{f}" for _, f in IMPORTS] + [n for n, _, _ in FUNCTIONS]
    function_names = vec([leb(i) + name(n) for i, n in enumerate(every)])
    custom = name("name") + b"\x01" + leb(len(function_names)) + function_names
    return (b"\0asm\x01\0\0\0" + section(1, types) + section(2, imports) + section(3, functions)
            + section(4, table) + section(9, elements) + section(10, code)
            + (section(0, custom) if names else b""))


def run(folder, wasm, *args):
    path = Path(folder, "module.wasm")
    path.write_bytes(wasm)
    out = Path(folder, "only.txt")
    out.unlink(missing_ok=True)
    result = subprocess.run([sys.executable, TOOL, path, out, *args], capture_output=True, text=True)
    return result, out.read_text() if out.exists() else None


failures = []
with tempfile.TemporaryDirectory() as folder:
    result, listed = run(folder, module(), "page.sleep", "--expect", "caller", "in_table")
    if result.returncode != 0 or listed != "".join(f"{n}\n" for n in LISTED):
        failures.append(f"the list: status {result.returncode}, {result.stderr.strip()!r}, got {listed!r}")

    # What the tool must refuse, each with its reason on one line and no list written.
    refusals = [
        ("an import the module lacks", module(), ["page.sleep", "page.nap"], "imports no page.nap"),
        ("an import named without its module", module(), ["sleep"], "imports no sleep"),
        ("an import by its symbol's name", module(), ["bj_sleep"], "imports no bj_sleep"),
        ("a module without names", module(names=False), ["page.sleep"], "keeps no names"),
        ("an expected function that cannot wait", module(), ["page.sleep", "--expect", "toner"],
         "toner should reach a wait"),
        ("not a module", b"\0asx\x01\0\0\0", ["page.sleep"], "not a WebAssembly module"),
    ]
    for what, wasm, args, reason in refusals:
        result, listed = run(folder, wasm, *args)
        if result.returncode == 0 or reason not in result.stderr or listed is not None:
            failures.append(f"{what}: status {result.returncode}, {result.stderr.strip()!r}, list {listed!r}")

# The link around it (tools/strict_link.py) fails where binaryen only warns that a name of the
# list is not in the module, passes a link's own failure on, and lets a quiet link through.
LINK = Path(sys.argv[1], "tools/strict_link.py")
links = [
    ("a listed function the module lacks", "import sys; print('warning: Asyncify onlylist contained a "
     "non-existing function name: f (f)', file=sys.stderr)", 1),
    ("a link that fails", "import sys; sys.exit(3)", 3),
    ("a quiet link", "print('linked')", 0),
]
for what, code, status in links:
    result = subprocess.run([sys.executable, LINK, sys.executable, "-c", code], capture_output=True, text=True)
    if result.returncode != status:
        failures.append(f"strict_link, {what}: status {result.returncode}, not {status}")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
