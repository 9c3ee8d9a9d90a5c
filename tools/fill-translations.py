#!/usr/bin/env python3
"""Fills the English translation files from translations/english/*.tsv.

Each .tsv line is "context<TAB>French source<TAB>English" (a literal \\n stands for a
newline). Entries of translations/veltra_en.ts and equorix_en.ts that are unfinished and
have an English rendering are completed; the script prints what is still missing.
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
                ctx, fr, en = (p.replace("\\n", "\n") for p in parts)
                pairs[(ctx, fr)] = en
                pairs.setdefault(("*", fr), en)
    return pairs


def fill(ts_path, pairs):
    with open(ts_path, encoding="utf-8") as f:
        text = f.read()
    missing = []

    def context_block(m):
        block = m.group(0)
        ctx = html.unescape(re.search(r"<name>(.*?)</name>", block, re.S).group(1))

        def message(mm):
            src = html.unescape(mm.group(1))
            en = pairs.get((ctx, src)) or pairs.get(("*", src))
            if en is None:
                missing.append((ctx, src))
                return mm.group(0)
            esc = html.escape(en, quote=False).replace('"', "&quot;").replace("'", "&apos;")
            return "<source>%s</source>\n        <translation>%s</translation>" % (mm.group(1), esc)

        return re.sub(r'<source>([^<]*)</source>\s*<translation type="unfinished">[^<]*</translation>',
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
