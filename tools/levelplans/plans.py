"""The twenty levels: start, yard plan, field shape, obstacles, marks and look."""
import math

NOON = {"sun": ([0.45, -1, 0.55], [1, 0.95, 0.84]), "fog": (40, 110), "sky": ([0.62, 0.85, 1], [0.29, 0.62, 0.9]),
        "ground": [0.4, 0.6, 0.27]}
MORNING = {"sun": ([-0.6, -0.75, 0.5], [1, 0.9, 0.78], 0.85, 0.62), "fog": (30, 100),
           "sky": ([0.86, 0.9, 0.95], [0.45, 0.66, 0.9]), "ground": [0.42, 0.62, 0.3]}
HEAT = {"sun": ([0.1, -1, 0.3], [1, 0.93, 0.75], 1.0, 0.7, 0.5), "fog": (14, 62),
        "sky": ([0.98, 0.93, 0.78], [0.66, 0.78, 0.9]), "ground": [0.62, 0.6, 0.32],
        "grass": [[0.56, 0.72, 0.25], [0.5, 0.64, 0.2]]}
EVENING = {"sun": ([0.75, -0.55, 0.45], [1, 0.74, 0.48], 0.8, 0.55), "fog": (30, 95),
           "sky": ([0.99, 0.72, 0.48], [0.45, 0.42, 0.68]), "ground": [0.45, 0.55, 0.27]}
DUSK = {"sun": ([-0.7, -0.5, 0.5], [0.85, 0.6, 0.7], 0.6, 0.45), "fog": (24, 80),
        "sky": ([0.72, 0.5, 0.62], [0.2, 0.2, 0.42]), "ground": [0.33, 0.45, 0.3], "night": True}
NIGHT = {"sun": ([0.3, -1, 0.6], [0.55, 0.62, 0.9], 0.5, 0.38, 0.3), "fog": (22, 70),
         "sky": ([0.1, 0.13, 0.28], [0.02, 0.03, 0.1]), "ground": [0.2, 0.3, 0.26], "night": True,
         "grass": [[0.3, 0.58, 0.3], [0.25, 0.5, 0.27]]}
STORM = {"sun": ([0.2, -1, 0.3], [0.62, 0.66, 0.72], 0.5, 0.5, 0.2), "fog": (24, 70),
         "sky": ([0.42, 0.46, 0.5], [0.2, 0.22, 0.26]), "ground": [0.3, 0.42, 0.3], "weather": "rain",
         "grass": [[0.3, 0.55, 0.25], [0.26, 0.48, 0.22]]}
RED = {"sun": ([0.8, -0.45, 0.3], [1, 0.55, 0.4], 0.8, 0.5), "fog": (26, 90),
       "sky": ([0.95, 0.42, 0.3], [0.35, 0.15, 0.25]), "ground": [0.45, 0.42, 0.25]}
SUMMER = {"sun": ([0.3, -1, 0.5], [1, 0.9, 0.7], 0.95, 0.62), "fog": (30, 100),
          "sky": ([0.9, 0.86, 0.7], [0.4, 0.6, 0.85]), "ground": [0.58, 0.56, 0.3],
          "grass": [[0.62, 0.7, 0.26], [0.55, 0.62, 0.22]]}
AUTUMN = {"sun": ([-0.5, -0.8, 0.5], [1, 0.85, 0.65], 0.85, 0.58), "fog": (28, 95),
          "sky": ([0.9, 0.8, 0.62], [0.5, 0.55, 0.7]), "ground": [0.55, 0.45, 0.25], "weather": "leaves",
          "grass": [[0.85, 0.6, 0.22], [0.74, 0.45, 0.16]], "crown": [0.88, 0.42, 0.12]}
PINK = {"sun": ([-0.5, -0.7, 0.4], [0.95, 0.75, 0.85]), "fog": (35, 100), "sky": ([0.85, 0.7, 0.85], [0.35, 0.3, 0.6]),
        "ground": [0.42, 0.58, 0.35]}
WIDE = {"sun": ([0.6, -0.8, 0.3], [1, 0.88, 0.7]), "fog": (40, 120), "sky": ([0.95, 0.82, 0.62], [0.36, 0.55, 0.82]),
        "ground": [0.38, 0.6, 0.3]}
GREY = {"sun": ([-0.2, -1, 0.4], [0.85, 0.88, 0.92], 0.7, 0.6), "fog": (25, 85),
        "sky": ([0.72, 0.78, 0.82], [0.45, 0.52, 0.6]), "ground": [0.36, 0.52, 0.32], "weather": "leaves"}


SPRING = [[0.42, 0.8, 0.3], [0.34, 0.7, 0.24]]
LUSH = [[0.2, 0.56, 0.22], [0.16, 0.47, 0.18]]
SAGE = [[0.45, 0.66, 0.4], [0.38, 0.57, 0.34]]
WARM = [[0.6, 0.62, 0.22], [0.52, 0.52, 0.18]]


def tinted(look, grass, **more):
    out = dict(look, grass=grass)
    out.update(more)
    return out


def disc(cx, cz, r):
    return lambda dx, dz: math.hypot(dx - cx, dz - cz) < r


def anywhere(dx, dz):
    return True


def spots(*cells):
    """Obstacles at given points, each a small cluster of its character."""
    def at(dx, dz):
        for ch, x, z, r in cells:
            if math.hypot(dx - x, dz - z) < r:
                return ch
        return None
    return at


def chain(*fs):
    def at(dx, dz):
        for f in fs:
            c = f(dx, dz)
            if c is not None:
                return c
        return None
    return at


def stream(z, bridge_x, width=2.9, rows=2):
    """A stream across the field at `z` with a bridge at `bridge_x`."""
    def at(dx, dz):
        if abs(dz - z) < 0.45 * rows:
            return "=" if abs(dx - bridge_x) < width / 2 else "w"
        return None
    return at


def track_x(x, half=0.5):
    return lambda dx, dz: "-" if abs(dx - x) < half else None


def track_z(z, half=0.5):
    return lambda dx, dz: "-" if abs(dz - z) < half else None


def fence_z(z, gaps, gap=1.6):
    """A rail fence across the field at `z`, open at each of `gaps`."""
    return lambda dx, dz: ("h" if abs(dz - z) < 0.45 and all(abs(dx - g) > gap for g in gaps) else None)


def fence_x(x, z0, z1):
    return lambda dx, dz: ("l" if abs(dx - x) < 0.45 and z0 < dz < z1 else None)


LEVELS = [
    # Cutting, carrying, selling and paying on a small plot of its own, nothing in the way.
    {"name": "Morning meadow", "start": (3, -14, 0), "plan": "A", "price": 15, "look": tinted(MORNING, SPRING), "depth": 9,
     "pad": True, "shape": lambda dx, dz: abs(dx) < 6.3},
    # Two plots either side of a farm track; rocks to steer round.
    {"name": "Two plots", "start": (-4, -18, 20), "plan": "C", "mirror": True, "price": 25, "look": NOON,
     "shape": anywhere, "stuff": chain(track_x(0, 0.5), spots(("r", -4.5, 8.5, 0.9), ("r", 4.2, 6, 0.7))),
     "marks": {"M": [(-3, 4), (3.5, 8)]}},
    # One fire start in plain view beside the way to the barn; a dirt track it cannot cross.
    {"name": "First smoke", "start": (8, -10, -25), "plan": "B", "price": 18, "look": NOON, "pad": True,
     "shape": anywhere, "stuff": track_z(7.2, 0.5), "marks": {"F": [(2.7, 4.5)], "M": [(-3.6, 3)]}},
    # A pond in the middle of a round field.
    {"name": "Round pond", "start": (0, -16, 45), "plan": "D", "price": 22, "look": tinted(MORNING, SAGE), "pad": True,
     "shape": disc(0, 3, 10.5), "stuff": spots(("w", -2.6, 5.5, 2.4), ("u", 4, 8, 0.8)),
     "marks": {"F": [(5.4, 3.6)], "M": [(3, 5)]}},
    # The hot noon: haze, yellowed grass and shade trees.
    {"name": "Noon heat", "start": (12, -12, 90), "plan": "F", "price": 24, "look": HEAT,
     "shape": lambda dx, dz: abs(dx) + abs(dz - 3) < 13,
     "stuff": spots(("t", -4, 6.5, 0.6), ("t", 3.5, 8.5, 0.6), ("t", 4.5, 3, 0.6), ("t", -3.5, -1.5, 0.6),
                   ("t", -6.5, 3.5, 0.6), ("r", 1, 9.5, 0.6)),
     "marks": {"F": [(-5, 9), (4.5, 9.5)], "M": [(-2.5, 5)]}},
    # Villagers arrive: one beside the vehicle. Fenced lanes.
    {"name": "Long rows", "start": (-8, -20, -45), "plan": "A", "mirror": True, "price": 35, "look": tinted(NOON, LUSH),
     "shape": anywhere, "stuff": chain(fence_x(-3.6, 2, 9.5), fence_x(3.6, 2, 9.5)),
     "marks": {"V": [(3.2, -0.6), (-6.5, 8)], "F": [(6.5, 9.5), (-6, 10)], "M": [(0, 6), (5, 5)]}},
    # A stream across the field and one narrow bridge.
    {"name": "Dry hollow", "start": (6, -8, 0), "plan": "H", "mirror": True, "price": 45, "look": SUMMER,
     "shape": anywhere, "stuff": stream(5.5, 2.5),
     "marks": {"V": [(-5, 2), (4, 9)], "F": [(-4, 9), (6, 9.5)], "M": [(-2, 8)]}},
    # Dirt roads crossing: four plots that burn one by one.
    {"name": "Cross roads", "wide": 9, "back": 8, "start": (2, -22, -15), "plan": "C", "price": 50, "look": tinted(NOON, SAGE),
     "shape": anywhere, "stuff": chain(track_x(0.5), track_z(5.5), spots(("r", -5, 8.5, 0.8), ("r", 5.5, 2, 0.8))),
     "marks": {"V": [(-4, 2.5), (4, 8), (-6, 0)], "F": [(-3, 9.5), (6, 9)], "M": [(3, 3.5), (-2, 7)]}},
    # Dusk light, hedges of bush.
    {"name": "Evening glow", "wide": 9, "back": 8, "start": (-10, -12, 135), "plan": "D", "mirror": True, "price": 50, "look": EVENING,
     "shape": anywhere,
     "stuff": chain(lambda dx, dz: "u" if abs(abs(dx) - 6) < 0.45 and 1 < dz < 9 and abs(dz - 5) > 1 else None),
     "marks": {"V": [(-6, 7), (4, 3), (6, 9.5)], "F": [(-7, 10), (7, 1), (2.5, 10)], "M": [(2, 6)]}},
    # A wide meadow with a pond and a copse.
    {"name": "Wide meadow", "wide": 10, "back": 8, "start": (4, -6, -90), "plan": "E", "price": 55, "look": tinted(WIDE, SPRING),
     "shape": anywhere, "stuff": spots(("w", 4.5, 7, 1.8), ("t", -5, 8, 0.6), ("t", -6.5, 4.5, 0.6), ("t", -4.2, 5.2, 0.5)),
     "marks": {"V": [(-3, 4), (3, 3), (-7, 9), (1, 10)], "F": [(-8, 10), (8, 1), (0, 10.5)], "M": [(3, 9), (-2, 6)]}},
    # The home meadow, everything so far at once.
    {"name": "Home meadow", "wide": 12, "back": 12, "start": (3, -14, 20), "plan": "A", "price": 62, "look": NOON, "depth": 11.5,
     "shape": anywhere, "stuff": spots(("r", -4, 5, 0.8), ("r", 5, 8, 0.8), ("t", -7, 9, 0.6), ("u", 2, 10, 0.6)),
     "marks": {"V": [(-3, 2), (4, 3), (-6, 7), (6, 5), (0, 8), (-2, 10)], "F": [(-8, 10), (8, 10), (0, 11)],
               "M": [(3, 6), (-5, 8)]}},
    # The crate puzzle, gold and the turbo pad, in a pink evening.
    {"name": "Crates and gold", "wide": 11, "back": 10, "start": (-5, -10, 30), "plan": "B", "price": 65, "look": PINK, "pad": True,
     "shape": anywhere, "stuff": chain(track_z(6, 0.5), spots(("r", 4, 3, 0.8), ("u", -5, 9, 0.7))),
     "switch": ["Puzzle", "Gold", "Turbo"],
     "marks": {"V": [(-3, 3), (5, 8), (-6, 1), (2, 9), (-1, 10), (6, 2)], "F": [(-7, 10), (7, 10), (0, 10.5)],
               "M": [(3, 4), (-4, 8)]}},
    # Burning summer: five fires behind a fence with two gaps.
    {"name": "Burning summer", "wide": 10, "back": 10, "start": (10, -16, -30), "plan": "D", "mirror": True, "price": 68, "look": tinted(SUMMER, WARM),
     "shape": anywhere, "stuff": fence_z(5.5, [-4, 4]), "switch": ["Puzzle"],
     "marks": {"V": [(-3, 2), (3, 3), (-6, 9), (6, 8), (0, 9), (-7, 3)],
               "F": [(-8, 10), (8, 10), (0, 10.5), (-4, 10), (4, 10)], "M": [(2, 8), (-2, 3)]}},
    # Patchwork of plots between dirt tracks, under a grey sky.
    {"name": "Patchwork", "wide": 10, "back": 10, "start": (-6, -20, 60), "plan": "C", "price": 75, "look": tinted(GREY, SAGE),
     "shape": anywhere, "stuff": chain(track_x(-4.2, 0.45), track_x(4.2, 0.45), track_z(6.5, 0.45)),
     "marks": {"V": [(-6, 2), (6, 3), (-1, 8), (6, 9)], "F": [(-8, 10), (8, 10), (0, 10.5), (-5, 10)],
               "M": [(1, 2), (-6, 7)]}},
    # By moonlight: rows of grass, lamps lit, windows glowing.
    {"name": "Harvest moon", "wide": 11, "back": 10, "start": (12, -4, -70), "plan": "D", "price": 77, "look": NIGHT,
     "shape": lambda dx, dz: (int((dz + 7) / 2.7) % 3 != 2) or dz < 9, "switch": ["Puzzle"],
     "stuff": spots(("t", -5.5, 5, 0.6), ("t", 6, 5.5, 0.6), ("u", -2.5, 10.2, 0.9), ("u", 3, 10.5, 0.6),
                   ("r", 7, 1, 0.6)),
     "marks": {"V": [(-4, 1), (4, 2), (-2, 9), (3, 10)], "F": [(-8, 10), (8, 10), (0, 10.5), (5, 5)],
               "M": [(2, 1.5), (-6, 1)]}},
    # A ring of grass round a pond under a red sky.
    {"name": "Red sky", "wide": 10, "back": 10, "start": (-2, -12, 115), "plan": "G", "price": 78, "look": tinted(RED, WARM),
     "shape": anywhere, "stuff": spots(("w", -7, 4, 1.9), ("r", 6, 9, 0.6), ("r", 7, 2, 0.6), ("t", 9, 6, 0.6)),
     "switch": ["Gold"],
     "marks": {"V": [(-4, 2), (4, 3), (-6, 6), (6, 8), (2, 10)], "F": [(-8, 10), (8, 10), (-2, 10.5), (5, 0)],
               "M": [(3, 6), (-3, 8)]}},
    # Rain and dark light; a stream with one bridge.
    {"name": "Storm field", "wide": 11, "back": 11, "start": (6, -20, 15), "plan": "G", "price": 92, "look": STORM,
     "shape": anywhere, "stuff": chain(stream(9, -3, rows=1), spots(("r", 5.5, 6, 0.5))), "switch": ["Puzzle", "Gold"],
     "marks": {"V": [(-4, 2), (4, 3), (-6, 9), (6, 4), (0, 10), (2, 1)],
               "F": [(-8, 10), (8, 10), (0, 10.5), (-4, 10), (4, 10), (7, 2)], "M": [(3, 8), (-2, 3)]}},
    # Night among trees, six fires.
    {"name": "Night shift", "wide": 11, "back": 10, "start": (-8, -6, -40), "plan": "B", "price": 95, "look": tinted(NIGHT, LUSH),
     "shape": anywhere, "stuff": spots(("t", -4, 6, 0.6), ("t", 4.5, 6, 0.6), ("t", 0, 9, 0.6), ("u", -7, 9, 0.8), ("t", 6, 1, 0.6),
                   ("t", -6, 2, 0.6), ("r", 9, 5, 0.8)),
     "switch": ["Gold"],
     "marks": {"V": [(-4, 2), (4, 3), (-6, 8), (6, 8), (2, 10), (-2, 10)],
               "F": [(-8, 10), (8, 10), (0, 11), (-5, 10.5), (5, 10.5), (7, 1)], "M": [(2, 6), (-2, 6)]}},
    # Big country: long fences with gaps and boulders.
    {"name": "Big country", "wide": 12, "back": 11, "start": (3, -24, -55), "plan": "D", "price": 100, "pad": True,
     "look": tinted(WIDE, [[0.52, 0.76, 0.42], [0.44, 0.66, 0.36]]),
     "shape": anywhere, "stuff": chain(fence_z(5, [-5, 2.5]), spots(("r", 5, 8.5, 0.8), ("r", -5.5, 1.5, 0.6))),
     "switch": ["Puzzle"],
     "marks": {"V": [(-4, 2), (4, 2), (-6, 8), (6, 9), (0, 10)], "F": [(-8, 10), (8, 10), (0, 10.5)],
               "M": [(3, 7), (-3, 7)]}},
    # Autumn: orange grass, red trees, leaves in the wind.
    {"name": "Autumn", "wide": 11, "back": 10, "start": (14, -14, 60), "plan": "G", "price": 110, "look": AUTUMN,
     "shape": anywhere, "stuff": spots(("t", -5, 6, 0.6), ("t", 5, 4, 0.6), ("t", 2, 9.5, 0.6), ("u", -2.5, 3.5, 0.6), ("t", -7, 1, 0.6),
                   ("t", 7.5, 0, 0.6), ("u", 9, 6, 0.8)),
     "switch": ["Gold"],
     "marks": {"V": [(-4, 2), (4, 7), (-6, 9), (6, 9), (0, 10)], "F": [(-8, 10), (8, 10), (0, 10.5), (-4, 10), (4, 10)],
               "M": [(3, 2), (-3, 8)]}},
]
