#!/usr/bin/env python3
"""Compiles the interpretation files the program ships in data/defaults/Interpretations (copied into
a new user-files tree): midpoints, planetary periods (firdaria), transits and progressions. The
texts are this project's own, composed below from short meanings of the points, signs, houses and
aspects, and from the hand-written texts under scripts/interp_texts (see the README there), each of
which replaces the composed text of its topic. Run from anywhere; the files are committed, so this runs
only when the texts change.

File layout (version 300): a 166-byte header (version, 22 topic-type bases, directional flag,
aspect count, balance limits), the aspect map of the 26 aspect codes, the aspect names (12 bytes
each), the index (6 bytes an entry: text position counted from 1, text length) and the texts."""
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "defaults", "Interpretations")
SOURCES = os.path.join(HERE, "interp_texts")
N = 50  # points of a version-300 file

# Point number: (name, what it stands for, what it does).
POINTS = {
    1: ("Moon", "the feelings and daily needs", "looks for comfort, safety and belonging"),
    3: ("Sun", "the sense of purpose and vitality", "wants to shine and to live by its own light"),
    5: ("Mercury", "the thinking and talking mind", "names, sorts and passes on what it meets"),
    6: ("Venus", "affection, taste and the wish to please", "draws people and pleasant things closer"),
    7: ("Mars", "drive, courage and the will to act", "pushes ahead and fights for what it wants"),
    8: ("Jupiter", "growth, faith and generosity", "widens the horizon and trusts that things will go well"),
    9: ("Saturn", "structure, duty and patience", "tests, limits and builds what is meant to last"),
    10: ("Uranus", "independence and sudden insight", "breaks patterns and reaches for what is new"),
    11: ("Neptune", "imagination, longing and compassion", "dissolves borders and dreams of something finer"),
    12: ("Pluto", "depth, power and renewal", "digs down to the root and transforms what it finds"),
    13: ("Chiron", "the old wound and the gift of healing", "teaches through what once hurt"),
    20: ("North Node", "the direction of growth", "points toward unfamiliar but rewarding ground"),
    21: ("South Node", "habits and talents brought along", "falls back on what is already known"),
    22: ("Ascendant", "the manner and the body", "meets the world first and sets the tone"),
    23: ("Midheaven", "aims, calling and reputation", "shows what one wants to be known for"),
}
SIGNS = ["Aries", "Taurus", "Gemini", "Cancer", "Leo", "Virgo", "Libra", "Scorpio", "Sagittarius",
         "Capricorn", "Aquarius", "Pisces"]
SIGN_STYLE = ["boldly and quickly", "steadily and with an eye for comfort", "curiously and in many directions",
              "protectively and with feeling", "warmly and with some pride", "carefully and with attention to detail",
              "fairly and in company", "intensely and with a long memory", "freely and with an eye on the horizon",
              "soberly and with a plan", "independently and with an eye on the group",
              "gently and with a wide sympathy"]
HOUSE_FIELD = ["self-image and new beginnings", "money, possessions and self-worth",
               "talks, short journeys, siblings and neighbours", "home, family and roots",
               "pleasure, children, romance and creative play", "work routines, service and health",
               "partners, open rivals and agreements", "shared resources, debts and deep bonds",
               "study, travel and beliefs", "career, standing and public aims",
               "friends, groups and hopes", "retreat, the hidden life and quiet service"]
ORDINALS = ["1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th", "10th", "11th", "12th"]
# Program aspect code: (file name, how it works).
ASPECTS = [(1, "Conjunction", "fuses the two into one strong impulse"),
           (2, "Opposition", "sets the two against each other until a balance is found"),
           (3, "Trine", "lets the two work together easily"),
           (4, "Square", "brings friction between the two that asks for action"),
           (5, "Sextile", "offers an opening for the two to cooperate, if it is used")]


POINT_NUMBERS = {v[0].replace(" ", "_"): k for k, v in POINTS.items()}
ASPECT_CODES = {a[1]: a[0] for a in ASPECTS}
LEVELS = {"base": 0, "low": 1, "high": 2}
# Argument kinds of each topic type's header (see scripts/interp_texts/README.md).
HEADER_SHAPES = {1: [], 2: [], 3: [], 4: ["degree"], 5: ["decanate"], 6: ["four", "level"], 7: ["four", "level"],
                 8: ["four", "level"], 9: ["three", "level"], 10: ["ray", "level"], 11: ["aspect"],
                 12: ["phase"], 13: ["house", "level"], 14: ["sign", "level"], 15: ["point"],
                 16: ["point", "house"], 17: ["point", "sign"], 18: ["sign", "house"],
                 19: ["point", "aspect", "point"], 20: ["point", "point"], 21: ["point", "point", "point"],
                 22: ["point", "point", "point"]}
NUMBER_RANGES = {"degree": 360, "decanate": 36, "four": 4, "three": 3, "ray": 7, "phase": 8, "house": 12}


class Block:
    def __init__(self, topic, args, where):
        self.topic, self.args, self.where, self.lines = topic, args, where, []

    @property
    def text(self):
        return " ".join(self.lines)


def fail(where, message):
    sys.exit(f"{where}: {message}")


def word_count(text):
    return len([w for w in text.split() if re.search(r"[A-Za-z0-9]", w)])


def parse_arg(kind, arg, where):
    if kind == "point":
        table = POINT_NUMBERS
    elif kind == "sign":
        table = {s: i + 1 for i, s in enumerate(SIGNS)}
    elif kind == "aspect":
        table = ASPECT_CODES
    elif kind == "level":
        table = LEVELS
    else:
        table = {str(i): i for i in range(1, NUMBER_RANGES[kind] + 1)}
    if arg not in table:
        fail(where, f"{arg!r} is not a {kind} (one of: {' '.join(list(table)[:15])}{' ...' if len(table) > 15 else ''})")
    return table[arg]


def read_sources(base):
    """The blocks of every scripts/interp_texts/<base>/*.txt file, in file-name order."""
    folder = os.path.join(SOURCES, base)
    if not os.path.isdir(folder):
        return []
    blocks = []
    for fname in sorted(os.listdir(folder)):
        if not fname.endswith(".txt"):
            continue
        rel = os.path.join("scripts", "interp_texts", base, fname)
        with open(os.path.join(folder, fname), encoding="utf-8") as f:
            for no, line in enumerate(f, 1):
                line = line.strip()
                if line.startswith("#"):
                    continue
                if line.startswith("@"):
                    fields = line[1:].split()
                    if not fields:
                        fail(f"{rel}:{no}", "header without a topic type")
                    blocks.append(Block(fields[0], fields[1:], f"{rel}:{no}"))
                elif line:
                    if not blocks:
                        fail(f"{rel}:{no}", "text before the first @ header")
                    blocks[-1].lines.append(line)
    for b in blocks:
        if not b.lines:
            fail(b.where, "block without text")
    return blocks


def enc(s):
    return s.encode("cp1252")


class IntFile:
    """Collects topic texts by type and entry number and writes the file."""

    def __init__(self, aspect_codes, directional):
        self.aspects = [a for a in ASPECTS if a[0] in aspect_codes]
        self.directional = directional
        self.texts = {}  # type -> {entry: bytes}
        self.written = {}  # (type, entry) -> "file:line" of the hand-written block

    def add(self, topic, entry, text):
        self.texts.setdefault(topic, {})[entry] = enc(text)

    def size(self, topic):
        m = len(self.aspects)
        return {1: 1, 2: 1, 3: 1, 4: 360, 5: 36, 6: 12, 7: 12, 8: 12, 9: 9, 10: 21, 11: 26, 12: 8, 13: 36,
                14: 36, 15: N, 16: 12 * N, 17: 12 * N, 18: 144, 19: N * N * m, 20: N * N, 21: N ** 3,
                22: N ** 3}[topic]

    def apply_sources(self, base):
        """Reads scripts/interp_texts/<base>/*.txt; each block replaces the composed text of its topic."""
        for block in read_sources(base):
            topic, entry = self.topic_entry(block)
            key = (topic, entry)
            if key in self.written:
                fail(block.where, f"topic written twice (first at {self.written[key]})")
            if topic >= 3:
                words = word_count(block.text)
                if not 40 <= words <= 120:
                    fail(block.where, f"text has {words} words; 40 to 120 are wanted")
            try:
                self.add(topic, entry, block.text)
            except UnicodeEncodeError as e:
                fail(block.where, f"character outside Windows-1252: {e}")
            self.written[key] = block.where

    def topic_entry(self, block):
        """The topic type and entry number a source header names (the reader's index arithmetic)."""
        args, where = block.args, block.where
        try:
            topic = int(block.topic)
        except ValueError:
            fail(where, f"unknown topic type {block.topic!r}")
        shape = HEADER_SHAPES.get(topic)
        if shape is None:
            fail(where, f"unknown topic type {topic}")
        if len(args) != len(shape):
            fail(where, f"type {topic} wants {len(shape)} argument(s): {' '.join(shape) or 'none'}")
        v = [parse_arg(kind, arg, where) for kind, arg in zip(shape, args)]
        if topic in (1, 2, 3):
            return topic, 0
        if topic in (4, 5, 11, 12, 15):
            return topic, v[0] - 1
        if topic in (6, 7, 8, 9, 10, 13, 14):
            return topic, 3 * (v[0] - 1) + v[1]
        if topic in (16, 17, 18):
            return topic, 12 * (v[0] - 1) + v[1] - 1
        if topic == 19:
            if v[1] not in [a[0] for a in self.aspects]:
                fail(where, f"this file has no texts for the {args[1]}")
            if not self.directional and v[0] > v[2] and "%2" in block.text:
                # The reader hands "%1" to the person of the lower-numbered point.
                fail(where, f"name {args[2]} first: %1 is the person of the lower-numbered point")
            return topic, self.aspect_entry(v[0], v[1], v[2])
        if topic == 20:
            p, q = min(v), max(v)
            return topic, (p - 1) * N + q - 1
        point, pair = (v[0], v[1:]) if topic == 21 else (v[2], v[:2])
        p, q = min(pair), max(pair)
        return topic, (point - 1) * N * N + (p - 1) * N + q - 1

    def report_repeats(self, name):
        """Lists the texts that share a run of eight words with more than ten others of the file."""
        keys, runs = [], []
        for topic in sorted(self.texts):
            if topic < 3:
                continue
            for entry, data in sorted(self.texts[topic].items()):
                words = re.findall(r"[a-z0-9%']+", data.decode("cp1252").lower())
                keys.append((topic, entry))
                runs.append({" ".join(words[i:i + 8]) for i in range(len(words) - 7)})
        holders = {}
        for i, rs in enumerate(runs):
            for r in rs:
                holders.setdefault(r, []).append(i)
        flagged = []
        for i, rs in enumerate(runs):
            others = set()
            for r in rs:
                if len(holders[r]) > 1:
                    others.update(holders[r])
            others.discard(i)
            if len(others) > 10:
                flagged.append(i)
        written = [i for i in flagged if keys[i] in self.written]
        print(f"{name}: {len(keys)} texts; {len(flagged)} share an eight-word run with more than ten others"
              f" ({len(written)} of them hand-written)")
        for i in written:
            print(f"  {self.written[keys[i]]}: type {keys[i][0]} entry {keys[i][1]}")

    def write(self, name):
        self.apply_sources(os.path.splitext(name)[0])
        self.report_repeats(name)
        m = len(self.aspects)
        bases = [0] * 22
        offset = 6  # a base of 0 means "no topics of this type", so the index opens with a spare entry
        for topic in sorted(self.texts):
            bases[topic - 1] = offset
            offset += 6 * self.size(topic)
        index_size = offset
        header_size = 166
        index_start = header_size + 52 + 12 * m + 1
        index = bytearray(index_size)
        blob = bytearray()
        text_start = index_start + index_size
        for topic, entries in self.texts.items():
            for entry, data in entries.items():
                assert len(data) < 32768 and 0 <= entry < self.size(topic)
                struct.pack_into("<ih", index, bases[topic - 1] + 6 * entry, text_start + len(blob), len(data))
                blob += data
        header = struct.pack("<h22iih7h7f7f", 300, *bases, -1 if self.directional else 0, m,
                             *([0] * 7), *([0.5] * 7), *([1.5] * 7))
        assert len(header) == header_size
        amap = [0] * 26
        for i, (code, _, _) in enumerate(self.aspects):
            amap[code - 1] = i + 1
        names = b"".join(enc(a[1])[:12].ljust(12, b" ") for a in self.aspects)
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(header + struct.pack("<26h", *amap) + names + bytes(index) + bytes(blob))

    def aspect_entry(self, a, code, c):
        m = len(self.aspects)
        b = [x[0] for x in self.aspects].index(code) + 1
        if self.directional:
            return ((a - 1) * N + c - 1) * m + b - 1
        a, c = min(a, c), max(a, c)
        return (a - 1) * N * m + (b - 1) * N + c - 1


def midpoints():
    f = IntFile([1], False)
    f.add(1, 0, "Midpoint Interpretations")
    f.add(2, 0, "Halcyra. Midpoint texts written for this program.")
    f.add(3, 0, (
        "A midpoint is the point halfway between two chart points. Astrologers who work with midpoints "
        "read it as the place where the two points meet and act as one. When a third point stands on a "
        "midpoint, or at a hard angle to it in the working dial, that point takes part in the meeting and "
        "gives it a face in the life.\r\n\r\n"
        "The Halcyra Midpoint texts describe each combination briefly. Read them as building blocks: "
        "the focal point says who or what is involved, the midpoint says in which blend of energies. "
        "Close orbs speak louder than wide ones."))
    specials = {
        (1, 3): "Sun/Moon joins will and feeling, the conscious aim and the inner need. It is a point of "
                "inner partnership and, in the outer life, of relationships between the sexes and of "
                "marriage. When it is touched, whether head and heart agree becomes the question of the day.",
        (6, 7): "Venus/Mars is the point of attraction and desire. It shows how affection turns into "
                "pursuit and how passion looks for tenderness. Touched, it brings romance, artistic "
                "energy or a quarrel of lovers.",
        (3, 9): "Sun/Saturn asks the self to prove itself under pressure. It brings seriousness, "
                "responsibility and the slow building of something solid, sometimes at the cost of ease.",
        (8, 9): "Jupiter/Saturn weighs expansion against caution. It is the point of plans that are both "
                "ambitious and realistic, of changes of direction taken after long thought.",
        (22, 23): "Ascendant/Midheaven joins the way one appears with what one aims for. It is a very "
                  "personal point: whatever stands here is felt as part of oneself.",
    }
    keys = sorted(POINTS)
    for i, a in enumerate(keys):
        for b in keys[i + 1:]:
            na, sa, da = POINTS[a]
            nb, sb, db = POINTS[b]
            text = specials.get((a, b)) or (
                f"{na}/{nb} joins {sa} with {sb}. Where this midpoint is touched, two sides of the nature "
                f"meet: one {da}, the other {db}. They colour each other and are best lived together "
                f"rather than in turn.")
            f.add(20, (a - 1) * N + b - 1, text)
    for focal in keys:
        for i, a in enumerate(keys):
            for b in keys[i + 1:]:
                if focal in (a, b):
                    continue
                nf, sf, df = POINTS[focal]
                na, sa, _ = POINTS[a]
                nb, sb, _ = POINTS[b]
                text = (f"{nf} ({sf}) is drawn into the meeting of {sa} ({na}) and {sb} ({nb}). "
                        f"The part of the nature that {df} takes its colour from this pair: events and "
                        f"people linked with {na} and {nb} tend to call out the {nf} side of the character.")
                f.add(21, (focal - 1) * N * N + (a - 1) * N + b - 1, text)
    f.write("midpoints.int")


def firdaria():
    f = IntFile([1], True)
    f.add(1, 0, "Planetary Period Interpretations")
    f.add(2, 0, "Halcyra. Planetary period texts written for this program.")
    f.add(3, 0, "Each period of life is ruled by a planet, and each period is divided into subperiods "
                "ruled in turn by the seven planets. The ruler sets the theme; the subruler brings it "
                "into the foreground in its own way.")
    rulers = [3, 6, 5, 1, 9, 8, 7, 20, 21]
    for r in rulers:
        name, stands, does = POINTS[r]
        f.add(15, r - 1, f"A {name} period puts {stands} at the centre of life. This is a time in which "
                         f"the nature {does}. What is begun now carries the signature of {the(name)} for years.")
    for r in rulers:
        for s in rulers:
            if r == s:
                continue
            nr, sr, _ = POINTS[r]
            ns, ss, ds = POINTS[s]
            f.add(19, f.aspect_entry(r, 1, s),
                  f"Within the larger theme of {sr} ({nr}), this subperiod brings {ss} ({ns}) to the "
                  f"front. The part of life that {ds} now serves the {nr} period's aims.")
    f.write("firdaria.int")


def dynamic(name, word, title):
    f = IntFile([1, 2, 3, 4, 5], True)
    f.add(1, 0, title)
    f.add(2, 0, "Halcyra. Texts written for this program.")
    f.add(3, 0, f"{word} points meet the points of the birth chart by aspect and move through its signs "
                f"and houses. Each contact describes a passing emphasis, not a fixed fate.")
    movers = [1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 20]
    natal = [1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 20, 22, 23]
    for a in movers:
        na, sa, da = POINTS[a]
        for house in range(1, 13):
            f.add(16, 12 * (a - 1) + house - 1,
                  f"{word} {na} in the {ORDINALS[house - 1]} house brings {sa} into the area of "
                  f"{HOUSE_FIELD[house - 1]}. For a while this is where the nature {da}.")
        for sign in range(1, 13):
            f.add(17, 12 * (a - 1) + sign - 1,
                  f"{word} {na} in {SIGNS[sign - 1]}: for a while the theme of {sa} is expressed "
                  f"{SIGN_STYLE[sign - 1]}.")
        for code, aname, works in ASPECTS:
            for c in natal:
                nc, sc, dc = POINTS[c]
                f.add(19, f.aspect_entry(a, code, c),
                      f"{word} {na} in {aname.lower()} to the birth {nc} {works}: the theme of {sa} "
                      f"meets that of {sc}. The part of the nature that {dc} is stirred by a time in which the nature {da}.")
    f.write(name)


def the(name, start=False):
    """A point's name as it reads in a sentence: "the Sun", but "Saturn"."""
    if name in ("Sun", "Moon", "North Node", "South Node", "Ascendant", "Midheaven"):
        return ("The " if start else "the ") + name
    return name


def natal():
    f = IntFile([1, 2, 3, 4, 5], False)
    f.add(1, 0, "Natal Interpretations")
    f.add(2, 0, "Halcyra. Natal texts written for this program.")
    f.add(3, 0, "A birth chart shows where the Sun, the Moon and the planets stood at the moment and place "
                "of birth. Each point stands for a part of the nature; its sign tells how that part works, "
                "its house where in life it shows most, and its aspects which parts work together or pull "
                "against each other. Read the texts as sketches to be weighed against each other, not as "
                "verdicts.")
    for house in range(1, 13):
        field = HOUSE_FIELD[house - 1]
        f.add(13, 3 * (house - 1), f"The {ORDINALS[house - 1]} house is the area of {field}.")
        f.add(13, 3 * (house - 1) + 1, f"Few or no points fall in the {ORDINALS[house - 1]} house: {field} "
                                       f"run along without much deliberate attention.")
        f.add(13, 3 * (house - 1) + 2, f"Many points gather in the {ORDINALS[house - 1]} house: {field} "
                                       f"take up much of the life's time and energy.")
    for sign in range(1, 13):
        f.add(14, 3 * (sign - 1), f"{SIGNS[sign - 1]} acts {SIGN_STYLE[sign - 1]}.")
        f.add(14, 3 * (sign - 1) + 1, f"Little stands in {SIGNS[sign - 1]}: acting {SIGN_STYLE[sign - 1]} "
                                      f"does not come first by nature.")
        f.add(14, 3 * (sign - 1) + 2, f"Much stands in {SIGNS[sign - 1]}: the nature acts {SIGN_STYLE[sign - 1]} "
                                      f"more often than not.")
    phases = [("New Moon", "a time of beginnings, acting on instinct before the aim is clear"),
              ("Crescent", "a time of effort, pushing a new start against the pull of the old"),
              ("First Quarter", "a time of decisions and of building under pressure"),
              ("Gibbous", "a time of refining, analysing and perfecting what has been built"),
              ("Full Moon", "a time of seeing clearly, of meeting others and of fulfilment"),
              ("Disseminating", "a time of sharing what has been learned and of spreading it"),
              ("Third Quarter", "a time of re-orientation, of letting structures go that have served"),
              ("Balsamic", "a time of release, of endings and of preparing the seed of what comes next")]
    for k, (name, what) in enumerate(phases):
        f.add(12, k, f"Born under the {name} phase: life has the quality of {what}.")
    for sign in range(1, 13):
        for house in range(1, 13):
            f.add(18, 12 * (sign - 1) + house - 1,
                  f"With {SIGNS[sign - 1]} on the cusp of the {ORDINALS[house - 1]} house, "
                  f"{HOUSE_FIELD[house - 1]} are approached {SIGN_STYLE[sign - 1]}.")
    balances = {
        6: ["the self and its own first steps", "the home, creativity and daily work",
            "partners and what is shared with them", "the public world, groups and the wider aims"],
        7: ["one's own initiative", "the private and inner life", "other people and their needs",
            "the outer, visible life"],
        8: ["enthusiasm and action", "practical sense and the body", "ideas and contact", "feeling and attachment"],
        9: ["starting things", "keeping and deepening things", "adapting and passing things on"],
    }
    for topic, items in balances.items():
        for k, what in enumerate(items):
            f.add(topic, 3 * k, f"This part of the chart stands for {what}.")
            f.add(topic, 3 * k + 1, f"Little weight falls on {what}: this must be learned or looked for in others.")
            f.add(topic, 3 * k + 2, f"Much weight falls on {what}: this comes easily and may be overdone.")
    for a, (na, sa, da) in POINTS.items():
        f.add(15, a - 1, f"{the(na, True)} stands for {sa}. It is the part of the nature that {da}.")
        for house in range(1, 13):
            f.add(16, 12 * (a - 1) + house - 1,
                  f"With {the(na)} in the {ORDINALS[house - 1]} house, {the(na)}'s theme, {sa}, plays out in "
                  f"{HOUSE_FIELD[house - 1]}. This is where the nature most clearly {da}.")
        for sign in range(1, 13):
            f.add(17, 12 * (a - 1) + sign - 1,
                  f"{the(na, True)} in {SIGNS[sign - 1]} expresses {sa} {SIGN_STYLE[sign - 1]}.")
    keys = sorted(POINTS)
    for i, a in enumerate(keys):
        for c in keys[i + 1:]:
            na, sa, _ = POINTS[a]
            nc, sc, _ = POINTS[c]
            for code, aname, works in ASPECTS:
                f.add(19, f.aspect_entry(a, code, c),
                      f"{the(na, True)} in {aname.lower()} with {the(nc)} {works}: {sa} and {sc}.")
    f.write("standard.int")


def written_only(name, directional=False):
    """A file whose texts all come from the hand-written sources (synastry, returns, calendar)."""
    IntFile([1, 2, 3, 4, 5], directional).write(name)


def main():
    os.makedirs(OUT, exist_ok=True)
    natal()
    midpoints()
    firdaria()
    dynamic("transits.int", "Transiting", "Transit Interpretations")
    dynamic("progress.int", "Progressed", "Progression and Direction Interpretations")
    for name in ("synastry.int", "SolReturn.int", "calendar.int"):
        if read_sources(os.path.splitext(name)[0]):
            written_only(name)


if __name__ == "__main__":
    main()
