#!/usr/bin/env python3
"""Reads a Windows minidump on its own (no Windows code) and checks what the crash test's dump holds.

Usage: read-minidump.py DUMP MODULE SECRET
  DUMP    the "Quorvel.dmp" a crashed child left behind
  MODULE  the file name of the program that crashed (its module must be listed and hold the faulting address)
  SECRET  a text the crashed program had decrypted; it must appear in no form

Prints one line per check ("ok ..." or "FAIL ...") and exits 1 when one fails.
"""
import struct
import sys

SIGNATURE = b"MDMP"
VERSION = 0xA793
THREAD_LIST, MODULE_LIST, MEMORY_LIST, EXCEPTION, SYSTEM_INFO = 3, 4, 5, 6, 7
MEMORY64_LIST, HANDLE_DATA, MEMORY_INFO_LIST = 9, 12, 16
ACCESS_VIOLATION = 0xC0000005
AMD64 = 9


class Dump:
    def __init__(self, data):
        self.data = data

    def u16(self, offset):
        return self.field("<H", offset)

    def u32(self, offset):
        return self.field("<I", offset)

    def u64(self, offset):
        return self.field("<Q", offset)

    def field(self, form, offset):
        size = struct.calcsize(form)
        if offset < 0 or offset + size > len(self.data):
            raise ValueError("field at %d past the end (%d bytes)" % (offset, len(self.data)))
        return struct.unpack_from(form, self.data, offset)[0]

    def inside(self, rva, size):
        return 0 <= rva and rva + size <= len(self.data)

    def string(self, rva):
        """A MINIDUMP_STRING: a byte length, then UTF-16 code units."""
        length = self.u32(rva)
        if length % 2 or not self.inside(rva + 4, length):
            raise ValueError("string at %d" % rva)
        return self.data[rva + 4:rva + 4 + length].decode("utf-16-le")


def read(path, module_name, secret):
    data = open(path, "rb").read()
    dump = Dump(data)
    results = []

    def check(name, passed, detail=""):
        results.append((name, bool(passed), detail))

    check("signature MDMP", data[:4] == SIGNATURE, repr(data[:4]))
    check("format version", dump.u32(4) & 0xFFFF == VERSION, hex(dump.u32(4)))
    count, directory = dump.u32(8), dump.u32(12)
    check("stream directory inside the file", count > 0 and dump.inside(directory, count * 12))
    streams = {}
    for i in range(count):
        kind, size, rva = struct.unpack_from("<III", data, directory + i * 12)
        if kind == 0:
            continue  # unused entry
        check("stream %d inside the file" % kind, dump.inside(rva, size), "rva %d size %d" % (rva, size))
        streams.setdefault(kind, (rva, size))

    # A normal dump: stacks and modules, none of the kinds that copy heap memory or handles.
    check("dump type is normal (flags 0)", dump.u64(24) == 0, hex(dump.u64(24)))
    for kind, name in ((MEMORY64_LIST, "full memory"), (HANDLE_DATA, "handle data"),
                       (MEMORY_INFO_LIST, "memory map")):
        check("no %s stream" % name, kind not in streams)

    if SYSTEM_INFO in streams:
        check("processor is x64", dump.u16(streams[SYSTEM_INFO][0]) == AMD64)

    modules = []
    if MODULE_LIST in streams:
        rva = streams[MODULE_LIST][0]
        for i in range(dump.u32(rva)):
            entry = rva + 4 + i * 108
            base, size, name_rva = dump.u64(entry), dump.u32(entry + 8), dump.u32(entry + 20)
            modules.append((dump.string(name_rva), base, size))
    check("module list", modules, "%d modules" % len(modules))
    program = [m for m in modules if m[0].replace("/", "\\").lower().endswith("\\" + module_name.lower())]
    check("crashed program among the modules", program, module_name)

    threads = {}
    if THREAD_LIST in streams:
        rva = streams[THREAD_LIST][0]
        for i in range(dump.u32(rva)):
            entry = rva + 4 + i * 48
            thread_id = dump.u32(entry)
            stack_size, stack_rva = dump.u32(entry + 32), dump.u32(entry + 36)
            context_size, context_rva = dump.u32(entry + 40), dump.u32(entry + 44)
            threads[thread_id] = (stack_size, stack_rva, context_size, context_rva)
    check("thread list", threads, "%d threads" % len(threads))
    check("every thread's stack and context inside the file",
          all(dump.inside(s[1], s[0]) and dump.inside(s[3], s[2]) for s in threads.values()))

    check("exception stream", EXCEPTION in streams)
    if EXCEPTION in streams:
        rva = streams[EXCEPTION][0]
        thread_id = dump.u32(rva)
        record = rva + 8
        code, address = dump.u32(record), dump.u64(record + 16)
        parameters = dump.u32(record + 24)
        information = [dump.u64(record + 32 + 8 * i) for i in range(min(parameters, 15))]
        context_size, context_rva = dump.u32(record + 152), dump.u32(record + 156)
        check("exception code 0xC0000005", code == ACCESS_VIOLATION, hex(code))
        check("faulting thread is listed", thread_id in threads, str(thread_id))
        check("exception context inside the file", context_size > 0 and dump.inside(context_rva, context_size))
        check("a write", len(information) >= 2 and information[0] == 1, repr(information[:2]))
        check("through a null pointer", len(information) >= 2 and information[1] < 0x10000, repr(information[:2]))
        check("faulting address inside the program",
              any(base <= address < base + size for _, base, size in program), hex(address))

    for form, encoded in (("UTF-8", secret.encode("utf-8")), ("UTF-16", secret.encode("utf-16-le"))):
        check("secret absent as %s" % form, encoded not in data)

    failed = False
    for name, passed, detail in results:
        print("%s %s%s" % ("ok  " if passed else "FAIL", name, (": " + detail) if detail and not passed else ""))
        failed = failed or not passed
    return 1 if failed else 0


def main():
    if len(sys.argv) != 4:
        print(__doc__.strip())
        return 2
    try:
        return read(sys.argv[1], sys.argv[2], sys.argv[3])
    except (OSError, ValueError, struct.error) as error:
        print("FAIL reading %s: %s" % (sys.argv[1], error))
        return 1


if __name__ == "__main__":
    sys.exit(main())
