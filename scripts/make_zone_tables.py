#!/usr/bin/env python3
"""Writes the zone-history tables shipped in data/places (tztable.ndx and tztable.bin) from the
system's tz database, one table for each zone that the shipped places use, and points every record
of the shipped place files at its table. Run from anywhere; the files are committed, so this runs
only when the places or the tz database change.

    make_zone_tables.py                      the shipped files in data/places
    make_zone_tables.py --out DIR ZONE...    tables of the named tz zones only, numbered from 1 in
                                             the order given, into DIR (no place file is touched)

A table lists every change of the zone from its first one (before it the program falls back to
local mean time) to the end of LAST_YEAR. Each entry starts at the local wall-clock time in force
just before the change, as the tz database states its rules. A zone whose abbreviation and offset
are in the shipped zone names file (tztable.lst) gets its name code; any other zone is stored by
its meridian."""
import datetime
import os
import struct
import sys
import zoneinfo

PLACES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "places")
FIRST_YEAR = 1800
LAST_YEAR = 2050
MERIDIAN_CODE_BASE = 21600

# The tz zone of each shipped place: by its state, and by name where a place keeps another clock
# than its state's capital.
ZONE_OF_STATE = {
    "SA": "Australia/Adelaide", "NT": "Australia/Darwin", "WA": "Australia/Perth",
    "NSW": "Australia/Sydney", "ACT": "Australia/Sydney", "VIC": "Australia/Melbourne",
    "QLD": "Australia/Brisbane", "TAS": "Australia/Hobart",
}
ZONE_OF_PLACE = {"Broken Hill": "Australia/Broken_Hill"}

UTC = datetime.timezone.utc


def read_zone_names(path):
    data = open(path, "rb").read()
    (count,) = struct.unpack_from("<i", data, 0)
    names = {}
    for k in range(count):
        code, units = struct.unpack_from("<ih", data, 4 + 11 * k)
        abbreviation = data[10 + 11 * k:15 + 11 * k].decode("cp1252").rstrip()
        names.setdefault((abbreviation, units), code)
    return names


def state_at(zone, moment):
    local = moment.astimezone(zone)
    offset = local.utcoffset()
    return (offset, local.tzname()), local


def changes(zone_name):
    """(utc moment, offset, abbreviation, local wall clock just before) of every change."""
    zone = zoneinfo.ZoneInfo(zone_name)
    out = []
    moment = datetime.datetime(FIRST_YEAR, 1, 1, tzinfo=UTC)
    end = datetime.datetime(LAST_YEAR + 1, 1, 1, tzinfo=UTC)
    step = datetime.timedelta(days=1)
    current, _ = state_at(zone, moment)
    while moment < end:
        following = moment + step
        state, _ = state_at(zone, following)
        if state != current:
            low, high = moment, following  # the change lies after low, at or before high
            while high - low > datetime.timedelta(seconds=1):
                middle = low + (high - low) / 2
                if state_at(zone, middle)[0] == current:
                    low = middle
                else:
                    high = middle
            before = (high + current[0]).replace(tzinfo=None)
            out.append((high, state[0], state[1], before))
            current = state
        moment = following
    return out


def zone_code(offset, abbreviation, names):
    seconds = offset.total_seconds()
    units = -int(round(seconds / 4.0))  # 4 seconds a unit, west positive
    code = names.get((abbreviation, units))
    if code is not None:
        return code
    return units - MERIDIAN_CODE_BASE


def text(value, width):
    return value.encode("cp1252")[:width].ljust(width, b" ")


def write_tables(folder, zones, names):
    index = struct.pack("<i", len(zones))
    tables = b""
    for number, zone_name in enumerate(zones, start=1):
        entries = b""
        count = 0
        for _, offset, abbreviation, before in changes(zone_name):
            minute = before.minute + (1 if before.second >= 30 else 0)
            hour = before.hour
            if minute == 60:  # a change at an odd second is kept within its minute
                minute = 59
            entries += struct.pack("<ihhh", zone_code(offset, abbreviation, names), before.year,
                                   before.month * 100 + before.day, hour * 100 + minute)
            count += 1
        if count == 0:
            raise SystemExit(f"{zone_name}: no change found in the tz database")
        index += struct.pack("<ii", number, len(tables) + 1)
        tables += struct.pack("<iii", number, 0, count) + text(zone_name, 40) + entries
    with open(os.path.join(folder, "tztable.ndx"), "wb") as f:
        f.write(index)
    with open(os.path.join(folder, "tztable.bin"), "wb") as f:
        f.write(tables)


def place_zone(record):
    place = record[0:20].decode("cp1252").rstrip()
    state = record[20:40].decode("cp1252").rstrip()
    zone = ZONE_OF_PLACE.get(place) or ZONE_OF_STATE.get(state)
    if zone is None:
        raise SystemExit(f"{place}, {state}: no tz zone known")
    return zone


def main(argv):
    names = read_zone_names(os.path.join(PLACES, "tztable.lst"))
    if len(argv) > 2 and argv[1] == "--out":
        write_tables(argv[2], argv[3:], names)
        return
    place_files = sorted(f for f in os.listdir(PLACES) if f.lower().endswith(".plc"))
    records = {}
    zones = []
    for name in place_files:
        data = open(os.path.join(PLACES, name), "rb").read()
        records[name] = [data[i:i + 73] for i in range(0, len(data) - len(data) % 73, 73)]
        for record in records[name]:
            zone = place_zone(record)
            if zone not in zones:
                zones.append(zone)
    write_tables(PLACES, zones, names)
    for name in place_files:
        with open(os.path.join(PLACES, name), "wb") as f:
            for record in records[name]:
                number = zones.index(place_zone(record)) + 1
                f.write(record[:40] + text(f"Uses Table #{number}", 14) + record[54:71] +
                        struct.pack("<h", number))


if __name__ == "__main__":
    main(sys.argv)
