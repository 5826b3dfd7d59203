#!/usr/bin/env python3
"""Writes data/Sabian.Oracle.bin: the oracle's 360 degree texts, written for this program, as a
rich-text document with a "Degree n" marker before each text."""
import pathlib

SIGNS = [
    ("Aries", "a spark that wants to be struck", "Begin before you feel ready"),
    ("Taurus", "a field that ripens slowly", "Keep what is worth keeping and let the season do its work"),
    ("Gemini", "two voices on a crossing road", "Ask one more question before you decide"),
    ("Cancer", "a lit window seen from the harbour", "Look after the people who look after you"),
    ("Leo", "a stage with the curtain half open", "Let yourself be seen as you are"),
    ("Virgo", "a workbench swept clean at dawn", "Mend the small thing first"),
    ("Libra", "a bridge with a guard at each end", "Weigh both sides, then choose one"),
    ("Scorpio", "a deep well with cold, clear water", "Go below the surface and stay until you understand"),
    ("Sagittarius", "an arrow still rising", "Aim further than the map reaches"),
    ("Capricorn", "a stone stair cut into a mountain", "Climb one step at a time and count them"),
    ("Aquarius", "a signal passed between distant towers", "Share what you know with those you have not met"),
    ("Pisces", "a tide returning to the shore at night", "Let go of what the water wants to carry away"),
]

IMAGES = [
    "A gate opens onto an unswept path.", "A child counts pebbles in the sun.",
    "A kettle sings in an empty kitchen.", "Two birds share one branch without quarrel.",
    "A lantern is carried up a narrow lane.", "A letter waits, sealed, on the table.",
    "A weaver ties the last knot of a long thread.", "Rain falls on a freshly planted garden.",
    "An old map is unfolded on a new floor.", "A bell is rung once and the square falls quiet.",
    "A traveller rests beside a milestone.", "A key turns in a lock that has long stuck.",
    "A boat waits for the wind to change.", "A lamp is trimmed before the guests arrive.",
    "A tree is pruned so that it can bear fruit.", "A stranger asks the way and is answered kindly.",
    "A window is opened to let the spring air in.", "A drum keeps time for dancers in a courtyard.",
    "A mirror is wiped until the face is clear.", "Seeds are sorted into small paper packets.",
    "A ladder leans against a wall no one has climbed.", "A fire is banked for the night.",
    "A choir rehearses the same bar again and again.", "A mason tests a stone before setting it.",
    "A river splits around an island and joins again.", "A coin is found in the pocket of an old coat.",
    "A shepherd counts the flock at dusk.", "A bridge is walked for the first time.",
    "A clock is wound and set to the right hour.", "A door is closed softly at the end of the day.",
]

PHASES = [
    "Here the sign is new and eager", "The sign gathers strength", "The sign finds its footing",
    "The sign tests itself", "The sign reaches its middle", "The sign ripens",
    "The sign looks back on what it has made", "The sign prepares to hand on its gifts",
    "The sign completes itself", "The sign stands at its threshold",
]


def escape(text: str) -> str:
    return text.replace("\\", "\\\\").replace("{", "\\{").replace("}", "\\}")


def main() -> None:
    parts = [r"{\rtf1\ansi\deff0{\fonttbl{\f0 Verdana;}}\f0\fs20 "]
    for n in range(1, 361):
        sign, picture, counsel = SIGNS[(n - 1) // 30]
        d = (n - 1) % 30
        image = IMAGES[d]
        phase = PHASES[d // 3]
        body = (f"{image} {phase}: {sign} is {picture}, and this degree asks you to notice where that "
                f"picture meets your question. {counsel}.")
        marker = f"Degree {n}"
        parts.append(("" if n == 1 else r"\par ") + marker + r"\par " + escape(body) + " ")
    parts.append("}")
    out = pathlib.Path(__file__).resolve().parent.parent / "data" / "Sabian.Oracle.bin"
    out.write_bytes("".join(parts).encode("ascii"))


if __name__ == "__main__":
    main()
