#!/usr/bin/env python3
"""Composes level files from segment kinds with a seed.

A level is a run of segments (the level-authoring SegmentType list) between an opening stretch and the
finish. The generator lays a path through them -- straight at first, curving more as levels get harder --
and places each segment's objects along it. What it writes is an ordinary level file
(assets/levels/NNN.json); the committed JSON is what the game plays, so a generated level may be edited
by hand afterwards. `skein --check-levels` checks the result like any other level.

    tools/levelgen.py --index 3 --seed 1203            # prints level 003
    tools/levelgen.py --index 3 --seed 1203 --write    # writes assets/levels/003.json
    tools/levelgen.py --all --write                    # regenerates the campaign and the race stages
    tools/levelgen.py --race-stage --index 2 --write   # writes assets/levels/race/002.json

Distances are world units along the runner's way; the runner travels a path from percent 1 to percent 0,
so the generator lays the level from the runner's start and turns distances into percents at the end.
Tuning comes from assets/config/levels.json (its "generator" table and the road width).
"""

import argparse
import json
import math
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONFIG = os.path.join(ROOT, "assets", "config", "levels.json")
LEVELS = os.path.join(ROOT, "assets", "levels")

# The level-authoring segment kinds, by their numbers in the game's SegmentType. The generator also lays
# "JumpPad" segments, which the game's list has no number for.
SEGMENT_TYPES = ["Obstacle", "ColorLine", "ColorGate", "SplitWall", "PushWall", "RoadPlatform", "SwingRope", "PowerUps"]
# ObstacleType: the obstacles an Obstacle segment may hold.
OBSTACLE_TYPES = ["None", "ColorWall", "Spikes", "MovingYarns", "Ramp", "RollingBarrels"]
# Segment and obstacle kinds whose level kinds exist today; the others need the hazard and power-up
# kinds first (a level asking for them would fail its check with "unknown kind").
AVAILABLE_SEGMENTS = {"Obstacle", "ColorLine", "ColorGate", "SplitWall", "RoadPlatform", "SwingRope", "JumpPad"}
# "Hazard" is not an ObstacleType: it stands for one of the cutting hazards below, each a level kind.
AVAILABLE_OBSTACLES = ["MovingYarns", "Ramp", "Hazard"]
# The cutting hazard kinds: the first difficulty tier that meets each, and its settings by tier (0-3).
HAZARDS = {
    "SweaterHandler": (0, lambda t: {}),
    "FanHandler": (0, lambda t: {"speed": [12, 16, 20, 26][t]}),
    "ScissorHandler": (0, lambda t: {"speed": [4, 5, 6, 7][t]}),
    "Scrissor": (1, lambda t: {"moveSpeed": [0.8, 1.0, 1.2, 1.4][t]}),
    "NeedlesHandler": (1, lambda t: {"totalTime": [5.0, 4.0, 3.5, 3.0][t]}),
    "Neadles": (1, lambda t: {"speed": [1.0, 1.2, 1.5, 1.8][t], "delay": 3.0}),
    "FireWallConfigurator": (1, lambda t: {"step": [2.0, 1.8, 1.5, 1.2][t], "pattern": [[5, 2], [1, 2, 4], [3, 6], [3, 6, 5]][t]}),
    "SawHandler": (2, lambda t: {"reach": 2.5, "speed": [2.0, 2.0, 1.6, 1.3][t]}),
    "WrBallHandler": (2, lambda t: {"time": [2.4, 2.2, 2.0, 1.7][t], "reach": 100}),
    "Hammer": (2, lambda t: {}),
    "FallingBlades": (3, lambda t: {}),
}
COLORS = ["Blue", "Red", "Green"]
RACE_PAIR_LANE = 1.4  # a race's centre yarn is laid as two lines this far either side
RACE_YARN_SHARE = 0.35  # of an ordinary line's yarn, on each side of a race
RACE_SWEATER_LANE = 1.6  # a race's sweaters stand over one side's yarn and a runner's starting line …
RACE_SWEATER_SIZE = 0.5  # … 2.2 units wide, so the other half of the road stays open
LANES = [-1.8, 0.0, 1.8]

# The campaign: template number -> seed, difficulty tier 0-3, segments (each used once, shuffled), extras.
# Templates 0-10 teach one cutting hazard each, in the order the tiers open them; from 11 on the hazards
# mix and the tiers rise. Templates 4, 14 and 24 are played as bonus levels (richer in yarn), 9, 19 and 29
# as race levels (open road, nothing that stops the runner). Template 11 teaches the rope swing and 12 the
# jump pad, each on its own; from then on most levels have one or the other or both (never the races).
TEACHING_ORDER = ["SweaterHandler", "FanHandler", "ScissorHandler", "Scrissor", "NeedlesHandler", "Neadles",
                  "FireWallConfigurator", "SawHandler", "WrBallHandler", "Hammer", "FallingBlades"]
NAMES = ["First Threads", "Loose Ends", "Snip", "Two Blades", "Open Road", "Pins", "Hot Stitch",
         "Saw Tooth", "Swinging Ball", "Heavy Hand", "Falling Edges", "Knots", "Crossed Lines", "Bonus Spool",
         "Wide Weave", "Tangle", "Fraying", "Needle Point", "Long Race", "Tight Knit", "Cut Above", "Unravel",
         "Steel Thread", "Golden Spool", "Close Shave", "Thin Ice", "Frayed Ends", "Last Stitch", "Final Race", "Loose Thread",
         "Heavy Door", "Barrel Roll", "Brick by Brick", "Crossing", "Pulling Power", "Turnstile", "Wildfire",
         "Bubble Wrap", "Slow Burn", "Grand Race"]


# ---- Moving and pushing hazards, power-ups ---------------------------------------------------------
# Templates 30-39 teach them one at a time, then mix them with the cutting hazards; 34 is played as a
# bonus level, 39 as a race. Some earlier levels take a few of them too (MOVING_EXTRAS). Each entry lists
# the extra segments a level gets; "PowerUp:<type>" is a power-up segment of that type.
MOVING_TEACHING = {
    30: ["PushWall", "PushWall", "PushWall"],
    31: ["Barrels", "Barrels", "Barrels"],
    32: ["Bricks", "Bricks", "Grass", "Bricks"],
    33: ["Traffic", "Traffic", "Traffic"],
    34: ["PowerUp:Magnet", "PowerUp:Magnet", "Cannon", "PowerUp:Key"],
    35: ["Rotator", "Rotator", "Grass", "Rotator"],
    36: ["PowerUp:Fever", "PowerUp:Fever", "Bricks", "PushWall"],
    37: ["PowerUp:Shield", "PowerUp:Shield", "Barrels", "Rotator"],
    38: ["PowerUp:Slowmo", "Traffic", "PushWall", "Barrels", "Bricks", "Rotator", "PowerUp:Key"],
    39: ["Cannon", "PowerUp:Magnet", "Grass", "PowerUp:Slowmo", "PowerUp:Key"],
}
MOVING_EXTRAS = {
    11: ["Grass"], 12: ["PushWall", "PowerUp:Key"], 13: ["Bricks"], 14: ["PowerUp:Magnet"], 15: ["Barrels"],
    16: ["PushWall"], 17: ["Traffic"], 18: ["Cannon"], 20: ["Grass", "PowerUp:Shield"], 21: ["Bricks", "PowerUp:Fever"],
    22: ["PushWall", "PowerUp:Key"], 23: ["Rotator", "PowerUp:Shield"], 25: ["Barrels"], 26: ["Traffic", "PowerUp:Slowmo"],
    27: ["Rotator", "PowerUp:Key"], 28: ["PowerUp:Fever"],
}


def moving_campaign_entry(index):
    bonus = index == 34
    race = index == 39
    teaching = index <= 35
    mix = {"ColorLine": 3, "ColorGate": 1, "SplitWall": 1, "Obstacle": 1 if teaching or race else 3}
    if bonus:
        mix["ColorLine"] += 2
    return dict(seed=1000 + 101 * index, tier=2 if teaching else 3, name=NAMES[index], bonus=bonus, hat=index in (32, 37),
                slide=False, mix=mix, hazards=None, moving=MOVING_TEACHING[index], race=race)


class Pct:
    """A distance from the runner's start, written as a path percent."""
    def __init__(self, s):
        self.s = s


class FromStart:
    """A distance from the runner's start, written as a fraction of the path from its start (1 - percent)."""
    def __init__(self, s):
        self.s = s


class ObjRef:
    """Another placed object, written as its index in the file's object list."""
    def __init__(self, i):
        self.i = i


def seg_push_wall(c, length, colors):
    s0 = c.s
    c.lay(length, straight=True)
    amount = [20, 30, 40, 50][c.tier] + c.rng.choice([0, 5, 10])
    c.place("PushWall", s0 + length / 2, {"amount": amount, "color": colors[-1]})
    yarn_line(c, s0 + length / 2 + 3, length / 2 - 4, colors[-1], c.rng.choice(LANES))


def seg_barrels(c, length, colors):
    # The trigger at the start of the piece rolls two barrels toward the runner down two of the lanes.
    s0 = c.s
    c.lay(length, straight=True)
    free = c.rng.choice(LANES)
    lanes = [x for x in LANES if x != free]
    far = s0 + length - 3
    stop = s0 + 12
    seconds = round((far - stop) / [5.0, 6.0, 7.0, 8.0][c.tier], 2)
    c.place("RollingBarrels", None, {
        "aStart": Pct(far), "bStart": Pct(far - 4), "aStop": Pct(stop), "bStop": Pct(stop + 3),
        "aTime": seconds, "bTime": seconds, "aLateral": lanes[0], "bLateral": lanes[1],
        "triggerPosition": FromStart(s0 + 2)})
    c.place("Gems", far + 1, {"count": 2}, lateral=free)


def seg_bricks(c, length, colors):
    s0 = c.s
    c.lay(length, straight=True)
    yarn_line(c, s0 + 2, length / 2 - 4, colors[-1], c.rng.choice(LANES))
    c.place("BrickCluster", s0 + length / 2 + 2, {"color": c.rng.choice(COLORS), "rows": 3 + c.tier % 2})


def seg_traffic(c, length, colors):
    s0 = c.s
    c.lay(length, straight=True)
    c.place("Traffic", s0 + length / 2, {"length": c.rng.choice([100, 110, 120]),
                                         "direction": c.rng.choice(["left", "right"])})
    yarn_line(c, s0 + length / 2 + 4, length / 2 - 5, colors[-1], c.rng.choice(LANES))


def seg_cannon(c, length, colors):
    # A cannon beside the road that opens as the runner comes, fires over the road and closes behind it.
    s0 = c.s
    c.lay(length, straight=True)
    side = c.rng.choice([-1, 1])
    at = s0 + length / 2 + 4
    cannon = c.place("Cannon", at, lateral=side * 5.5, rotation=[0, -side * 60, 0])
    for s, event in ((s0 + 3, "Open"), (at - 5, "Shoot"), (at + 8, "Close")):
        c.place("TriggerEvent", s, {"target": ObjRef(cannon), "event": event})
    yarn_line(c, s0 + 6, length - 10, colors[-1], 0.0)


def seg_rotator(c, length, colors):
    # An arm turning about the runner's way on one side, then a flat sweeper on the other.
    s0 = c.s
    c.lay(length, straight=True)
    side = c.rng.choice([-1, 1])
    c.place("RotateByY", s0 + 8, {"speed": -[50, 60, 70, 80][c.tier] * side}, lateral=side * 3.5)
    c.place("RoundSpiral", s0 + 20, {"rotationSpeed": [0.2, 0.25, 0.3, 0.35][c.tier]}, lateral=-side * 3.5)
    yarn_line(c, s0 + 26, length - 28, colors[-1], side * 1.8)


def seg_grass(c, length, colors):
    s0 = c.s
    c.lay(length)
    c.place("Grass", s0 + length - 1, {"count": 8, "spacing": 3.5})
    yarn_line(c, s0 + 2, length - 4, colors[-1], c.rng.choice(LANES))


def seg_power_up(c, length, colors, kind):
    # The power-up on a lane the runner can reach, and what shows it off just after.
    s0 = c.s
    c.lay(length, straight=True)
    lane = c.rng.choice(LANES)
    c.place("PowerUp", s0 + 3, {"type": kind}, lateral=lane)
    if kind == "Magnet":
        for x in LANES:
            if x != lane:
                yarn_line(c, s0 + 6, length - 7, colors[-1], x)
    elif kind in ("Fever", "Shield"):
        hazard = c.rng.choice(sorted(k for k, (tier, _) in HAZARDS.items() if tier <= c.tier))
        c.place(hazard, s0 + length - 3, HAZARDS[hazard][1](c.tier), lateral=0.0)
    else:
        c.place("Gems", s0 + 7, {"count": 3}, lateral=lane)


MOVING_SEGMENTS = {
    "PushWall": seg_push_wall, "Barrels": seg_barrels, "Bricks": seg_bricks, "Traffic": seg_traffic,
    "Cannon": seg_cannon, "Rotator": seg_rotator, "Grass": seg_grass,
}


def moving_segment(c, kind, gen, colors):
    """Lays one moving-hazard or power-up segment; False for a kind that is not one of them."""
    if kind.startswith("PowerUp:"):
        seg_power_up(c, gen["pieceLength"]["PowerUps"], colors, kind.split(":", 1)[1])
        return True
    if kind not in MOVING_SEGMENTS:
        return False
    MOVING_SEGMENTS[kind](c, gen["pieceLength"][kind], colors)
    return True


def with_moving_segments(index, entry, order, rng):
    """The segment order with the level's moving segments spread through it (never first)."""
    extra = list(entry.get("moving") or MOVING_EXTRAS.get(index, []))
    if not extra:
        return order
    out = list(order)
    if not entry.get("moving"):
        # An earlier level keeps its length: each extra takes the place of a colour line.
        for _ in extra:
            if out.count("ColorLine") > 1:
                out.remove("ColorLine")
    step = max(1, len(out) // (len(extra) + 1))
    for k, kind in enumerate(extra):
        out.insert(min(len(out), 1 + step * (k + 1) + k), kind)
    return out


# Where the swings and the pads are, after the two templates that teach them.
SWING_TEACHER, PAD_TEACHER = 11, 12
# Not 27: its hazards already fill the campaign's length (about 40 s of running).
SWING_LEVELS = {13, 15, 16, 17, 18, 20, 21, 23, 25, 26, 28}
PAD_LEVELS = {14, 16, 18, 20, 22, 24, 26, 28}


# Seeds drawn again after racing the bot against the opponent: the level-10 race of the first seed was
# won by the bot in two of ten fresh tries.
CAMPAIGN_SEEDS = {9: 1919}


def campaign_entry(index):
    if index == 0:
        return dict(seed=1000, tier=0, name=NAMES[0], bonus=False, hat=False, slide=False, mix={}, hazards=None,
                    race=False, first=True)
    bonus = index in (4, 14, 24)
    race = index in (9, 19, 29)
    if index <= 10:
        hazard = TEACHING_ORDER[index]
        tier = max(HAZARDS[hazard][0], 0 if index < 2 else 1)
        mix = {"ColorLine": 4, "ColorGate": 2, "SplitWall": 1 if index >= 1 else 0, "Obstacle": 2}
        hazards = [hazard]
    else:
        tier = 2 if index < 20 else 3
        mix = {"ColorLine": 3, "ColorGate": 2, "SplitWall": 2, "RoadPlatform": 1 if index % 3 == 0 else 0,
               "Obstacle": 3 if index < 20 else 4}
        hazards = None
    if index == SWING_TEACHER:
        mix.update({"SwingRope": 2, "Obstacle": 1})
    elif index == PAD_TEACHER:
        mix.update({"JumpPad": 2, "Obstacle": 2})
    elif index > PAD_TEACHER and not race:
        if index in SWING_LEVELS:
            mix["SwingRope"] = 2 if index >= 20 else 1
        if index in PAD_LEVELS:
            mix["JumpPad"] = 1
    if bonus:
        mix["ColorLine"] += 2
    if race:
        mix.pop("RoadPlatform", None)
    return dict(seed=CAMPAIGN_SEEDS.get(index, 1000 + 101 * index), tier=tier, name=NAMES[index], bonus=bonus, hat=index in (2, 6, 12, 17, 22, 27),
                slide=index >= 6 and index % 4 == 2, mix={k: v for k, v in mix.items() if v > 0}, hazards=hazards,
                race=race)


CAMPAIGN = {index: campaign_entry(index) for index in range(30)}
CAMPAIGN.update({index: moving_campaign_entry(index) for index in MOVING_TEACHING})

# The race challenge's five stages (assets/levels/race/NNN.json): races of rising tiers, with more of
# the hazards the opponent dodges late (it sees an obstacle only within 2 units) and its yarn sparse,
# so a runner who keeps its string and takes its own yarn wins, and one who stands still does not.
RACE_STAGE_NAMES = ["Qualifier", "Heat", "Quarter Final", "Semi Final", "Grand Final"]
# Seeds chosen by racing the bot against the opponent ten times on each: a layout the bot won once in
# ten (or always, by a unit) was drawn again.
RACE_STAGE_SEEDS = [5101, 5337, 5074, 5111, 5148]


def race_stage_entry(stage):
    tier = [1, 1, 2, 2, 3][stage]
    mix = {"ColorLine": 3, "ColorGate": 1 + stage % 2, "SplitWall": 1 + stage // 2, "Obstacle": 3 + stage}
    return dict(seed=RACE_STAGE_SEEDS[stage], tier=tier, name=RACE_STAGE_NAMES[stage], bonus=False, hat=False, slide=stage >= 3,
                mix=mix, hazards=None, race=True)


RACE_STAGES = {stage: race_stage_entry(stage) for stage in range(5)}
RACE_LEVELS = os.path.join(LEVELS, "race")


def load_config():
    with open(CONFIG, encoding="utf-8") as f:
        return json.load(f)


class Course:
    """The path as the runner meets it: control points and objects by distance from the start."""

    def __init__(self, rng, tier, gen):
        self.rng = rng
        self.tier = tier
        self.gen = gen
        self.points = [(0.0, 0.0, 0.0)]  # runner order: start first
        self.s = 0.0                     # distance laid so far
        self.heading = 0.0               # degrees from +z, positive to the right
        self.target = 0.0
        self.y = 0.0
        self.objects = []                # (kind, s or (s0, s1), fields, settings)
        self.gaps = []                   # (s0, s1, crossing): "run", "swing" or "jump"

    def lay(self, length, straight=False, drop=0.0, step=5.0):
        """Extends the path by `length`, turning toward the current target unless straight."""
        steps = max(1, int(math.ceil(length / step)))
        turn = self.gen["turnDegrees"][self.tier] * (length / steps) / 10.0  # the table is per 10 units
        for i in range(steps):
            d = length / steps
            if not straight and turn > 0:
                delta = max(-turn, min(turn, self.target - self.heading))
                self.heading += delta
            self.y += drop / steps
            x, y, z = self.points[-1]
            h = math.radians(self.heading)
            horizontal = math.sqrt(max(d * d - (drop / steps) ** 2, 0.01))
            self.points.append((x + horizontal * math.sin(h), self.y, z + horizontal * math.cos(h)))
            self.s += d

    def new_target(self):
        limit = [0, 20, 32, 40][self.tier]
        self.target = self.rng.uniform(-limit, limit) if limit else 0.0

    def place(self, kind, s, settings=None, **fields):
        """Places an object (s None: the kind takes no placement); returns its number among the objects."""
        self.objects.append((kind, s, fields, settings or {}))
        return len(self.objects) - 1

    def span(self, kind, s0, s1, settings=None, **fields):
        self.objects.append((kind, (s0, s1), fields, settings or {}))


def yarn_line(c, s0, length, color="Random", lane=None, move=False):
    count = max(2, int(length / 1.6))
    settings = {"count": count, "color": color}
    lateral = c.rng.choice(LANES) if lane is None else lane
    if c.race:
        # Race yarn is sparse: a runner's side of the road holds about enough to grow it fully once,
        # so growth, and with it speed, is still being won late in the race.
        settings["count"] = max(2, int(count * RACE_YARN_SHARE))
    if c.race and not move:
        # A race lays its yarn in pairs, one line on each side, so neither runner can take all of it:
        # the race is decided by who keeps their string through the hazards and who takes the other's.
        side = abs(lateral) if lateral else RACE_PAIR_LANE
        c.place("YarnLine", s0, dict(settings), lateral=-side)
        c.place("YarnLine", s0, dict(settings), lateral=side)
        return
    if move:
        settings.update({"shouldMove": True, "movementTime": 1.2, "delay": 0.15, "moveLateral": -2 * lateral or 3.6})
        if lateral == 0.0:
            lateral = -1.8
            settings["moveLateral"] = 3.6
    c.place("YarnLine", s0, settings, lateral=lateral)


def seg_color_line(c, length, colors):
    c.new_target()
    s0 = c.s
    c.lay(length)
    lane = c.rng.choice(LANES)
    yarn_line(c, s0 + 3, length - 6, colors[-1], lane)
    if c.race:
        # A small sweater at the end of one side's yarn: a runner that keeps to its line without looking
        # runs into it, one that watches the road steps round it.
        side = c.rng.choice([-1.0, 1.0]) * RACE_SWEATER_LANE
        c.place("SweaterHandler", s0 + length - 2, {"size": RACE_SWEATER_SIZE}, lateral=side)
    if c.rng.random() < 0.5:
        other = c.rng.choice([x for x in LANES if x != lane])
        c.place("Gems", s0 + 5, {"count": 3}, lateral=other)


def seg_color_gate(c, length, colors):
    s0 = c.s
    c.lay(length, straight=True)
    color = c.rng.choice([x for x in COLORS if x != colors[-1]])
    colors.append(color)
    c.place("ColorGate", s0 + 4, {"color": color})
    yarn_line(c, s0 + 7, length - 9, color, 0.0)


def seg_split_wall(c, length, colors):
    c.new_target()
    s0 = c.s
    c.lay(length)
    c.span("SplitWall", s0 + 3, s0 + length - 3)
    c.span("WallZone", s0 + 3, s0 + length - 3)
    side = c.rng.choice([-1.4, 1.4])
    yarn_line(c, s0 + 5, length - 10, colors[-1], side)
    if c.tier >= 1:
        c.place("Gems", s0 + 6, {"count": 4}, lateral=-side)
    else:
        yarn_line(c, s0 + 5, length - 10, "Random", -side)


def seg_road_platform(c, length, colors):
    # An island: a short run-gap on each side of a stretch of road.
    gap = c.gen["runGap"]
    s0 = c.s
    c.lay(length, straight=True)
    c.gaps.append((s0 + 4, s0 + 4 + gap, "run"))
    c.gaps.append((s0 + length - 4 - gap, s0 + length - 4, "run"))
    c.place("Gems", s0 + 4 + gap + 3, {"count": 4, "direction": "along"}, lateral=0.0)


def seg_swing(c, length, colors):
    # A gap in the middle, crossed on the rope; yarn on the way in and gems on the way out.
    gap = c.gen["gapLengths"][c.tier]
    s0 = c.s
    c.lay(length, straight=True)
    start = s0 + (length - gap) / 2
    c.gaps.append((start, start + gap, "swing"))
    yarn_line(c, s0 + 1, max(3.0, start - s0 - 6), colors[-1], 0.0)
    c.place("Gems", start + gap + 5, {"count": 3}, lateral=0.0)


def seg_jump_pad(c, length, colors):
    # A pad, the gap its flight clears, yarn where the runner lands.
    at = s0 = c.s
    at += c.gen["padAt"]
    c.lay(length, straight=True)
    g0, g1 = c.gen["jumpGap"]
    c.place("JumpPad", at, lateral=0.0)
    c.gaps.append((at + g0, at + g1, "jump"))
    yarn_line(c, at + g1 + 6, max(3.0, s0 + length - at - g1 - 8), colors[-1], c.rng.choice(LANES))


def seg_obstacle(c, length, colors, slide=False):
    # A teaching level's obstacles are all its one hazard; later levels draw hazards twice as often.
    kind = "Hazard" if c.hazards else c.rng.choice(AVAILABLE_OBSTACLES + ["Hazard"])
    s0 = c.s
    if kind == "Ramp":
        c.lay(length, straight=True)
        c.place("Ramp", s0 + 4)
        c.place("Gems", s0 + 12, {"count": 3}, lateral=0.0)
    elif kind == "Hazard":
        # One hazard across the lane, then yarn to heal what it tore.
        c.lay(length, straight=True)
        allowed = c.hazards or sorted(k for k, (tier, _) in HAZARDS.items() if tier <= c.tier)
        hazard = c.rng.choice(sorted(allowed))
        c.place(hazard, s0 + length / 2 - 2, HAZARDS[hazard][1](c.tier), lateral=0.0)
        yarn_line(c, s0 + length / 2 + 3, length / 2 - 4, colors[-1], c.rng.choice(LANES))
    else:
        drop = -4.5 if slide else 0.0
        c.lay(length, straight=True, drop=drop)
        yarn_line(c, s0 + 3, length - 6, colors[-1], c.rng.choice([-1.8, 1.8]), move=True)


SEGMENTS = {
    "ColorLine": seg_color_line,
    "ColorGate": seg_color_gate,
    "SplitWall": seg_split_wall,
    "RoadPlatform": seg_road_platform,
    "SwingRope": seg_swing,
    "JumpPad": seg_jump_pad,
}


# The first level teaches before it tests. Yarn lines lead the runner from side to side, then colour
# gates show that yarn of the runner's colour is what counts; only then come two small sweaters, each
# over one side of the road with the centre open, the side the yarn before it leads away from. A
# first-timer who never steers runs down the middle, loses nothing and still wins.
FIRST_SWEATER_SIZE = 0.5  # 2.2 units wide: one side of the road
FIRST_SWEATER_LANE = 1.6  # its centre, so it ends half a unit short of the middle


def compose_first(c, colors, gen):
    def piece(length):
        s0 = c.s
        c.lay(length, straight=True)
        return s0

    # Steering with yarn: a line to the right, gems on the left, a line to the left.
    s0 = piece(22)
    yarn_line(c, s0 + 3, 16, colors[-1], 1.8)
    c.place("Gems", s0 + 6, {"count": 3}, lateral=-1.8)
    s0 = piece(22)
    yarn_line(c, s0 + 3, 16, colors[-1], -1.8)
    # Colour gates: each turns the runner to its colour, and the yarn after it is of that colour.
    for lane in (0.0, 1.8):
        color = c.rng.choice([x for x in COLORS if x != colors[-1]])
        colors.append(color)
        s0 = piece(22)
        c.place("ColorGate", s0 + 4, {"color": color})
        yarn_line(c, s0 + 7, 13, color, lane)
    # The first hazards: one sweater each side, after yarn that leads to the other side.
    for side in (1.0, -1.0):
        s0 = piece(26)
        yarn_line(c, s0 + 2, 10, colors[-1], 1.8 * -side)
        c.place("SweaterHandler", s0 + 16, {"size": FIRST_SWEATER_SIZE}, lateral=FIRST_SWEATER_LANE * side)
        yarn_line(c, s0 + 19, 6, colors[-1], 0.0)


def compose(index, entry, gen):
    rng = random.Random(entry["seed"])
    tier = entry["tier"]
    c = Course(rng, tier, gen)
    c.hazards = entry.get("hazards")
    c.race = entry.get("race", False)
    start_color = rng.choice(COLORS)
    colors = [start_color]

    # A segment whose kinds don't exist yet is played as a colour line instead, so the level keeps its length.
    order = [kind if kind in AVAILABLE_SEGMENTS else "ColorLine" for kind, n in entry["mix"].items() for _ in range(n)]
    rng.shuffle(order)
    # Never open with a gap: the runner needs a moment to start steering.
    while order and order[0] in ("SwingRope", "RoadPlatform", "JumpPad"):
        order.append(order.pop(0))

    c.lay(gen["startRun"], straight=True)
    yarn_line(c, 6.0, 10.0, start_color, 0.0)
    if entry.get("first"):
        compose_first(c, colors, gen)
        order = []
    order = with_moving_segments(index, entry, order, rng)
    hat_at = len(order) // 2 if entry.get("hat") else -1
    rope_at = len(order) // 3 if tier >= 1 else -1
    for i, kind in enumerate(order):
        if moving_segment(c, kind, gen, colors):
            pass
        elif kind == "Obstacle":
            seg_obstacle(c, gen["pieceLength"][kind], colors, slide=entry.get("slide", False) and rng.random() < 0.5)
        else:
            length = gen["swingPieceLength"][tier] if kind == "SwingRope" else gen["pieceLength"][kind]
            SEGMENTS[kind](c, length, colors)
        if i == hat_at:
            c.lay(10, straight=True)
            c.place("Hat", c.s - 5, lateral=0.0)
        if i == rope_at:
            c.lay(10, straight=True)
            c.place("SuperRope", c.s - 8, {"color": colors[-1]}, lateral=rng.choice(LANES))
    # Home straight: heading back to +z, then straight into the finish.
    c.target = 0.0
    while abs(c.heading) > 1e-6:
        c.lay(5)
    s_home = c.s
    c.lay(gen["finishRun"], straight=True, step=8.0)
    yarn_line(c, s_home + 4, gen["finishRun"] - 8, colors[-1], 0.0)
    return c, start_color


def to_level(index, entry, c, start_color, gen):
    total = c.s

    def pct(s):
        return round(min(1.0, max(0.0, 1.0 - s / total)), 5)

    objects = []
    # Road everywhere but the gaps, as spans between exact percents so they meet without seams.
    cuts = sorted(c.gaps)
    s = 0.0
    for g0, g1, _ in cuts:
        objects.append({"kind": "Road", "from": pct(g0), "to": pct(s)})
        s = g1
    objects.append({"kind": "Road", "from": 0.0, "to": pct(s)})
    first_placed = len(objects) + len(cuts)  # index of c.objects[0] in the file
    for g0, g1, crossing in cuts:
        if crossing == "swing":
            objects.append({"kind": "SwingGap", "from": pct(g1), "to": pct(g0)})
        else:
            objects.append({"kind": "Gap", "from": pct(g1), "to": pct(g0), "settings": {"crossing": crossing}})
    for kind, where, fields, settings in c.objects:
        o = {"kind": kind}
        if isinstance(where, tuple):
            o["from"], o["to"] = pct(where[1]), pct(where[0])
        elif where is not None:
            o["percent"] = pct(where)
        for k, v in fields.items():
            if v:
                o[k] = [round(x, 2) for x in v] if isinstance(v, list) else round(v, 2)
        if settings:
            o["settings"] = resolve_settings(settings, pct, total, first_placed)
        objects.append(o)
    objects.append({"kind": "FinishSection"})

    # The file lists the path from percent 0 (the finish) to percent 1 (the start).
    points = [{"position": [round(x, 2), round(y, 2), round(z, 2)]} for x, y, z in reversed(c.points)]
    return {
        "_generated": f"tools/levelgen.py --index {index} --seed {entry['seed']}; {round(total)} units",
        "name": entry["name"],
        "startColor": start_color,
        "isBonusLevel": bool(entry.get("bonus", False)),
        "path": {"type": "CatmullRom", "sampleRate": 10, "points": points},
        "objects": objects,
    }


def resolve_settings(settings, pct, total, first_placed):
    """Settings with their distances and object references written out."""
    out = {}
    for k, v in settings.items():
        if isinstance(v, Pct):
            v = pct(v.s)
        elif isinstance(v, FromStart):
            v = round(min(1.0, max(0.0, v.s / total)), 5)
        elif isinstance(v, ObjRef):
            v = first_placed + v.i
        out[k] = v
    return out


def dump(level):
    """JSON with one path point and one object per line, so diffs stay readable."""
    lines = ["{"]
    for key in ("_generated", "name", "startColor", "isBonusLevel"):
        lines.append(f"  {json.dumps(key)}: {json.dumps(level[key])},")
    path = level["path"]
    lines.append('  "path": {')
    lines.append(f'    "type": {json.dumps(path["type"])}, "sampleRate": {path["sampleRate"]},')
    lines.append('    "points": [')
    pts = [f"      {json.dumps(p)}" for p in path["points"]]
    lines.append(",\n".join(pts))
    lines.append("    ]")
    lines.append("  },")
    lines.append('  "objects": [')
    objs = [f"    {json.dumps(o)}" for o in level["objects"]]
    lines.append(",\n".join(objs))
    lines.append("  ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


def generate(index, seed=None, tier=None, race_stage=False):
    config = load_config()
    gen = config["generator"]
    table = RACE_STAGES if race_stage else CAMPAIGN
    entry = dict(table.get(index, dict(seed=index, tier=3, name=f"Level {index + 1}",
                                          mix={"ColorLine": 3, "ColorGate": 2, "SplitWall": 3, "SwingRope": 3,
                                               "JumpPad": 2, "RoadPlatform": 2, "Obstacle": 3})))
    if seed is not None:
        entry["seed"] = seed
    if tier is not None:
        entry["tier"] = tier
    c, start_color = compose(index, entry, gen)
    return to_level(index, entry, c, start_color, gen)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--index", type=int, help="zero-based template number")
    parser.add_argument("--seed", type=int, help="random seed (default: the campaign's)")
    parser.add_argument("--tier", type=int, choices=range(4), help="difficulty tier 0-3 (default: the campaign's)")
    parser.add_argument("--all", action="store_true", help="every level of the campaign table and every race stage")
    parser.add_argument("--race-stage", action="store_true", help="--index names a race-challenge stage (0-4)")
    parser.add_argument("--write", action="store_true", help="write assets/levels/NNN.json instead of printing")
    args = parser.parse_args(argv)
    if args.all == (args.index is not None):
        parser.error("give --index N or --all")
    if args.all:
        jobs = [(i, False) for i in sorted(CAMPAIGN)] + [(i, True) for i in sorted(RACE_STAGES)]
    else:
        jobs = [(args.index, args.race_stage)]
    for index, race_stage in jobs:
        text = dump(generate(index, args.seed, args.tier, race_stage))
        if race_stage:
            text = text.replace(f"--index {index} ", f"--race-stage --index {index} ", 1)
        if args.write:
            folder = RACE_LEVELS if race_stage else LEVELS
            os.makedirs(folder, exist_ok=True)
            path = os.path.join(folder, f"{index:03}.json")
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            print(f"wrote {os.path.relpath(path, ROOT)}")
        else:
            sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
