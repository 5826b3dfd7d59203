#!/usr/bin/env python3
"""Writes the almuten schemes (579-byte records) the dignity boxes and reports read by default:

data/essdig.alm  one scheme scoring every point in its own place: ruler 5, exaltation 4, sect
                 triplicity 3, term 2, face 1, detriment -5, fall -4, peregrine -5.
data/house.alm   one scheme for the almuten of a degree (the house cusps): ruler 5, exaltation 4,
                 sect triplicity 3, term 2, face 1.
data/general.alm the almuten schemes of the dignity/almuten scores box: the almuten of the chart
                 (the places of life), of the Ascendant, of the Midheaven, and the ruler of the
                 figure with day and hour rulers and house strength.

All use the traditional rulership set (record 2 of rulers2.fil), triplicity and term scheme 0 and
no sign shift."""
import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")

SUN, MOON, ASC, MC, FORTUNE = 3, 1, 22, 23, 26
PRENATAL_SYZYGY = 103


def text(s, n):
    b = s.encode("cp1252")
    assert len(b) <= n, s
    return b + b" " * (n - len(b))


def record(name, description, notes, weights, factors=(), all_points=False, houses=(0,) * 12,
           peregrine=0, dispositors=(0,) * 5, min_dignities=0, sect_rule=0, rulership_set=2):
    weights = list(weights) + [0] * (16 - len(weights))
    r = text(name, 20) + text(description, 40) + text(notes, 255)
    r += struct.pack("<16h", *weights)
    r += struct.pack("<12h", *houses)
    r += struct.pack("<hh", 0, 0)                    # triplicity and term schemes
    r += struct.pack("<5h", *dispositors)            # dispositor hits that end the peregrine state
    r += struct.pack("<h", 1 if all_points else 0)
    factors = list(factors)
    r += struct.pack("<36h", *(factors + [0] * (36 - len(factors))))
    r += struct.pack("<hhhh", min_dignities, 0, rulership_set, 0)  # min dignities, day Fortune, set, houses
    r += struct.pack("<3f", 0.0, 0.0, 0.0)           # cusp offsets
    r += struct.pack("<hhh", 0, sect_rule, peregrine)  # sign shift, sect rule, peregrine weight
    r += text("", 80) + bytes(14)
    assert len(r) == 579, len(r)
    return r


CLASSICAL = [5, 4, 3, 0, 0, 2, 1]


def main():
    write("essdig.alm", [record("Essential", "Essential Dignities",
                                "Every point scored in its own place: ruler 5, exaltation 4, triplicity of "
                                "the sect 3, term 2, face 1, detriment -5, fall -4; peregrine -5.",
                                CLASSICAL + [-5, -4], all_points=True, peregrine=-5)])
    write("house.alm", [record("House", "House Almutens",
                               "The almuten of a degree: ruler 5, exaltation 4, triplicity of the sect 3, "
                               "term 2, face 1.", CLASSICAL)])
    # Angular houses 5, succedent 3, cadent 1 (a planet's accidental strength).
    strength = (5, 3, 1) * 4
    write("general.alm", [
        record("Chart", "Almuten of the Chart",
               "The planet with the most dignity over the Sun, the Moon, the Ascendant, the Part of "
               "Fortune and the prenatal syzygy.", CLASSICAL, [SUN, MOON, ASC, FORTUNE, PRENATAL_SYZYGY]),
        record("Ascendant", "Almuten of the Ascendant", "Dignities over the degree rising.", CLASSICAL, [ASC]),
        record("Midheaven", "Almuten of the Midheaven", "Dignities over the degree culminating.", CLASSICAL, [MC]),
        record("Figure", "Ruler of the Figure",
               "The almuten of the chart with the day ruler (7) and hour ruler (6) and the strength of the "
               "houses the planets stand in.", CLASSICAL + [0, 0, 0, 0, 0, 0, 0, 7, 6],
               [SUN, MOON, ASC, FORTUNE, PRENATAL_SYZYGY], houses=strength),
    ])


def write(name, records):
    with open(os.path.join(ROOT, name), "wb") as f:
        for r in records:
            f.write(r)


if __name__ == "__main__":
    main()
