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

    # Rulership sets: modern and traditional rulers with exaltations, falls and the triplicity
    # decanates (decanate d of sign s is ruled by the ruler of sign s + 4d).
    modern = [(7, 3, 9), (6, 1, 10), (5, 0, 0), (1, 8, 7), (3, 0, 0), (5, 5, 6),
              (6, 9, 3), (12, 10, 1), (8, 0, 0), (9, 7, 8), (10, 0, 0), (11, 6, 5)]
    traditional = [(7, 3, 9), (6, 1, 0), (5, 0, 0), (1, 8, 7), (3, 0, 0), (5, 5, 6),
                   (6, 9, 3), (7, 0, 1), (8, 0, 0), (9, 7, 8), (9, 0, 0), (8, 6, 5)]
    with open(os.path.join(SETTINGS, "rulers2.fil"), "wb") as f:
        for name, table in (("Modern", modern), ("Traditional", traditional)):
            f.write(text(name, 40) + text(name, 15))
            for s, (ruler, exalt, fall) in enumerate(table):
                decans = [table[(s + 4 * d) % 12][0] for d in range(3)]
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
    with open(os.path.join(POINTS, "brady.fst"), "wb") as f:
        f.write(struct.pack("<h", len(stars)))
        for name, designation, ra, dec, magnitude in stars:
            f.write(text(name, 24) + text(designation, 8) + struct.pack("<h", 0) + text("", 3) + text("", 5) +
                    struct.pack("<i", 0) + struct.pack("<d", ra) + struct.pack("<f", magnitude) +
                    struct.pack("<d", dec) + struct.pack("<i", 0) + struct.pack("<h", 0) +
                    struct.pack("<i", 0) + struct.pack("<h", 0))

    # Arabic parts: kind, code and value of the three terms (1 a chart point, 3 a house cusp,
    # 0 a stored degree), the day/night kind, name and abbreviation.
    # The longitude is term 1 + term 2 - term 3.
    parts = [((1, 22, 0), (1, 1, 0), (1, 3, 0), 0, "Fortune", "Fort"),
             ((1, 22, 0), (1, 3, 0), (1, 1, 0), 0, "Spirit", "Spir"),
             ((1, 22, 0), (1, 6, 0), (1, 3, 0), 0, "Love", "Love"),
             ((1, 22, 0), (1, 7, 0), (1, 1, 0), 0, "Passion", "Pass"),
             ((1, 22, 0), (1, 1, 0), (1, 5, 0), 0, "Commerce", "Comm"),
             ((1, 22, 0), (1, 9, 0), (1, 8, 0), 0, "Fate", "Fate"),
             ((1, 22, 0), (3, 7, 0), (1, 6, 0), 0, "Marriage", "Marr"),
             ((1, 22, 0), (1, 9, 0), (1, 1, 0), 1, "Father (day)", "FaD"),
             ((1, 22, 0), (1, 6, 0), (1, 1, 0), 2, "Mother (night)", "MoN"),
             ((1, 22, 0), (3, 8, 0), (1, 1, 0), 0, "Death", "Dth"),
             ((1, 22, 0), (0, 0, 30), (0, 0, 0), 0, "Thirty Degrees", "30d")]
    with open(os.path.join(POINTS, "allparts.arp"), "w", encoding="cp1252", newline="\r\n") as f:
        f.write("; Arabic parts: kind1,kind2,kind3,code1,code2,code3,value1,value2,value3,daynight,name,abbrev\n")
        for t1, t2, t3, day_night, name, abbrev in parts:
            terms = (t1, t2, t3)
            kinds = [t[0] for t in terms]
            codes = [t[1] for t in terms]
            values = [t[2] for t in terms]
            f.write(",".join(str(x) for x in kinds + codes) + "," + ",".join(f"{v:g}" for v in values) +
                    f",{day_night},\"{name}\",\"{abbrev}\"\n")


# The traditional degree tables, one 5-byte record per degree from 0 Aries: the Egyptian term ruler,
# the face (Chaldean decanate) ruler, and the day, night and participating triplicity rulers.
SA, JU, MA, SU, VE, ME, MO = 9, 8, 7, 3, 6, 5, 1
TERMS = [[(JU, 6), (VE, 6), (ME, 8), (MA, 5), (SA, 5)], [(VE, 8), (ME, 6), (JU, 8), (SA, 5), (MA, 3)],
         [(ME, 6), (JU, 6), (VE, 5), (MA, 7), (SA, 6)], [(MA, 7), (VE, 6), (ME, 6), (JU, 7), (SA, 4)],
         [(JU, 6), (VE, 5), (SA, 7), (ME, 6), (MA, 6)], [(ME, 7), (VE, 10), (JU, 4), (MA, 7), (SA, 2)],
         [(SA, 6), (ME, 8), (JU, 7), (VE, 7), (MA, 2)], [(MA, 7), (VE, 4), (ME, 8), (JU, 5), (SA, 6)],
         [(JU, 12), (VE, 5), (ME, 4), (SA, 5), (MA, 4)], [(ME, 7), (JU, 7), (VE, 8), (SA, 4), (MA, 4)],
         [(ME, 7), (VE, 6), (JU, 7), (MA, 5), (SA, 5)], [(VE, 12), (JU, 4), (ME, 3), (MA, 9), (SA, 2)]]
FACES = [MA, SU, VE, ME, MO, SA, JU]
TRIPLICITIES = [(SU, JU, SA), (VE, MO, MA), (SA, ME, JU), (VE, MA, MO)]  # fire, earth, air, water


def degree_dignities(path):
    with open(path, "wb") as f:
        for sign in range(12):
            rulers = [p for p, width in TERMS[sign] for _ in range(width)]
            assert len(rulers) == 30
            for d in range(30):
                face = FACES[(sign * 3 + d // 10) % 7]
                f.write(bytes([rulers[d], face, *TRIPLICITIES[sign % 4]]))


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
    # The Utilities menu starts empty; the user adds programs to it.
    open(os.path.join(SETTINGS, "Halcyra9.mnu"), "w").close()


if __name__ == "__main__":
    main()
    more()
