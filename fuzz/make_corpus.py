#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets, one folder per target.

    fuzz/make_corpus.py OUT_DIR

Standard library only: the share text is compact JSON, UTF-8, one gzip member,
padded standard Base64, as the program writes it.
"""
import base64
import gzip
import json
import os
import sys
import urllib.parse


def share_text(value):
    raw = json.dumps(value, separators=(",", ":"), ensure_ascii=False).encode("utf-8")
    return base64.b64encode(gzip.compress(raw, mtime=0)).decode("ascii")


def entry(duration, step, name):
    return {"duration": duration, "step": step, "name": name}


LISTS = [
    {"listName": "Rudozu", "timers": [entry(180, True, "Timer 1")]},
    {"listName": "Morning", "timers": [entry(60, False, "Stretch"), entry(300, True, "Tea")]},
    {"listName": "空", "timers": []},
    {"listName": "絵文字 🍵", "timers": [entry(5, True, "<b>markup</b>"), entry(0, False, "")]},
    {"listName": "big", "timers": [entry(i, i % 2 == 0, f"T{i}") for i in range(40)]},
]

ENTRIES = [
    entry(180, True, "Timer 1"),
    entry(0, False, ""),
    entry(9223372036854, True, "max"),
    entry(-1, False, "negative"),
    {"duration": 1e300, "step": True, "name": "x"},
    {"duration": 3.5, "step": True, "name": "x"},
    {"duration": "60", "step": True, "name": "x"},
    {"duration": 60, "step": 1, "name": "x"},
    {"duration": 60, "step": True},
    None,
    {"name": "A", "timers": [entry(10, True, "a")]},
    {"name": "A", "timers": {}},
]


# Preferences files as QSettings writes them (typed values, lists with "@"
# items, keys with "/", escaped blanks, sections), and as people edit them.
INI_FILES = [
    "[General]\nhas_shown_tutorial=true\nsoundEnabled=false\nwindow_geometry=\"10,10,1280,720,normal\"\n",
    "[General]\nbytes=@ByteArray(\\x1\\x2\\xff)\npoint=@Point(3 4)\nrect=@Rect(1 2 3 4)\n"
    "size=@Size(5 6)\nnothing=@Invalid()\nat=@@d\nnul=@String(a\\0)\n",
    "[General]\nvariant=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n",
    "[General]\nlist=@@a, b, @@c\ntyped=@Point(1 2), x\nempty=, \nquoted=\"a, b\", c\n",
    "[General]\ntab=a\\t\nspace=\"a \"\nlead=\" a\"\nescaped=\\tx\\v\nsemi=a;comment\n",
    "[General]\nsub\\key=1\n%2Flead=1\n[%general]\nx=1\n[My%20Section]\nk=v\n[a]\nb\\c=2\n",
    "; a comment\n# another\n\n  key = value  \r\n[%C3%A9t%C3%A9]\n%U65E5=\\u65e5 日\n",
    "\ufeffbom=1\nmid=\ufeffx\n[]\nx=1\n[ General ]\ny=2\n\"q=r\"=s\n",
    "key=1\nkey=2\nbroken\n[open\nq=\"unclosed\n",
]


def stored_states():
    for current in LISTS:
        yield {"current": {"name": current["listName"], "timers": current["timers"]},
               "history": [{"name": l["listName"], "timers": l["timers"]} for l in LISTS[:4]]}
    yield {"current": {"name": "A", "timers": []}, "history": []}
    yield {"current": {"name": "A", "timers": [None, {"duration": "60"}]}, "history": []}
    yield {"current": {"name": "A"}, "history": [{"name": "B", "timers": []}]}
    yield {"history": []}


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def main(out):
    texts = [share_text(l) for l in LISTS]
    states = [share_text(s) for s in stored_states()]

    for i, t in enumerate(texts + states):
        write(f"{out}/sharetext", f"seed{i}", t)
    write(f"{out}/sharetext", "not-base64", "garbage, not Base64!")
    write(f"{out}/sharetext", "not-gzip", base64.b64encode(b"plain").decode())
    write(f"{out}/sharetext", "array", share_text([1, 2]))
    write(f"{out}/sharetext", "nested", share_text({"a": [[[[[[[[[]]]]]]]]]}))

    for i, s in enumerate(states):
        write(f"{out}/storedstate", f"seed{i}", s)

    for i, e in enumerate(ENTRIES):
        write(f"{out}/timerrecords", f"seed{i}", json.dumps(e, ensure_ascii=False))

    queries = ["data=" + urllib.parse.quote(t, safe="-_.!~*'()") for t in texts[:3]]
    queries += ["data=%ZZ", "data=ab%4", "data", "x=1&data=a+b&data=%C3%A9", "d%61ta=v",
                "data=%FF", "&&data=v&", "datum=x"]
    for i, q in enumerate(queries):
        write(f"{out}/linkquery", f"seed{i}", q)
    write(f"{out}/linkquery", "link", "https://rudozu.example/rudozu?" + queries[0])

    for i, l in enumerate(LISTS):
        write(f"{out}/importreading", f"json{i}", json.dumps(l, ensure_ascii=False))
        write(f"{out}/importreading", f"text{i}", texts[i])
    write(f"{out}/importreading", "text-and-newline", texts[0] + "\n")
    write(f"{out}/importreading", "invalid-utf8", b'{"listName":"\xff","timers":[]}')

    for i, text in enumerate(INI_FILES):
        write(f"{out}/inireading", f"seed{i}", text)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
