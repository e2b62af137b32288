"""The program's stored lists and share links, with Python's standard library
only: compact JSON, gzip and Base64, as the program writes them."""
import base64
import gzip
import json
import os
import urllib.parse


def share_text(document):
    raw = json.dumps(document, separators=(",", ":"), ensure_ascii=False).encode()
    return base64.b64encode(gzip.compress(raw, mtime=0)).decode()


def share_link(name, timers):
    text = share_text({"listName": name, "timers": timers})
    return "https://rudozu.example/rudozu?data=" + urllib.parse.quote(text, safe="-_.!~*'()")


def preferences_path(config_home):
    return os.path.join(config_home, "rudozu", "preferences.ini")


def write_state(config_home, document):
    """A preferences file holding `document` as the saved lists, the tutorial seen."""
    path = preferences_path(config_home)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(f"[General]\nrudozu_state={share_text(document)}\nhas_shown_tutorial=true\n")


def read_state(path):
    """The stored document: None when there is none, "unreadable" when it does not decode."""
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except FileNotFoundError:
        return None
    values = dict(line.split("=", 1) for line in lines if "=" in line)
    if "rudozu_state_unreadable" in values:
        return "unreadable"
    text = values.get("rudozu_state")
    if text is None:
        return None
    try:
        return json.loads(gzip.decompress(base64.b64decode(text.strip().strip('"'), validate=True)))
    except Exception:
        return "unreadable"
