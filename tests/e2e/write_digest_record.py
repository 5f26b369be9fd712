#!/usr/bin/env python3
"""Writes DIR/digests.cache giving every file below DIR its true size, times and inode but the
digest DIGEST: a record only a check that trusts it can be misled by.

usage: write_digest_record.py DIR DIGEST"""
import os
import sys
import zlib


def main():
    root, digest = sys.argv[1], sys.argv[2]
    root = os.path.abspath(root).rstrip("/") + "/"
    lines = []
    for folder, _, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, root)
            if relative == "digests.cache":
                continue
            st = os.stat(path)
            lines.append(f"{digest}\t{st.st_size}\t{st.st_mtime_ns}\t{st.st_ctime_ns}\t{st.st_ino}\t{relative}\n")
    text = f"marlin digest cache 1\nroot\t{root}\nwritten\t1\nentries\t{len(lines)}\n" + "".join(lines)
    text += "crc32\t%08X\n" % zlib.crc32(text.encode())
    with open(root + "digests.cache", "w", encoding="utf-8") as out:
        out.write(text)


if __name__ == "__main__":
    main()
