#!/usr/bin/env python3
"""Writes data/hyleg.alm: the four hyleg schemes (579-byte records) the hyleg search reads, and
data/tripdig2.fil: the triplicity rulers by element.

Record 1 drives method 0, record 2 method 1, record 3 method 2 by day and record 4 method 2 by
night. The dignity weights double as the kinds a dignitary may qualify a degree by (ruler 5,
exaltation 4, sect triplicity 3, term 2, face 1; the other-sect and participating triplicity rulers
do not count)."""
import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")


def text(s, n):
    b = s.encode("cp1252")
    assert len(b) <= n, s
    return b + b" " * (n - len(b))


def record(name, description, notes, cusp_orbs, sect_rule, factors):
    weights = [5, 4, 3, 0, 0, 2, 1, -5, -4, 0, 0, 0, 0, 0, 0, 0]
    r = text(name, 20) + text(description, 40) + text(notes, 255)
    r += struct.pack("<16h", *weights)
    r += struct.pack("<12h", *([0] * 12))           # house weights
    r += struct.pack("<hh", 0, 0)                    # triplicity and term columns
    r += struct.pack("<5h", 0, 0, 0, 0, 0)           # dispositor counts
    r += struct.pack("<h", 0)                        # all points
    r += struct.pack("<36h", *(factors + [0] * (36 - len(factors))))
    r += struct.pack("<hhhh", 0, 0, 2, 0)            # no minimum of dignities, day-formula Fortune, traditional rulerships, houses
    r += struct.pack("<3f", *cusp_orbs)
    r += struct.pack("<hhh", 0, sect_rule, 0)        # sign shift, sect rule, peregrine weight
    r += text("", 80) + bytes(14)
    assert len(r) == 579, len(r)
    return r


def main():
    places = [3, 1, 22, 26]  # Sun, Moon, Ascendant, Part of Fortune
    recs = [
        record("Ptolemy", "Hyleg: lights by place alone", "The Sun or the Moon in a hylegical place "
               "qualifies by its place; the Ascendant, the Part of Fortune and the prenatal lunation need "
               "an aspect from one of their dignitaries.", (5.0, 0.0, 0.0), 0, places),
        record("Ptolemy (dignitary)", "Hyleg: every candidate aspected", "As the first method, but the "
               "lights too need an aspect from one of their dignitaries.", (5.0, 0.0, 0.0), 0, places),
        record("Sect Light", "Hyleg: sect light, other light, almuten", "Day charts: the sect light in "
               "houses 1, 7, 9, 10 or 11, then the other light, then the almuten of the places of life.",
               (0.0, 0.0, 0.0), 1, places),
        record("Sect Light (night)", "Hyleg: almuten of a night chart", "Night charts: the almuten of the "
               "places of life when neither light stands in a hylegical house.", (0.0, 0.0, 0.0), 2, places),
    ]
    with open(os.path.join(ROOT, "hyleg.alm"), "wb") as f:
        for r in recs:
            f.write(r)


SUN, MOON, MERCURY, VENUS, MARS, JUPITER, SATURN = 3, 1, 5, 6, 7, 8, 9


def triplicities():
    # One 9-byte record per element (fire, earth, air, water): day rulers of the column sets 0..2,
    # then their night rulers, then their participating rulers. Set 0: the day, night and
    # participating rulers of the Hellenistic tradition; set 1: the same without participating
    # rulers; set 2: Mars by day and by night for water, no participating rulers.
    table = {
        "fire": (SUN, JUPITER, SATURN),
        "earth": (VENUS, MOON, MARS),
        "air": (SATURN, MERCURY, JUPITER),
        "water": (VENUS, MARS, MOON),
    }
    with open(os.path.join(ROOT, "tripdig2.fil"), "wb") as f:
        for element in ("fire", "earth", "air", "water"):
            day, night, part = table[element]
            sets = [(day, night, part), (day, night, 0), (MARS, MARS, 0) if element == "water" else (day, night, 0)]
            f.write(bytes([s[0] for s in sets] + [s[1] for s in sets] + [s[2] for s in sets]))


if __name__ == "__main__":
    main()
    triplicities()
