#!/usr/bin/env python3
"""Writes the default point selections, rulership sets, fixed-star file and Arabic parts file that
the program ships in data/defaults (copied into a new user-files tree). Run from the source root;
the files are committed, so this runs only when their contents change."""
import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "defaults")
POINTS = os.path.join(ROOT, "Points & Colors")
SETTINGS = os.path.join(ROOT, "Settings")

NAMES = ["Moon", "Earth", "Sun", "Vulcan", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus",
         "Neptune", "Pluto", "Chiron", "Vesta", "Pallas", "Juno", "Ceres", "Hygeia", "Astraea",
         "North Node", "South Node", "Ascendant", "Midheaven", "Vertex", "Eq.Asc.", "Pt Fortune",
         "Cupido", "Hades", "Zeus", "Kronos", "Apollon", "Admetos", "Vulcanus", "Poseidon",
         "Transpluto", "Black Moon", "CoAsc", "Polar Asc", "Descendant", "Imum Coeli", "AntiVertex",
         "Eq.Dsc.", "CoDsc", "Polar Dsc", "Aries Pnt", "Libra Pnt", "Vernal Pnt", "Selena", "Sedna",
         "Eris"]


def text(value, width):
    return value.encode("cp1252")[:width].ljust(width, b" ")


def point_file(name, selected):
    with open(os.path.join(POINTS, name), "wb") as f:
        for n, point in enumerate(NAMES, start=1):
            f.write(text(point, 20) + struct.pack("<h", -1 if n in selected else 0))


def main():
    os.makedirs(POINTS, exist_ok=True)
    os.makedirs(SETTINGS, exist_ok=True)
    # The planets with Chiron, the nodes and the two main angles: what a wheel shows by default.
    planets = {1, 3} | set(range(5, 14)) | {20, 21, 22, 23}
    point_file("plan&ch.pts", planets)
    # Every point but the Earth (the Sun stands for it in heliocentric charts) and the duplicates of
    # the angles.
    everything = set(range(1, 51)) - {2, 45, 46, 47}
    point_file("all.adp", everything)
    point_file("allpoint.trp", everything)
    # The ephemeris generator's default table: the slow planets from Jupiter out.
    point_file("outers.trp", set(range(8, 13)))

    # Rulership sets: modern and traditional rulers with exaltations, falls and the faces. The faces
    # are the Chaldean ones in both sets (Saturn, Jupiter, Mars, the Sun, Venus, Mercury, the Moon in
    # turn from Mars at 0 Aries, as degdig2.fil has them): the face is a dignity of the essential
    # dignities, which score it alike whichever domicile rulers a set gives, and the seven planets of
    # the Chaldean order are the only ones the tradition gives faces to.
    modern = [(7, 3, 9), (6, 1, 10), (5, 0, 0), (1, 8, 7), (3, 0, 0), (5, 5, 6),
              (6, 9, 3), (12, 10, 1), (8, 0, 0), (9, 7, 8), (10, 0, 0), (11, 6, 5)]
    traditional = [(7, 3, 9), (6, 1, 0), (5, 0, 0), (1, 8, 7), (3, 0, 0), (5, 5, 6),
                   (6, 9, 3), (7, 0, 1), (8, 0, 0), (9, 7, 8), (9, 0, 0), (8, 6, 5)]
    chaldean = [9, 8, 7, 3, 6, 5, 1]
    with open(os.path.join(SETTINGS, "rulers2.fil"), "wb") as f:
        for name, table in (("Modern", modern), ("Traditional", traditional)):
            f.write(text(name, 40) + text(name, 15))
            for s, (ruler, exalt, fall) in enumerate(table):
                decans = [chaldean[(2 + 3 * s + d) % 7] for d in range(3)]
                f.write(bytes([ruler, 0, exalt, 0, 0, fall] + decans))

    # Fixed stars: the designations the ephemeris library's star catalogue knows; coordinates are
    # right ascension and declination (J2000, degrees) for readers that want them.
    stars = [("Algol", "bePer", 47.04, 40.96, 2.1), ("Alcyone", "etTau", 56.87, 24.11, 2.9),
             ("Aldebaran", "alTau", 68.98, 16.51, 0.9), ("Rigel", "beOri", 78.63, -8.20, 0.1),
             ("Capella", "alAur", 79.17, 46.00, 0.1), ("Betelgeuse", "alOri", 88.79, 7.41, 0.5),
             ("Sirius", "alCMa", 101.29, -16.72, -1.5), ("Castor", "alGem", 113.65, 31.89, 1.6),
             ("Procyon", "alCMi", 114.83, 5.22, 0.4), ("Pollux", "beGem", 116.33, 28.03, 1.1),
             ("Regulus", "alLeo", 152.09, 11.97, 1.4), ("Denebola", "beLeo", 177.26, 14.57, 2.1),
             ("Spica", "alVir", 201.30, -11.16, 1.0), ("Arcturus", "alBoo", 213.92, 19.18, -0.1),
             ("Antares", "alSco", 247.35, -26.43, 1.1), ("Vega", "alLyr", 279.23, 38.78, 0.0),
             ("Altair", "alAql", 297.70, 8.87, 0.8), ("Deneb Adige", "alCyg", 310.36, 45.28, 1.3),
             ("Fomalhaut", "alPsA", 344.41, -29.62, 1.2), ("Scheat", "bePeg", 345.94, 28.08, 2.4)]
    # Each star's text opens with its short text (code 1, the length, the characters).
    short = {"Algol": "Perseus' trophy", "Alcyone": "Pleiades' brightest", "Aldebaran": "eye of the Bull",
             "Rigel": "Orion's foot", "Capella": "the Goat star", "Betelgeuse": "Orion's shoulder",
             "Sirius": "brightest of all", "Castor": "northern twin", "Procyon": "before the Dog",
             "Pollux": "southern twin", "Regulus": "heart of the Lion", "Denebola": "Lion's tail",
             "Spica": "ear of wheat", "Arcturus": "Bear's guardian", "Antares": "rival of Mars",
             "Vega": "the falling eagle", "Altair": "the flying eagle", "Deneb Adige": "Swan's tail",
             "Fomalhaut": "mouth of the Fish", "Scheat": "Pegasus' leg"}
    texts = []
    for name, designation, ra, dec, magnitude in stars:
        s = short[name]
        texts.append(bytes([1, len(s)]) + s.encode("cp1252") + f" Magnitude {magnitude:.1f}.".encode("cp1252"))
    with open(os.path.join(POINTS, "brady.fst"), "wb") as f:
        f.write(struct.pack("<h", len(stars)))
        position = 2 + 78 * len(stars) + 1  # counted from 1
        for (name, designation, ra, dec, magnitude), body in zip(stars, texts):
            f.write(text(name, 24) + text(designation, 8) + struct.pack("<h", 0) + text("", 3) + text("", 5) +
                    struct.pack("<i", 0) + struct.pack("<d", ra) + struct.pack("<f", magnitude) +
                    struct.pack("<d", dec) + struct.pack("<i", 0) + struct.pack("<h", 0) +
                    struct.pack("<i", position) + struct.pack("<h", len(body)))
            position += len(body)
        for body in texts:
            f.write(body)

    # Extra ring points: 172-byte point records (kind, index, second, degrees, data file, name,
    # abbreviation, glyph, glyph font, colour).
    ring = [(3, 11, 0, 0.0, "brady", "Regulus", "Reg", "*"), (3, 13, 0, 0.0, "brady", "Spica", "Spi", "*"),
            (3, 15, 0, 0.0, "brady", "Antares", "Ant", "*"), (3, 3, 0, 0.0, "brady", "Aldebaran", "Ald", "*"),
            (4, 1, 0, 0.0, "allparts", "Part of Fortune (DAY)", "Fort", "p"),
            (4, 2, 0, 0.0, "allparts", "Part of Fortune (NIGHT)", "Fort", "p"),
            (1, 1, 3, 0.0, "", "Moon/Sun", "Mon/Sun", "m"),  # a midpoint names its lower point first
            (9, 7, 0, 0.0, "", "Nth Node Mars", "N Mar", "N"),
            (9, 7, 1, 0.0, "", "Sth Node Mars", "S Mar", "S"),
            (7, 5, 0, 0.0, "", "Full Moon", "FM", "l")]
    with open(os.path.join(POINTS, "standard.pte"), "wb") as f:
        for kind, index, second, degrees, data_file, name, abbrev, glyph in ring:
            f.write(struct.pack("<hhhd", kind, index, second, degrees) + text(data_file, 80) + text(name, 24) +
                    text(abbrev, 7) + text(glyph, 3) + text("", 40) + struct.pack("<I", 0))

    # Arabic parts: kind, reference and degrees of each of the three terms (1 a chart point, 3 a
    # house cusp, 0 a stored degree), the sect (0 always, 1 day charts, 2 night charts), name and
    # abbreviation. The longitude is term 1 + term 2 - term 3; a day and a night line reverse the
    # two last terms as tradition has it.
    asc, moon, sun, mercury, venus, mars, jupiter, saturn = 22, 1, 3, 5, 6, 7, 8, 9
    def pt(p): return (1, p, 0)
    def cusp(h): return (3, h, 0)
    parts = [(pt(asc), pt(moon), pt(sun), 1, "Part of Fortune (DAY)", "Fort"),
             (pt(asc), pt(sun), pt(moon), 2, "Part of Fortune (NIGHT)", "Fort"),
             (pt(asc), pt(sun), pt(moon), 1, "Part of Spirit (DAY)", "Spir"),
             (pt(asc), pt(moon), pt(sun), 2, "Part of Spirit (NIGHT)", "Spir"),
             (pt(asc), pt(saturn), pt(sun), 1, "Part of Father (DAY)", "Fath"),
             (pt(asc), pt(sun), pt(saturn), 2, "Part of Father (NIGHT)", "Fath"),
             (pt(asc), pt(moon), pt(venus), 1, "Part of Mother (DAY)", "Moth"),
             (pt(asc), pt(venus), pt(moon), 2, "Part of Mother (NIGHT)", "Moth"),
             (pt(asc), pt(jupiter), pt(mars), 1, "Part of Brethren (DAY)", "Bret"),
             (pt(asc), pt(mars), pt(jupiter), 2, "Part of Brethren (NIGHT)", "Bret"),
             (pt(asc), pt(mercury), pt(sun), 0, "Part of Commerce", "Comm"),
             (pt(asc), cusp(7), pt(venus), 0, "Part of Marriage", "Marr"),
             (pt(asc), cusp(8), pt(moon), 0, "Part of Death", "Dth")]
    with open(os.path.join(POINTS, "allparts.arp"), "w", encoding="cp1252", newline="\r\n") as f:
        f.write("; kind,reference,degrees of terms 1, 2 and 3; sect; name; abbreviation\n")
        for t1, t2, t3, sect, name, abbrev in parts:
            fields = []
            for kind, ref, degrees in (t1, t2, t3):
                fields += [str(kind), str(ref), f"{degrees:g}"]
            f.write(",".join(fields) + f",{sect},\"{name}\",\"{abbrev}\"\n")


# The terms (bounds) of each sign, Aries first: the ruler and the width in degrees of its five terms.
SA, JU, MA, SU, VE, ME, MO = 9, 8, 7, 3, 6, 5, 1
# The Egyptian terms, as Ptolemy quotes them before his own.
EGYPTIAN_TERMS = [
    [(JU, 6), (VE, 6), (ME, 8), (MA, 5), (SA, 5)], [(VE, 8), (ME, 6), (JU, 8), (SA, 5), (MA, 3)],
    [(ME, 6), (JU, 6), (VE, 5), (MA, 7), (SA, 6)], [(MA, 7), (VE, 6), (ME, 6), (JU, 7), (SA, 4)],
    [(JU, 6), (VE, 5), (SA, 7), (ME, 6), (MA, 6)], [(ME, 7), (VE, 10), (JU, 4), (MA, 7), (SA, 2)],
    [(SA, 6), (ME, 8), (JU, 7), (VE, 7), (MA, 2)], [(MA, 7), (VE, 4), (ME, 8), (JU, 5), (SA, 6)],
    [(JU, 12), (VE, 5), (ME, 4), (SA, 5), (MA, 4)], [(ME, 7), (JU, 7), (VE, 8), (SA, 4), (MA, 4)],
    [(ME, 7), (VE, 6), (JU, 7), (MA, 5), (SA, 5)], [(VE, 12), (JU, 4), (ME, 3), (MA, 9), (SA, 2)]]
# The Ptolemaic terms of the Tetrabiblos (the terms "according to Ptolemy"); where the manuscripts
# give two readings (Taurus, Cancer, Libra, Scorpio, Capricorn, Pisces) the one the later
# traditional tables adopted.
PTOLEMAIC_TERMS = [
    [(JU, 6), (VE, 8), (ME, 7), (MA, 5), (SA, 4)], [(VE, 8), (ME, 7), (JU, 7), (SA, 4), (MA, 4)],
    [(ME, 7), (JU, 6), (VE, 7), (MA, 6), (SA, 4)], [(MA, 6), (JU, 7), (ME, 7), (VE, 7), (SA, 3)],
    [(SA, 6), (ME, 7), (VE, 6), (JU, 6), (MA, 5)], [(ME, 7), (VE, 6), (JU, 5), (SA, 6), (MA, 6)],
    [(SA, 6), (VE, 5), (JU, 8), (ME, 5), (MA, 6)], [(MA, 6), (JU, 8), (VE, 7), (ME, 6), (SA, 3)],
    [(JU, 8), (VE, 6), (ME, 5), (SA, 6), (MA, 5)], [(VE, 6), (ME, 6), (JU, 7), (MA, 6), (SA, 5)],
    [(SA, 6), (ME, 6), (VE, 8), (JU, 5), (MA, 5)], [(VE, 8), (JU, 6), (ME, 6), (MA, 6), (SA, 4)]]


def degree_dignities(path):
    # One 5-byte record per degree from 0 Aries: the term ruler under the Ptolemaic terms, under the
    # Egyptian terms and under the user's terms (shipped as the Ptolemaic ones); bytes 4 and 5 are
    # left empty.
    def spread(table, sign):
        rulers = [p for p, width in table[sign] for _ in range(width)]
        assert len(rulers) == 30, (sign, table[sign])
        return rulers
    with open(path, "wb") as f:
        for sign in range(12):
            ptolemaic, egyptian = spread(PTOLEMAIC_TERMS, sign), spread(EGYPTIAN_TERMS, sign)
            for d in range(30):
                f.write(bytes([ptolemaic[d], egyptian[d], ptolemaic[d], 0, 0]))


def weights(path):
    # The default weights, written out so that users can see and change them.
    w = [0] * 100
    for p in (1, 2, 3, 22, 23):
        w[p - 1] = 3
    for p in (5, 6, 7):
        w[p - 1] = 2
    for p in range(8, 13):
        w[p - 1] = 1
    with open(path, "w", encoding="cp1252", newline="\r\n") as f:
        for row in range(10):
            f.write(",".join(str(x) for x in w[row * 10:row * 10 + 10]) + "\n")


def more():
    degree_dignities(os.path.join(ROOT, "..", "degdig2.fil"))
    weights(os.path.join(SETTINGS, "Weights.fil"))
    # The Utilities menu ("Halcyra9.mnu") is kept as a file of its own and edited with Listorel.


if __name__ == "__main__":
    main()
    more()
