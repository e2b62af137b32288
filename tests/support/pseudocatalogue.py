#!/usr/bin/env python3
"""Writes a pseudo-translation of a Qt Linguist catalogue, for tests.

Every entry's translation becomes its English source text wrapped in markers
and lengthened by about 40 %: "Reset Timers" -> "[!Reset Timers~~~~~!]".
Arguments (%1, %L1, %n) stay as they are. A screen shown under the result
shows a text without the markers only where the text escapes the catalogue,
and a text cut off only where the layout has no room for longer words.

    pseudocatalogue.py <input.ts> <output.ts>
"""

import math
import sys
import xml.etree.ElementTree as ET

OPEN, CLOSE = "[!", "!]"


def pseudo(source: str) -> str:
    padding = "~" * max(1, math.ceil(len(source) * 0.4))
    return OPEN + source + padding + CLOSE


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    tree = ET.parse(argv[1])
    root = tree.getroot()
    root.set("language", "en_XA")
    for message in root.iter("message"):
        source = message.find("source")
        translation = message.find("translation")
        if source is None or translation is None:
            sys.exit("an entry without source or translation in " + argv[1])
        translation.attrib.clear()
        if message.get("numerus") == "yes":
            # English has two plural forms; the same text serves both.
            for form in list(translation):
                translation.remove(form)
            for _ in range(2):
                ET.SubElement(translation, "numerusform").text = pseudo(source.text or "")
        else:
            translation.text = pseudo(source.text or "")
    tree.write(argv[2], encoding="utf-8", xml_declaration=True)


if __name__ == "__main__":
    main(sys.argv)
