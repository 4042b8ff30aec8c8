#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The functions of the page's module that can be on the stack when it suspends: every function
from which a call chain reaches one of the imports that suspend (a delay, a key wait, the end
of a game), read from the call graph of a build of the same code with its names kept. An
indirect call may reach any function of the table with the same signature, so it counts as
reaching a wait if one of those does. The result is emscripten's ASYNCIFY_ONLY response file:
Asyncify then instruments exactly these functions, and a function that can wait is never left
out, since the list comes from the code itself at every build.

usage: asyncify_only.py MODULE.wasm OUT.txt IMPORT... [--expect NAME...]

IMPORT: an import that suspends, as MODULE.NAME (as emscripten's ASYNCIFY_IMPORTS names it).

--expect: names that must be in the list (a check that the call graph was read at all).
"""

import sys


class Reader:
    def __init__(self, data, pos=0, end=None):
        self.data, self.pos, self.end = data, pos, len(data) if end is None else end

    def byte(self):
        b = self.data[self.pos]
        self.pos += 1
        return b

    def leb(self, signed):
        result = shift = 0
        while True:
            b = self.byte()
            result |= (b & 0x7F) << shift
            shift += 7
            if not b & 0x80:
                return result - (1 << shift) if signed and b & 0x40 else result

    def uleb(self):
        return self.leb(False)

    def sleb(self):
        return self.leb(True)

    def bytes(self, n):
        self.pos += n
        return self.data[self.pos - n:self.pos]

    def name(self):
        return self.bytes(self.uleb()).decode("utf-8")


# Instructions whose immediates are one LEB (labels, locals, globals, tables, ref.func).
ONE_LEB = {0x0C, 0x0D, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0xD2}
MEMARG = set(range(0x28, 0x3F))  # loads and stores: alignment and offset


def calls_of(body):
    """The direct callees and the signatures of indirect calls in one function's code."""
    r = body
    for _ in range(r.uleb()):  # local declarations
        r.uleb()
        r.byte()
    direct, indirect = set(), set()
    while r.pos < r.end:
        op = r.byte()
        if op in (0x02, 0x03, 0x04):
            if r.data[r.pos] in (0x40,) or r.data[r.pos] >= 0x6F:
                r.byte()
            else:
                r.sleb()
        elif op == 0x10:
            direct.add(r.uleb())
        elif op == 0x11:
            indirect.add(r.uleb())
            r.uleb()
        elif op in ONE_LEB:
            r.uleb()
        elif op == 0x0E:
            for _ in range(r.uleb() + 1):
                r.uleb()
        elif op == 0x1C:
            for _ in range(r.uleb()):
                r.byte()
        elif op in MEMARG:
            r.uleb()
            r.uleb()
        elif op in (0x3F, 0x40, 0xD0):
            r.byte()
        elif op in (0x41, 0x42):
            r.sleb()
        elif op == 0x43:
            r.bytes(4)
        elif op == 0x44:
            r.bytes(8)
        elif op == 0xFC:
            sub = r.uleb()
            if sub == 8:
                r.uleb()
                r.byte()
            elif sub == 10:
                r.bytes(2)
            elif sub == 11:
                r.byte()
            elif sub in (12, 14):
                r.uleb()
                r.uleb()
            elif sub in (9, 13, 15, 16, 17):
                r.uleb()
        elif op in (0x06, 0x08, 0x09, 0x18, 0x12, 0x13) or op == 0xFD:
            sys.exit(f"asyncify_only: instruction 0x{op:02x} is not read here (a new feature?)")
    return direct, indirect


def call_graph(data):
    if data[:8] != b"\0asm\x01\0\0\0":
        sys.exit("asyncify_only: not a WebAssembly module")
    r = Reader(data, 8)
    types, func_types, imports, names, bodies, table = [], [], [], {}, [], []
    while r.pos < len(data):
        section, size = r.byte(), r.uleb()
        end = r.pos + size
        s = Reader(data, r.pos, end)
        if section == 1:  # types
            for _ in range(s.uleb()):
                s.byte()
                params = s.bytes(s.uleb())
                results = s.bytes(s.uleb())
                types.append((params, results))
        elif section == 2:  # imports
            for _ in range(s.uleb()):
                module, field, kind = s.name(), s.name(), s.byte()
                if kind == 0:
                    func_types.append(s.uleb())
                    imports.append(f"{module}.{field}")
                elif kind == 1:
                    s.byte()
                    flags = s.uleb()
                    s.uleb()
                    if flags & 1:
                        s.uleb()
                elif kind == 2:
                    flags = s.uleb()
                    s.uleb()
                    if flags & 1:
                        s.uleb()
                else:
                    s.bytes(2)
        elif section == 3:  # functions
            for _ in range(s.uleb()):
                func_types.append(s.uleb())
        elif section == 9:  # elements: what indirect calls may reach
            for _ in range(s.uleb()):
                flags = s.uleb()
                if flags not in (0, 2):
                    sys.exit(f"asyncify_only: element segment kind {flags} is not read here")
                if flags == 2:
                    s.uleb()
                while s.byte() != 0x0B:  # the offset expression
                    pass
                if flags == 2:
                    s.byte()
                table.extend(s.uleb() for _ in range(s.uleb()))
        elif section == 10:  # code
            for _ in range(s.uleb()):
                length = s.uleb()
                bodies.append((s.pos, s.pos + length))
                s.pos += length
        elif section == 0:  # custom: the names
            if s.name() == "name":
                while s.pos < end:
                    kind, length = s.byte(), s.uleb()
                    sub_end = s.pos + length
                    if kind == 1:
                        for _ in range(s.uleb()):
                            index = s.uleb()
                            names[index] = s.name()
                    s.pos = sub_end
        r.pos = end
    if not names:
        sys.exit("asyncify_only: the module keeps no names (link it with --profiling-funcs)")
    graph = {}
    for i, (start, stop) in enumerate(bodies):
        graph[len(imports) + i] = calls_of(Reader(data, start, stop))
    return types, func_types, imports, names, graph, table


# Emscripten reads '.', '#' and '?' in these names as its own escapes (of a blank, '&' and
# ','), and binaryen only warns of a name it does not find: a function merged by the linker
# ("(.llvm.merged)") would go uninstrumented, and the game would trap at its first wait. Binaryen
# takes '*' in a name as any run of characters, so each of them is written as one.
def for_emscripten(name):
    return name.translate(str.maketrans(".#?", "***"))


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__.strip())
    args = argv[3:]
    expect = []
    if "--expect" in args:
        expect = args[args.index("--expect") + 1:]
        args = args[:args.index("--expect")]
    waits = set(args)
    data = open(argv[1], "rb").read()
    types, func_types, imports, names, graph, table = call_graph(data)
    found = {i for i, name in enumerate(imports) if name in waits}
    missing = waits - {imports[i] for i in found}
    if missing:
        sys.exit(f"asyncify_only: the module imports no {', '.join(sorted(missing))}")
    by_type = {}
    for f in table:
        by_type.setdefault(types[func_types[f]], set()).add(f)
    # Fixed point: a function reaches a wait if a callee does, or an indirect call's signature
    # has a function in the table that does.
    reaching = set(found)
    changed = True
    while changed:
        changed = False
        for f, (direct, indirect) in graph.items():
            if f in reaching:
                continue
            if direct & reaching or any(by_type.get(types[t], set()) & reaching for t in indirect):
                reaching.add(f)
                changed = True
    listed = sorted(names[f] for f in reaching if f >= len(imports))
    absent = [n for n in expect if not any(n in name for name in listed)]
    if absent:
        sys.exit(f"asyncify_only: {', '.join(absent)} should reach a wait, and the call graph says not")
    with open(argv[2], "w", encoding="utf-8") as out:
        out.write("".join(for_emscripten(n) + "\n" for n in listed))


if __name__ == "__main__":
    main(sys.argv)
