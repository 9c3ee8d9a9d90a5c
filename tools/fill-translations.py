#!/usr/bin/env python3
"""Fills the English translation files from translations/english/*.tsv.

Each .tsv line is "context<TAB>French source<TAB>English" (a literal \\n stands for a
newline, \\r for a carriage return). Entries of translations/veltra_en.ts and
equorix_en.ts that are unfinished and have an English rendering are completed; the script
prints what is still missing.
"""
import glob
import html
import os
import re
import sys

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def load_pairs():
    pairs = {}
    for path in sorted(glob.glob(os.path.join(root, "translations", "english", "*.tsv"))):
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\n")
                if not line or line.startswith("#"):
                    continue
                parts = line.split("\t")
                if len(parts) != 3:
                    continue
                ctx, fr, en = (p.replace("\\n", "\n").replace("\\r", "\r") for p in parts)
                pairs[(ctx, fr)] = en
                pairs.setdefault(("*", fr), en)
    return pairs


# lupdate writes a control character other than a newline or a tab as <byte value="xd"/>.
BYTE_RE = re.compile(r'<byte value="x([0-9a-fA-F]+)"/>')
SOURCE_TEXT = r'((?:[^<]|<byte value="x[0-9a-fA-F]+"/>)*)'


def ts_unescape(text):
    return html.unescape(BYTE_RE.sub(lambda m: chr(int(m.group(1), 16)), text))


def ts_escape(text):
    esc = html.escape(text, quote=False).replace('"', "&quot;").replace("'", "&apos;")
    return "".join(
        '<byte value="x%x"/>' % ord(c) if ord(c) < 0x20 and c not in "\n\t" else c for c in esc)


def fill(ts_path, pairs):
    with open(ts_path, encoding="utf-8") as f:
        text = f.read()
    missing = []

    def context_block(m):
        block = m.group(0)
        ctx = html.unescape(re.search(r"<name>(.*?)</name>", block, re.S).group(1))

        def message(mm):
            src = ts_unescape(mm.group(1))
            en = pairs.get((ctx, src)) or pairs.get(("*", src))
            if en is None:
                missing.append((ctx, src))
                return mm.group(0)
            return "<source>%s</source>\n        <translation>%s</translation>" % (mm.group(1),
                                                                           ts_escape(en))

        return re.sub(r'<source>' + SOURCE_TEXT +
                      r'</source>\s*<translation type="unfinished">[^<]*</translation>',
                      message, block)

    text = re.sub(r"<context>.*?</context>", context_block, text, flags=re.S)
    with open(ts_path, "w", encoding="utf-8") as f:
        f.write(text)
    return missing


def main():
    pairs = load_pairs()
    status = 0
    for ts in glob.glob(os.path.join(root, "translations", "*_en.ts")):
        for ctx, src in fill(ts, pairs):
            print("%s: no English for [%s] %r" % (os.path.basename(ts), ctx, src))
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
