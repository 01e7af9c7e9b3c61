#!/usr/bin/env python3
"""Writes content/scenes/level01-20.json from the ground plans below.

Each level places the base's barn, house, gate and vehicle round its own start, draws its own
field (grass, mushrooms, fire starts, villagers) with its obstacles in one grid, and sets its
own light, fog, sky, ground and weather. Run from the repository root; the levels are
generated, so edit them here.
"""
import json
import math

CELL = 0.9
# Cells of the grid by character; the base's legend has G M F V B O T P W.
LEGEND = {
    "r": {"template": "Rock"},
    "t": {"template": "FieldTree"},
    "u": {"template": "FieldBush"},
    "w": {"template": "Water"},
    "h": {"template": "FieldFence"},
    "l": {"template": "FieldFence", "rotation": [0, 90, 0]},
    "-": {"template": "DirtTile"},
    "=": {"template": "BridgeDeck"},
}
VILLAGERS = "VBOTPW"
GOLD_LEVEL_SIGNS = {"Unload Sign": 0.98, "Sell Sign": 0.98, "Home Sign": 0.98, "Turbo Sign": 0.98,
                    "Gold Sign": 0.98, "Bridge Sign": 0.98, "Put Back Sign": 0.86}


def turn(x, z, yaw):
    a = math.radians(yaw)
    return x * math.cos(a) + z * math.sin(a), -x * math.sin(a) + z * math.cos(a)


# Yard plans, relative to the vehicle's start: barn (x, z, yaw), house (x, z, yaw), gate (x, z).
PLANS = {
    "A": ((-8.5, 16, 0), (8.5, 13.5, 180), (3.5, 21)),
    "B": ((0, 20, 90), (8.5, 15, 90), (-8, 17.5)),
    "C": ((-8, 15.5, 0), (7.5, 13.5, 180), (1.5, 21)),
    "D": ((8.5, 16.5, 180), (-8.5, 13.5, 0), (-3.5, 21.5)),
    "E": ((-8, 16.5, 0), (3.5, 21.5, 90), (8, 16.5)),
    "F": ((8, 18, 180), (-3, 22, 90), (-9.5, 15.5)),
    "G": ((-9.5, 16.5, 0), (3.5, 22, 90), (7.5, 21)),
    # B drawn in: the house and gate closer to the barn, so one picture holds every sign whole.
    "H": ((0, 20, 90), (6.5, 15, 90), (-6, 17.5)),
}


def plan(name, mirror):
    (bx, bz, by), (hx, hz, hy), (gx, gz) = PLANS[name]
    if not mirror:
        return (bx, bz, by), (hx, hz, hy), (gx, gz)
    flip = {0: 180, 180: 0, 90: 90}  # a door faces the camera or the yard's middle
    return (-bx, bz, flip[by]), (-hx, hz, flip[hy]), (-gx, gz)


def zones(p):
    (bx, bz, by), (hx, hz, hy), (gx, gz) = p
    out = []
    for lx, lz, w, d in ((4.8, -1.2, 3, 3), (4.8, 2.4, 3, 2.4)):
        x, z = turn(lx, lz, by)
        out.append((bx + x, bz + z, 2.0))
    x, z = turn(3.6, 0, hy)
    out.append((hx + x, hz + z, 2.0))
    out.append((gx, gz - 2.2, 2.6))
    return out


SHOP_HEADING = -90  # the shop turns the vehicle side-on


def turning(dx, dz, yaw):
    """Ground the parked vehicle sweeps when the shop turns it and back: its body all round,
    its harvester over the arc between its heading and the shop's."""
    r = math.hypot(dx, dz)
    if r < 2.6:
        return True
    if r > 3.2:
        return False
    turn_by = (SHOP_HEADING - yaw + 180) % 360 - 180
    at = math.degrees(math.atan2(dx, dz))
    lo, hi = sorted((yaw, yaw + turn_by))
    off = (at - lo) % 360
    return off <= (hi - lo) + 40 or off >= 360 - 40


def too_near(dx, dz, fx, fz):
    along, side = -(dx * fx + dz * fz), abs(dx * fz - dz * fx)
    return math.hypot(dx, dz) < 7 or (along > -2 and side < 4)


def away(dx, dz, fx, fz):
    """Villagers wander: one that starts by the vehicle or its way in could be picked up
    before Play (they walk 1.3 m a second). The nearest place out of its reach to where it
    was drawn."""
    for ring in range(13):
        for k in range(12):
            a = math.radians(30 * k)
            x, z = dx + 0.5 * ring * math.sin(a), dz + 0.5 * ring * math.cos(a)
            if not too_near(x, z, fx, fz):
                return x, z
    raise SystemExit(f"no room for a villager near {dx}, {dz}")


def half_width(dz):
    return 0.33 * math.hypot(dz + 10, 9) + 0.6


# The base's gold course lies in front of its gate at (3, 20); a level keeps it so, in front of
# its own gate.
GOLD_FROM_GATE = (-3, -20)
GOLD_SPOTS = [(2.4, 7.4), (3.6, 8.6), (3, 8), (3, 12), (-2, 11.5), (3, 14.5), (0, 14.5), (6, 14.5)]


def return_pad(p):
    """The put-back pad beside the gold pad, on the side of the middle, so that the yard's signs
    stay together."""
    return (8.5, 8) if p[2][0] < 0 else (-2.5, 8)
TURBO_PAD = (5.9, 3.6)


def extras(level, p):
    """Where the level's gold course and turbo pad stand, from its start."""
    gx, gz = p[2]
    out = {}
    if "Gold" in level.get("switch", []):
        out["Gold"] = (gx + GOLD_FROM_GATE[0], gz + GOLD_FROM_GATE[1])
    if "Turbo" in level.get("switch", []):
        # Beside the field on the side away from the gate (and its gold course).
        out["Turbo"] = ((-6 if gx > 0 else 6) - TURBO_PAD[0], 5.6 - TURBO_PAD[1])
    return out


def extra_spots(level, p):
    spots = []
    for name, (ox, oz) in extras(level, p).items():
        for x, z in GOLD_SPOTS + [return_pad(p)] if name == "Gold" else [TURBO_PAD]:
            spots.append((ox + x, oz + z))
    return spots


def build(level):
    sx, sz, yaw = level["start"]
    p = plan(level["plan"], level.get("mirror", False))
    fx, fz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    zs = zones(p) + [(x, z, 0.9) for x, z in extra_spots(level, p)]
    (bx, bz, by), (hx, hz, hy), (gx, gz) = p
    blocks = [(bx, bz, 3.6 if by != 90 else 3.6), (hx, hz, 2.4), (gx, gz, 3)]
    top = level.get("depth", 11.0)
    # Beyond the first picture a level may spread its field to the sides and behind the start.
    wide, low = level.get("wide", 0), -level.get("back", 6.6)
    cols = int(2 * max(14.5, level.get("wide", 0) + 1) / CELL) + 1
    rows = int((top - low) / CELL) + 1
    ox = sx - (cols // 2) * CELL
    oz = sz + top
    shape, stuff = level["shape"], level.get("stuff", lambda dx, dz: None)
    marks = {}
    for kind, spots in level.get("marks", {}).items():
        for i, (dx, dz) in enumerate(spots):
            if kind == "V":
                dx, dz = away(dx, dz, fx, fz)
            c = round((sx + dx - ox) / CELL)
            r = round((oz - (sz + dz)) / CELL)
            marks[(r, c)] = VILLAGERS[i] if kind == "V" else kind
    grid = []
    for r in range(rows):
        line = ""
        for c in range(cols):
            x, z = ox + c * CELL, oz - r * CELL
            dx, dz = x - sx, z - sz
            ch = "."
            along = -(dx * fx + dz * fz)
            side = abs(dx * fz - dz * fx)
            clear = turning(dx, dz, yaw) or (0 <= along <= 11.5 and side < 1.7)
            inside = abs(dx) <= max(half_width(dz), wide) and shape(dx, dz) and x > -18 and x < 24 and z > -34 and z < 26
            near_zone = any(math.hypot(dx - zx, dz - zz) < rad + 0.9 for zx, zz, rad in zs)
            near_block = any(abs(x - (sx + ax)) < ar and abs(z - (sz + az)) < ar + 0.5 for ax, az, ar in blocks)
            if clear and level.get("pad") and abs(dx) <= half_width(dz) and math.hypot(dx, dz) < 3.1 + (along > 0) * 8:
                ch = "-"
            if inside and not clear and not near_zone and not near_block:
                s = stuff(dx, dz)
                ch = s if s is not None else "G"
                if (r, c) in marks and ch == "G":
                    ch = marks[(r, c)]
            line += ch
        grid.append(line)
    return p, grid, (ox, oz)


def base_offset():
    """The camera's play pose, as the base scene has it: its offset from the vehicle's start."""
    with open("content/scenes/base.json") as f:
        base = {o.get("name"): o for o in json.load(f)["objects"]}
    cam, car = base["Main Camera"]["position"], base["Tractor"]["position"]
    return [c - v for c, v in zip(cam, car)]


def light(d, color, intensity=0.85, ambient=0.6, shadow=0.45):
    return {"components": [{"type": "Light", "direction": d, "color": color, "intensity": intensity,
                            "ambient": ambient, "shadowStrength": shadow}]}


def scene(n, level):
    sx, sz, yaw = level["start"]
    p, grid, (ox, oz) = build(level)
    (bx, bz, by), (hx, hz, hy), (gx, gz) = p
    look = level["look"]
    parts = {
        "Sun": light(*look["sun"]),
        "Haze": {"components": [{"type": "Fog", "start": look["fog"][0], "end": look["fog"][1]}]},
        "Main Camera": {"position": [sx + CAMERA[0], CAMERA[1], sz + CAMERA[2]],
                        "components": [{"type": "Camera", "background": look["sky"][0], "zenith": look["sky"][1]}]},
        "Ground": {"components": [{"type": "MeshRenderer", "materials": [look["ground"]]}]},
        "Countryside": {"components": [{"type": "MeshRenderer", "materials": [look.get("country", [c * 0.88 for c in look["ground"]])]}]},
        "Track": {"active": False},
        "Yard": {"position": [sx + (bx + gx + hx) / 3, 0.01, sz + 17], "components": [{"type": "MeshRenderer", "size": [24, 1, 9], "materials": [look.get("dirt", [0.74, 0.58, 0.37])]}]},
        "Tractor": {"position": [sx, 0, sz], "rotation": [0, yaw, 0]},
        "Barn": {"position": [sx + bx, 0, sz + bz], "rotation": [0, by, 0]},
        "House": {"position": [sx + hx, 0, sz + hz], "rotation": [0, hy, 0]},
        "Gate": {"position": [sx + gx, 0, sz + gz]},
        "UnlockPlace": {"position": [sx + gx, 0.6, sz + gz]},
        "GatePrice": {"components": [{"type": "WorldText", "text": str(level["price"])}]},
        "LevelName": {"components": [{"type": "TextLabel", "text": level["name"]}]},
    }
    if look.get("night"):
        glow = {"components": [{"type": "MeshRenderer", "emission": [1.0, 0.85, 0.45, 1]}]}
        parts["Lamps"] = glow
        for w in ("Window L", "Window R", "Window Side", "Window Back"):
            parts["House/" + w] = glow
        for w in ("Window F", "Window B"):
            parts["Barn/" + w] = glow
    for extra in level.get("switch", []):
        parts[extra] = {"active": True}
    side = -15 if sx > 0 else 15
    for name, at in extras(level, p).items():
        parts[name] = {"active": True, "position": [sx + at[0], 0, sz + at[1]]}
    if "Gold" in parts:
        parts["Ditch"] = {"components": [{"type": "MeshRenderer", "size": [7, 1, 2.2]}]}
        parts["ReturnPad"] = {"position": [return_pad(p)[0], 0.5, return_pad(p)[1]]}
        # The gold course widens the first picture: its signs and the yard's are drawn larger
        # so that they still read from where the camera stands.
        for sign, size in GOLD_LEVEL_SIGNS.items():
            parts[sign] = {"components": [{"type": "WorldText", "size": size}]}
    if "Puzzle" in level.get("switch", []):
        parts["Puzzle"] = {"active": True, "position": [sx + side / 2 - 6, 0, sz - 6]}
    objects = [{"grid": {"template": "GrassPatch", "name": "Field", "parent": "Field", "origin": [ox, 0, oz],
                         "spacing": [CELL, CELL], "rows": grid}}]
    if look.get("weather"):
        objects.append({"name": "Weather", "parent": "Main Camera", "position": [0, 6, 9],
                        "components": [{"type": "ParticleEffect", "kind": look["weather"], "scale": 1.4}]})
    legend = dict(LEGEND)
    if look.get("grass"):
        legend["G"] = {"components": [{"type": "MeshRenderer", "materials": look["grass"]}]}

    if look.get("crown"):
        legend["t"] = {"template": "FieldTree", "parts": {"Crown": {"components": [{"type": "MeshRenderer", "materials": [look["crown"]]}]}}}
    out = {"extends": "base.json", "legend": legend, "parts": parts, "objects": objects}
    return out


def dump(d):
    # One grid row per line, so the fields read as maps.
    text = json.dumps(d, indent=1)
    return text + "\n"


if __name__ == "__main__":
    CAMERA = base_offset()
    from plans import LEVELS
    for n, level in enumerate(LEVELS, 1):
        with open(f"content/scenes/level{n:02d}.json", "w") as f:
            f.write(dump(scene(n, level)))
        p, grid, _ = build(level)
        cells = sum(row.count("G") + row.count("M") + row.count("F") + sum(row.count(v) for v in VILLAGERS) for row in grid)
        print(n, level["name"], "patches", cells)
