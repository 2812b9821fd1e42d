#!/usr/bin/env python3
"""Writes the enemies' content: bodies, skins, templates, effects, controllers and clips.

The bodies are built from primitives by a few rules (a humanoid frame with its own
proportions and trimmings per creature), so they are easier to tune here than by hand.
Run from the repository root: scripts/enemy_content.py
"""
import json
import math
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")


def write(rel, data, comment=None):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if comment:
        data = {"comment": comment, **data}
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def r3(v):
    return [round(x, 3) for x in v]


def part(shape, pos, scale, color=None, rot=None):
    p = {"shape": shape, "position": r3(pos), "scale": r3(scale)}
    if rot:
        p["rotation"] = r3(rot)
    if color is None:
        p["painted"] = True
    else:
        p["color"] = color
    return p


# ---------------------------------------------------------------------------
# Humanoid frame. Feet on y = 0, facing +z, its right at +x; arms hang out at the
# side and legs stand apart, where the renderer looks for limbs to swing.

def humanoid(h=1.8, width=1.0, skin="#7a9a5a", eye="#ffe030", cloth_legs=None, head=1.0, arm_len=1.0,
             hunch=0.0, belly=1.0, claws=None, horns=0, horn_color="#e8e0c8", ears=False, helmet=None,
             spikes=0, spike_color="#222222", tail=False, wings=None, mouth="#400000", teeth=False):
    s = h / 1.8
    parts = []
    w = width
    legs = cloth_legs or skin
    # legs and feet
    for side in (-1, 1):
        x = side * 0.12 * w * s
        parts.append(part("capsule", (x, 0.45 * s, 0), (0.17 * w * s, 0.78 * s, 0.18 * w * s), legs))
        parts.append(part("box", (x, 0.05 * s, 0.05 * s), (0.17 * w * s, 0.1 * s, 0.3 * s), "#2a2420"))
    # hips, torso (painted: the skin texture is its clothes or hide)
    parts.append(part("box", (0, 0.9 * s, 0), (0.42 * w * s, 0.16 * s, 0.26 * s)))
    parts.append(part("box", (0, 1.2 * s, hunch * 0.1 * s), (0.48 * w * s, 0.55 * s, 0.28 * belly * s),
                      None, (hunch * 20, 0, 0)))
    # shoulders
    for side in (-1, 1):
        parts.append(part("sphere", (side * 0.26 * w * s, 1.42 * s, hunch * 0.12 * s),
                          (0.2 * w * s, 0.16 * s, 0.24 * s)))
    # arms: upper, fore, hand
    for side in (-1, 1):
        x = side * 0.33 * w * s
        parts.append(part("capsule", (x, 1.25 * s, 0.02 * s), (0.12 * w * s, 0.34 * arm_len * s, 0.12 * w * s), skin))
        parts.append(part("capsule", (x, (1.25 - 0.3 * arm_len) * s, 0.06 * s),
                          (0.11 * w * s, 0.32 * arm_len * s, 0.11 * w * s), skin))
        hy = (1.25 - 0.52 * arm_len) * s
        parts.append(part("sphere", (x, hy, 0.08 * s), (0.13 * w * s, 0.14 * s, 0.13 * w * s), skin))
        if claws:
            for k in (-1, 0, 1):
                parts.append(part("cone", (x + k * 0.035 * s, hy - 0.1 * s, 0.1 * s), (0.03 * s, 0.16 * s, 0.03 * s),
                                  claws, (180, 0, 0)))
    # neck and head
    hz = hunch * 0.18 * s
    hy = (1.52 + 0.16 * head) * s
    parts.append(part("cylinder", (0, 1.5 * s, hz * 0.6), (0.12 * s, 0.12 * s, 0.12 * s), skin))
    parts.append(part("sphere", (0, hy, hz), (0.3 * head * s, 0.34 * head * s, 0.32 * head * s), skin))
    for side in (-1, 1):
        parts.append(part("sphere", (side * 0.07 * head * s, hy + 0.03 * s, hz + 0.14 * head * s),
                          (0.07 * head * s, 0.05 * head * s, 0.03 * s), eye))
    parts.append(part("box", (0, hy - 0.1 * head * s, hz + 0.15 * head * s), (0.14 * head * s, 0.035 * s, 0.02 * s), mouth))
    if teeth:
        for k in (-1, 1):
            parts.append(part("cone", (k * 0.04 * s, hy - 0.12 * head * s, hz + 0.16 * head * s),
                              (0.025 * s, 0.05 * s, 0.025 * s), "#f4f0e0", (180, 0, 0)))
    if ears:
        for side in (-1, 1):
            parts.append(part("cone", (side * 0.17 * head * s, hy + 0.08 * s, hz), (0.06 * s, 0.22 * s, 0.04 * s),
                              skin, (0, 0, -side * 55)))
    if helmet:
        parts.append(part("sphere", (0, hy + 0.06 * s, hz), (0.34 * head * s, 0.28 * head * s, 0.35 * head * s), helmet))
        parts.append(part("box", (0, hy + 0.02 * s, hz + 0.16 * head * s), (0.22 * head * s, 0.05 * s, 0.03 * s), "#202830"))
    for k in range(horns):
        side = -1 if k % 2 == 0 else 1
        row = k // 2
        parts.append(part("cone", (side * (0.1 + 0.04 * row) * head * s, hy + (0.17 - 0.05 * row) * head * s,
                                   hz - 0.04 * row * s),
                          (0.06 * s, (0.22 + 0.05 * row) * s, 0.06 * s), horn_color, (-10 * row, 0, -side * (25 + 12 * row))))
    for k in range(spikes):
        side = -1 if k % 2 == 0 else 1
        row = k // 2
        parts.append(part("cone", (side * (0.22 + 0.05 * row) * w * s, (1.5 - 0.06 * row) * s, (-0.03 * row) * s),
                          (0.07 * s, 0.2 * s, 0.07 * s), spike_color, (0, 0, -side * (20 + 15 * row))))
    if tail:
        for k in range(4):
            parts.append(part("capsule", (0, (0.85 - 0.12 * k) * s, (-0.22 - 0.16 * k) * s),
                              ((0.12 - 0.02 * k) * s, 0.22 * s, (0.12 - 0.02 * k) * s), skin, (60 + 8 * k, 0, 0)))
    if wings:
        for side in (-1, 1):
            parts.append(part("box", (side * 0.45 * w * s, 1.45 * s, -0.22 * s), (0.6 * s, 0.5 * s, 0.03 * s), wings,
                              (0, side * 25, side * 20)))
            parts.append(part("cone", (side * 0.75 * w * s, 1.75 * s, -0.3 * s), (0.06 * s, 0.3 * s, 0.06 * s),
                              spike_color, (0, 0, -side * 30)))
    return parts


# Every collider of a fighting enemy sits on the "Enemy" layer and ignores it: in a
# crowd, one enemy's fists and body parts brush against its neighbours' all the time,
# and nothing in the game cares, so those pairs are never even tested.
CROWD = {"layer": "Enemy", "ignoreLayers": ["Enemy"]}


def trigger(**fields):
    return dict({"isTrigger": True}, **fields, **CROWD)


def strike_zones(h, width=1.0, reach=1.0, kick=False, armed=True):
    """The colliders a body strikes with: fists (and feet). Unarmed bodies start with them
    switched off, so a new copy cannot strike in its first frame."""
    s = h / 1.8
    zones = []
    for side, name in ((1, "RightFist"), (-1, "LeftFist")):
        zones.append({"name": name, "tag": "EnemyHit", "position": r3((side * 0.33 * width * s, 0.95 * s, 0.55 * reach * s)),
                      "components": [{"type": "BoxCollider", "fields": trigger(
                                                                       size=r3((0.3 * s, 0.35 * s, 0.9 * reach * s)))}]})
    if kick:
        zones.append({"name": "Foot", "tag": "EnemyHit", "position": r3((0.12 * s, 0.35 * s, 0.5 * reach * s)),
                      "components": [{"type": "BoxCollider", "fields": trigger(
                                                                       size=r3((0.3 * s, 0.4 * s, 0.8 * reach * s)))}]})
    if not armed:
        for z in zones:
            z["components"][0]["enabled"] = False
    return zones


def hit_zones(name, h, width, active, radius):
    """Head, middle and legs of one body, where a blow or a shot is felt. They sit apart
    from the bodies (whose colliders are on only while the enemy strikes) and stay on;
    each is at least as wide and deep as the enemy's capsule, so a blow that reaches the
    body reaches a zone in the same step and the hurt it starts knows where it landed."""
    s = h / 1.8
    across = max(0.5 * width * s, 2 * radius + 0.1)
    deep = 2 * radius + 0.1
    return {"name": name, "active": active, "children": [
        {"name": "Head", "tag": "EnemyHeadHit", "position": r3((0, 1.65 * s, 0)),
         "components": [{"type": "BoxCollider", "fields": trigger(size=r3((across, 0.4 * s, deep)))}]},
        {"name": "Middle", "tag": "EnemyMiddle", "position": r3((0, 1.15 * s, 0)),
         "components": [{"type": "BoxCollider", "fields": trigger(size=r3((across, 0.6 * s, deep)))}]},
        {"name": "Legs", "tag": "EnemyLegHit", "position": r3((0, 0.45 * s, 0)),
         "components": [{"type": "BoxCollider", "fields": trigger(size=r3((across, 0.8 * s, deep)))}]}]}


meshes = {}
materials = {}
textures = {}

# ---------------------------------------------------------------------------
# Skins of the night enemies: what the painted parts (rags, hide, armour) wear.
SKINS = {
    "EnemyRags": {"pattern": "noise", "colors": ["#4a3a2a", "#6e5a40"], "size": 32, "seed": 13},
    "EnemyToxic": {"pattern": "noise", "colors": ["#2f5a1e", "#7aa030"], "size": 32, "seed": 17},
    "EnemyBruise": {"pattern": "noise", "colors": ["#3a2046", "#7a3a6a"], "size": 32, "seed": 19},
    "EnemyScarred": {"pattern": "stripes", "colors": ["#5a1a1a", "#2a0e0e"], "size": 64, "scale": 7},
    "EnemyAsh": {"pattern": "noise", "colors": ["#3a3a3e", "#6a6a70"], "size": 32, "seed": 23},
    "EnemyRust": {"pattern": "noise", "colors": ["#6a3010", "#a05a20"], "size": 32, "seed": 29},
}
textures.update(SKINS)
textures["BossHide"] = {"pattern": "noise", "colors": ["#2a0a10", "#5a1420"], "size": 32, "seed": 31}
textures["BossMolten"] = {"pattern": "gradient", "colors": ["#ffb030", "#c02010", "#300808"], "size": 64}
textures["BossObsidian"] = {"pattern": "noise", "colors": ["#0c0c14", "#302a40"], "size": 32, "seed": 37}
textures["BossGilded"] = {"pattern": "stripes", "colors": ["#d4a020", "#3a2008"], "size": 64, "scale": 9}
textures["CampaignHide"] = {"pattern": "noise", "colors": ["#2a2a1a", "#5a5030"], "size": 32, "seed": 41}

# A faint glow keeps the night's enemies readable in the dark.
materials["EnemySkin"] = {"color": [1, 1, 1], "texture": "EnemyRags", "emission": 0.3}
materials["BossSkin"] = {"color": [1, 1, 1], "texture": "BossHide", "emission": 0.3}

# Seven night enemies, each its own kind of creature.
REGULAR = [
    ("Shambler", dict(h=1.75, skin="#7a9a5a", hunch=0.6, arm_len=1.15, teeth=True), dict(kick=False)),
    ("Brute", dict(h=2.0, width=1.45, skin="#8a6a5a", head=0.8, belly=1.4, eye="#ff4020"), dict(kick=True)),
    ("Bonewalker", dict(h=1.85, width=0.75, skin="#e8e2d0", eye="#30ff60", mouth="#1a1a1a", teeth=True), dict()),
    ("Hornfiend", dict(h=1.9, skin="#b03020", horns=2, horn_color="#f0e8d0", tail=True, eye="#ffff60"), dict(kick=True)),
    ("Clawghoul", dict(h=1.8, width=0.9, skin="#8c8aa0", arm_len=1.35, claws="#e0e0e0", hunch=0.4, eye="#a0f0ff"),
     dict(reach=1.25)),
    ("Trooper", dict(h=1.85, width=1.1, skin="#c8a080", helmet="#4a5a3a", cloth_legs="#3a4a2a", eye="#ff2020"),
     dict(kick=True)),
    ("Imp", dict(h=1.35, width=0.95, skin="#c04060", head=1.5, ears=True, horns=2, horn_color="#301010",
                 eye="#ffe000", teeth=True), dict(reach=0.9)),
]
for i, (name, body, _) in enumerate(REGULAR):
    meshes["Enemy%02d" % i] = {"parts": humanoid(**body)}

# Sixteen evening bosses, one per boss beaten so far: each bigger, darker and more
# armed than the one before.
BOSS_COLORS = ["#5a3a6a", "#6a2a5a", "#7a2040", "#8a1a2a", "#7a1010", "#5a0a0a", "#3a0a1a", "#2a0a2a",
               "#1a0a2a", "#101020", "#2a1a0a", "#3a2000", "#4a1000", "#300000", "#100008", "#000000"]
EYE_COLORS = ["#ffe030", "#ffb020", "#ff8010", "#ff4010", "#ff2000", "#ff0040", "#ff00a0", "#e000ff",
              "#a000ff", "#4040ff", "#00a0ff", "#00ffd0", "#80ff00", "#ffffff", "#ff0000", "#ff3000"]
for k in range(16):
    meshes["Boss%02d" % k] = {"parts": humanoid(
        h=2.4 + 0.13 * k, width=1.25 + 0.03 * k, skin=BOSS_COLORS[k], eye=EYE_COLORS[k], head=0.9 + 0.02 * k,
        horns=min(2 + 2 * (k // 3), 10), horn_color="#e8d8b0" if k < 8 else "#c0a040", spikes=min(2 * (k // 2), 8),
        spike_color="#1a1a1a" if k < 10 else "#d0a020", tail=k >= 5, wings="#200818" if k >= 9 else None,
        claws="#f0f0f0" if k >= 3 else None, teeth=True, hunch=0.2)}
# Shown on every boss whatever its number: a ring of fire round its feet.
aura = [part("cylinder", (0, 0.02, 0), (3.2, 0.03, 3.2), "#5a0a00")]
for a in range(12):
    ang = a * math.pi / 6
    aura.append(part("cone", (1.45 * math.cos(ang), 0.3, 1.45 * math.sin(ang)), (0.28, 0.6 + 0.2 * (a % 2), 0.28),
                     "#ff7010" if a % 2 else "#ffc030"))
meshes["BossFireRing"] = {"parts": aura}
materials["BossFireRing"] = {"color": [1, 1, 1], "emission": 0.8}

# Twelve campaign bosses, each a creature of its own (index = campaign step).
CAMPAIGN = [
    ("Rotking", dict(h=3.0, width=1.5, skin="#5a7a3a", hunch=0.5, horns=2, teeth=True, claws="#d0d0c0")),
    ("Ironjaw", dict(h=3.1, width=1.7, skin="#7a7a80", helmet="#3a3a40", spikes=4, eye="#ff3010")),
    ("Bonelord", dict(h=3.2, width=0.9, skin="#efe8d8", horns=4, eye="#30ff90", mouth="#101010", teeth=True)),
    ("Pyrehorn", dict(h=3.3, skin="#d04010", horns=6, horn_color="#201008", tail=True, eye="#ffff80")),
    ("Frostmaw", dict(h=3.3, width=1.3, skin="#a0d0f0", spikes=6, spike_color="#e0f8ff", teeth=True, eye="#2040ff")),
    ("Venomclaw", dict(h=3.4, width=1.0, skin="#60a020", arm_len=1.4, claws="#202020", tail=True, eye="#ff00ff")),
    ("Stonehulk", dict(h=3.6, width=2.0, skin="#6a6050", head=0.7, belly=1.5, eye="#ffa000")),
    ("Nightwing", dict(h=3.5, skin="#20142a", wings="#100818", horns=2, eye="#ff0030", claws="#c0c0c0")),
    ("Goldfang", dict(h=3.6, width=1.4, skin="#c09020", horns=4, horn_color="#fff0a0", teeth=True, spikes=4,
                      spike_color="#fff0a0")),
    ("Bloodreaver", dict(h=3.8, width=1.5, skin="#7a0010", claws="#f0f0f0", horns=6, tail=True, wings="#3a0008")),
    ("Voidseer", dict(h=3.9, width=1.1, skin="#1a1a3a", head=1.4, eye="#00ffff", horns=8, horn_color="#6040a0")),
    ("Dravonel", dict(h=4.4, width=1.7, skin="#2a0a0a", horns=10, horn_color="#d4a020", spikes=8,
                      spike_color="#d4a020", tail=True, wings="#1a0006", claws="#ffd040", teeth=True, eye="#ff2000")),
]
for i, (name, body) in enumerate(CAMPAIGN):
    meshes["CampaignBoss%02d" % i] = {"parts": humanoid(**body)}
    materials["CampaignBoss%02d" % i] = {"color": [1, 1, 1], "texture": "CampaignHide", "emission": 0.2}

# The titan: a giant of stone that staggers once and then sits out the level.
meshes["Titan"] = {"parts": humanoid(h=7.0, width=1.6, skin="#7a7060", head=0.8, belly=1.3, eye="#ff8020",
                                     spikes=4, spike_color="#4a4438", claws="#3a3428")}
materials["TitanSkin"] = {"color": [1, 1, 1], "texture": "EnemyAsh"}

# Downed zombies: forty-eight bodies lying about, every one a little different.
rng = random.Random(48)
ZSKINS = ["#7a9a5a", "#8aa070", "#9aa080", "#6a8a50", "#a0a890", "#8a7a6a", "#70806a", "#b0b098"]
ZCLOTH = ["#4a3a2a", "#3a4a5a", "#5a2a2a", "#2a3a2a", "#4a4a4a", "#6a5a3a", "#3a2a4a", "#2a2a2a"]
for i in range(48):
    skin = ZSKINS[rng.randrange(len(ZSKINS))]
    cloth = ZCLOTH[rng.randrange(len(ZCLOTH))]
    h = rng.uniform(1.5, 1.9)
    parts = []
    # lying on its back along +z, head toward +z
    s = h / 1.8
    parts.append(part("box", (0, 0.14 * s, 0.1 * s), (0.46 * s, 0.26 * s, 0.6 * s), cloth))
    parts.append(part("sphere", (rng.uniform(-0.05, 0.05), 0.15 * s, 0.55 * s), (0.3 * s, 0.28 * s, 0.32 * s), skin))
    for side in (-1, 1):
        spread = rng.uniform(0, 40)
        parts.append(part("capsule", (side * 0.12 * s, 0.1 * s, -0.45 * s), (0.16 * s, 0.16 * s, 0.75 * s),
                          cloth if rng.random() < 0.7 else skin, (90, side * spread * 0.4, 0)))
        arm_up = rng.random() < 0.4
        parts.append(part("capsule", (side * (0.34 + 0.1 * arm_up) * s, 0.08 * s, (0.15 + 0.4 * arm_up) * s),
                          (0.11 * s, 0.11 * s, 0.6 * s), skin, (90, side * rng.uniform(0, 50), 0)))
    if rng.random() < 0.5:
        parts.append(part("cylinder", (rng.uniform(-0.3, 0.3), 0.005, rng.uniform(-0.3, 0.5)), (0.9, 0.01, 0.7), "#5a0808"))
    meshes["ZombieDown%02d" % i] = {"parts": parts}

# The idle enemy: a ghoul that only stands about.
meshes["IdleEnemy"] = {"parts": humanoid(h=1.8, skin="#6a7a6a", hunch=0.3, teeth=True, eye="#ffa0a0",
                                         cloth_legs="#3a3030")}
materials["IdleEnemy"] = {"color": [1, 1, 1], "texture": "EnemyRags"}

# Props and effects.
meshes["EnemyBomb"] = {"parts": [part("sphere", (0, 0, 0), (0.34, 0.34, 0.34), "#1a1a1a"),
                                 part("cylinder", (0, 0.2, 0), (0.08, 0.08, 0.08), "#5a5a5a"),
                                 part("capsule", (0.03, 0.3, 0), (0.025, 0.14, 0.025), "#c8a060", (0, 0, -20)),
                                 part("sphere", (0.06, 0.38, 0), (0.06, 0.06, 0.06), "#ffb020")]}
meshes["CampaignBanner"] = {"parts": [part("cylinder", (0, 1.2, 0), (0.06, 2.4, 0.06), "#3a2a1a"),
                                      part("box", (0.28, 2.05, 0), (0.5, 0.6, 0.02), "#8a1010"),
                                      part("cone", (0, 2.5, 0), (0.1, 0.2, 0.1), "#c0a040")]}
spikes = [part("cylinder", (0, 0.02, 0), (1.6, 0.04, 1.6), "#3a1808")]
for k in range(7):
    a = k * 2 * math.pi / 7
    rr = 0 if k == 0 else 0.5
    spikes.append(part("cone", (rr * math.cos(a), 0.7, rr * math.sin(a)), (0.3, 1.4 + 0.2 * (k % 2), 0.3), "#4a1a08"))
meshes["ExoSpikes"] = {"parts": spikes}
meshes["ExoFlame"] = {"parts": [part("cylinder", (0, 0.02, 0), (1.4, 0.04, 1.4), "#2a0800"),
                                part("cone", (0, 0.9, 0), (0.9, 1.8, 0.9), "#ff6010"),
                                part("cone", (0, 0.7, 0), (0.5, 1.3, 0.5), "#ffe040")]}
materials["ExoAttack"] = {"color": [1, 1, 1], "emission": 0.7}
materials["EnemyProp"] = {"color": [1, 1, 1]}

# ---------------------------------------------------------------------------
# Templates. Stopping distances: an enemy stops where the player's fist (a metre in
# front of the player) still reaches its trigger and its own fists reach the player.

VOICE = ["enemyGrowl0", "enemyGrowl1", "enemyGrowl2", "enemyGrowl3", "enemyShriek"]
BODY = ["enemyBodyHit0", "enemyBodyHit1", "enemyBodyHit2", "enemyBodyHit3"]
NARRATION = ["enemyTaunt0", "enemyTaunt1", "enemyTaunt2"]
BOSS_VOICE = ["bossRoar0", "bossRoar1", "bossRoar2", "bossBellow"]
BOSS_NARRATION = ["bossTaunt0", "bossTaunt1"]


def sounds():
    return {"name": "Sounds", "children": [
        {"name": "Voice", "position": [0, 1.6, 0], "components": [{"type": "AudioSource", "fields": {"volume": 0.9}}]},
        {"name": "Body", "position": [0, 1.0, 0], "components": [{"type": "AudioSource", "fields": {"volume": 1.0}}]}]}


def life_label(height):
    return {"name": "LifeLabel", "position": [0, round(height + 0.5, 2), 0],
            "components": [{"type": "Text", "fields": {"text": "Life: 100", "fontSize": 18, "worldSpace": True,
                                                       "color": [1, 0.3, 0.25, 1], "alignment": "center"}}]}


def body_variant(name, mesh, material, h, active, zones, extra_children=()):
    return {"name": name, "active": active,
            "components": [{"type": "MeshRenderer", "fields": {"mesh": mesh, "material": material}}],
            "children": zones + list(extra_children)}


# The root of an enemy rides this far above the navigation mesh, at the height of the
# player's own origin (the middle of its capsule), and its parts hang below it: the
# reach of an attack is measured between the two origins, height included, so on flat
# ground it is the distance the enemy stands from the player.
RIDE = 1.05


# The body's capsule stops this far above the soles: standing on the ground, it would
# be in contact with the floor under every enemy at every step, which no one heeds (the
# struck legs keep their own collider down to the feet).
FEET = 0.3


def enemy_root(name, tag, bodies, zones, height, fields, controller, agent, extra=None, radius=0.38):
    agent = dict(agent, baseOffset=RIDE, autoBraking=False)
    comps = [
        {"type": "EnemyScript", "fields": fields},
        {"type": "Animator", "fields": {"controller": controller}},
        {"type": "NavMeshAgent", "fields": agent},
        {"type": "CapsuleCollider", "fields": trigger(radius=radius, height=round(height - FEET, 2),
                                                      center=[0, round((height + FEET) / 2 - RIDE, 2), 0])},
    ]
    label = life_label(height)
    label["position"][1] = round(label["position"][1] - RIDE, 2)
    sound = sounds()
    for c in sound["children"]:
        c["position"][1] = round(c["position"][1] - RIDE, 2)
    prop = extra or {"name": "Bomb", "active": False, "position": [0.3, 1.0, -0.25],
                     "components": [{"type": "MeshRenderer", "fields": {"mesh": "EnemyBomb", "material": "EnemyProp"}}]}
    prop["position"] = [prop["position"][0], round(prop["position"][1] - RIDE, 2), prop["position"][2]]
    children = [{"name": "Bodies", "tag": "Enemy", "position": [0, -RIDE, 0], "children": bodies}, sound, label, prop,
                {"name": "HitZones", "position": [0, -RIDE, 0], "children": zones}]
    return {"object": {"name": name, "tag": tag, "components": comps, "children": children}}


COMMON = {
    "DeathObject": "effects/EnemyDeath",
    "HurtObject": "effects/EnemyHurt",
    "FirstBlood": ["effects/FirstBlood", "effects/FirstBloodFan"],
    "EnemyBloodSpill": "effects/EnemyBlood",
}

regular_bodies = []
regular_zones = []
for i, (name, body, zone) in enumerate(REGULAR):
    regular_bodies.append(body_variant(name, "Enemy%02d" % i, "EnemySkin", body["h"], i == 0,
                                       strike_zones(body["h"], body.get("width", 1.0), armed=False, **zone)))
    regular_zones.append(hit_zones(name, body["h"], body.get("width", 1.0), i == 0, 0.38))
fields = dict(COMMON, **{
    "EnemyLife": 100, "speed": 5.0, "animeSpeed": 1.0,
    "EnemyHurtAudioClips": VOICE, "EnemyBodyHurtAudioClips": BODY, "EnemyNarationClips": NARRATION,
    "textureLists": list(SKINS.keys()), "ThisEnemy": "."})
write("templates/enemies/Enemy.json", enemy_root(
    "Enemy", "TheEnemy", regular_bodies, regular_zones, 1.9, fields, "enemy",
    {"speed": 3.5, "stoppingDistance": 1.2, "radius": 0.5, "height": 1.9, "acceleration": 12, "angularSpeed": 360}),
    "A night enemy: seven kinds of creature under Bodies, one shown per level run. Its fists (and feet) carry "
    "EnemyHit colliders; HitZones holds each kind's head, middle and legs. Followers go for the root (TheEnemy), farmers for "
    "Bodies (Enemy).")

boss_bodies = []
boss_zones = []
for k in range(16):
    h = 2.4 + 0.13 * k
    w = 1.25 + 0.03 * k
    boss_bodies.append(body_variant("Boss%02d" % k, "Boss%02d" % k, "BossSkin", h, k == 0,
                                    strike_zones(h, w, reach=1.2, kick=k >= 6)))
    boss_zones.append(hit_zones("Boss%02d" % k, h, w, k == 0, 0.8))
boss_bodies.append({"name": "FireRing", "active": False,
                    "components": [{"type": "MeshRenderer", "fields": {"mesh": "BossFireRing", "material": "BossFireRing"}}]})
boss_fields = dict(COMMON, **{
    "EnemyLife": 1000, "isBoss": True, "speed": 4.0, "animeSpeed": 0.9,
    "EnemyHurtAudioClips": BOSS_VOICE, "EnemyBodyHurtAudioClips": BODY, "EnemyNarationClips": BOSS_NARRATION,
    "textureLists": ["BossHide", "BossMolten", "BossObsidian", "BossGilded"],
    "ExoAttack": ["enemies/ExoAttack", "enemies/ExoAttackFlame"], "ThisEnemy": "."})
write("templates/enemies/EnemyBoss.json", enemy_root(
    "EnemyBoss", "TheEnemy", boss_bodies, boss_zones, 3.4, boss_fields, "bossEnemy",
    {"speed": 3.5, "stoppingDistance": 1.6, "radius": 0.8, "height": 4.5, "acceleration": 10, "angularSpeed": 240},
    radius=0.8), "The evening boss: body N for the N-th boss of the level run (sixteen, each worse), the ring of fire "
                 "on child 16. Its stomps call ExoShooting.")

for i, (name, body) in enumerate(CAMPAIGN):
    h = body["h"]
    w = body.get("width", 1.0)
    variants = []
    zones = []
    for v in range(7):
        # Seven stances of one creature: whichever body the level draws, the boss stays itself.
        variants.append(body_variant("%s%d" % (name, v), "CampaignBoss%02d" % i, "CampaignBoss%02d" % i, h, v == 0,
                                     strike_zones(h, w, reach=1.2, kick=v % 2 == 1)))
        zones.append(hit_zones("%s%d" % (name, v), h, w, v == 0, 0.7))
    f = dict(COMMON, **{
        "EnemyLife": 1000 + 200 * i, "speed": 4.0, "animeSpeed": 0.85,
        "EnemyHurtAudioClips": BOSS_VOICE, "EnemyBodyHurtAudioClips": BODY, "EnemyNarationClips": BOSS_NARRATION,
        "textureLists": ["CampaignHide"], "ExoAttack": ["enemies/ExoAttack", "enemies/ExoAttackFlame"],
        "ThisEnemy": "."})
    banner = {"name": "Banner", "active": False, "position": [round(-0.6 * w * h / 1.8, 2), 0, -0.4],
              "components": [{"type": "MeshRenderer", "fields": {"mesh": "CampaignBanner", "material": "EnemyProp"}}]}
    write("templates/enemies/Boss%02d.json" % i, enemy_root(
        name, "TheEnemy", variants, zones, h, f, "campaignBoss",
        {"speed": 3.0, "stoppingDistance": 1.5, "radius": 0.7, "height": h,
         "acceleration": 10, "angularSpeed": 240}, extra=banner, radius=0.7),
          "Campaign boss %d, %s: the level's goal, a fighter of its own (not the evening boss); its stomps "
          "call ExoShooting." % (i, name))

write("templates/enemies/ExoAttack.json", {"object": {"name": "ExoAttack", "tag": "EnemyHit", "components": [
    {"type": "MeshRenderer", "fields": {"mesh": "ExoSpikes", "material": "ExoAttack"}},
    {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1.4, 2.6, 1.4], "center": [0, 1.3, 0]}}]}},
      "Stone spikes bursting out of the ground where the boss stamps; they hurt whoever stands in them.")
write("templates/enemies/ExoAttackFlame.json", {"object": {"name": "ExoAttackFlame", "tag": "EnemyHit", "components": [
    {"type": "MeshRenderer", "fields": {"mesh": "ExoFlame", "material": "ExoAttack"}},
    {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1.2, 2.6, 1.2], "center": [0, 1.3, 0]}}]}},
      "A pillar of fire out of the ground, the boss's other stamp.")

write("templates/enemies/Titan.json", {"object": {"name": "Titan", "components": [
    {"type": "TitanScript"},
    {"type": "Animator", "fields": {"controller": "titan"}},
    {"type": "MeshRenderer", "fields": {"mesh": "Titan", "material": "TitanSkin"}},
    {"type": "CapsuleCollider", "fields": {"radius": 1.3, "height": 7, "center": [0, 3.5, 0]}}]}},
      "A stone giant that roars, staggers once as if struck and then rests for the rest of the level.")

zbodies = [{"name": "Body%02d" % i, "active": i == 0,
            "components": [{"type": "MeshRenderer", "fields": {"mesh": "ZombieDown%02d" % i, "material": "EnemySkin"}}]}
           for i in range(48)]
write("templates/enemies/ZombieDown.json", {"object": {"name": "ZombieDown", "components": [{"type": "ZombieDownScript"}],
                                                       "children": [{"name": "Bodies", "children": zbodies}]}},
      "A downed zombie: one of 48 bodies under Bodies is shown (never the first).")

write("templates/enemies/IdleEnemy.json", {"object": {"name": "IdleEnemy", "components": [
    {"type": "EnemyCrute"},
    {"type": "Animator", "fields": {"controller": "enemy"}},
    {"type": "MeshRenderer", "fields": {"mesh": "IdleEnemy", "material": "IdleEnemy"}}]}},
      "A ghoul that only stands about and breathes.")


# Effects are bursts of pieces (the props' EffectBurst flies, drops and shrinks them);
# the spawner's timed destruction ends them. An effect appears at an enemy's origin (or
# a unit above it), so each burst sits at the height it is meant for below that point.
fx_rng = random.Random(77)


def piece(i, mesh, material, offset, scale, rot=None):
    p = {"name": "P%02d" % i, "position": r3(offset), "scale": r3(scale),
         "components": [{"type": "MeshRenderer", "fields": {"mesh": mesh, "material": material, "castShadows": False}}]}
    if rot:
        p["rotation"] = r3(rot)
    return p


def scatter(n, mesh, material, size, radius=0.15, flat=False, forward=False, seed_sizes=(0.6, 1.2)):
    out = []
    for i in range(n):
        a = fx_rng.uniform(0, 2 * math.pi)
        y = 0 if flat else fx_rng.uniform(-0.4, 1.0)
        d = [math.cos(a), y, math.sin(a)]
        if forward:
            d[2] = abs(d[2]) + 0.8
        length = math.sqrt(sum(c * c for c in d)) or 1
        off = [radius * c / length for c in d]
        k = fx_rng.uniform(*seed_sizes)
        sc = [size[0] * k, size[1] * (1 if flat else k), size[2] * k]
        out.append(piece(i, mesh, material, off, sc, None if flat else [fx_rng.uniform(0, 90), fx_rng.uniform(0, 90), 0]))
    return out


def burst(name, height, fields, pieces):
    return {"name": name, "position": [0, round(height, 3), 0],
            "components": [{"type": "EffectBurst", "fields": dict(fields, destroyAtEnd=False)}], "children": pieces}


def effect(name, comment, bursts):
    write("templates/effects/%s.json" % name, {"object": {"name": name, "children": bursts}}, comment)


materials["EnemyFxSpark"] = {"color": "#ff3a20", "emission": 0.9}
materials["EnemyFxBlood"] = {"color": "#8a0610", "emission": 0.25}
materials["EnemyFxBloodBright"] = {"color": "#d0101c", "emission": 0.6}
materials["EnemyFxSmoke"] = {"color": [0.22, 0.2, 0.24, 0.7], "transparent": True, "emission": 0.1}
materials["EnemyFxBone"] = {"color": "#e8e2d0", "emission": 0.2}

effect("EnemyHurt", "Red sparks where an enemy is struck, at its chest.", [
    burst("Sparks", -0.6, {"speed": 4.0, "speedSpread": 0.6, "upSpeed": 1.5, "gravity": 8, "drag": 1.5, "spin": 360,
                           "shrinkTime": 0.4, "lifetime": 0.9},
          scatter(16, "box", "EnemyFxSpark", (0.07, 0.07, 0.07)))])
effect("EnemyBlood", "A pool of blood spreading on the ground under a hurt enemy; it soaks away.", [
    burst("Pool", -1.04, {"speed": 0.8, "speedSpread": 0.6, "gravity": 0, "drag": 6, "spin": 0, "growTime": 0.4,
                          "shrinkTime": 4, "lifetime": 15},
          scatter(7, "cylinder", "EnemyFxBlood", (0.45, 0.015, 0.38), radius=0.12, flat=True))])
effect("FirstBlood", "The burst of blood of a punch that starts bullet time.", [
    burst("Spray", -0.6, {"speed": 6.0, "speedSpread": 0.7, "upSpeed": 2.0, "gravity": 9, "drag": 1.0, "spin": 240,
                          "shrinkTime": 0.6, "lifetime": 1.6},
          scatter(26, "sphere", "EnemyFxBloodBright", (0.12, 0.12, 0.12)))])
effect("FirstBloodFan", "A fan of blood thrown forward, the other bullet-time burst.", [
    burst("Fan", -0.6, {"speed": 7.0, "speedSpread": 0.5, "upSpeed": 1.0, "gravity": 10, "drag": 1.2, "spin": 180,
                        "shrinkTime": 0.6, "lifetime": 1.5},
          scatter(20, "sphere", "EnemyFxBloodBright", (0.1, 0.1, 0.1), forward=True))])
effect("EnemyDeath", "The dark smoke and scattered bones an enemy leaves as it dies.", [
    burst("Smoke", -1.8, {"speed": 1.2, "speedSpread": 0.5, "upSpeed": 1.4, "gravity": -0.5, "drag": 1.5, "spin": 60,
                          "growTime": 0.2, "shrinkTime": 0.8, "swell": 2.5, "lifetime": 2.0},
          scatter(12, "sphere", "EnemyFxSmoke", (0.5, 0.5, 0.5), radius=0.3)),
    burst("Bones", -1.2, {"speed": 3.5, "speedSpread": 0.6, "upSpeed": 2.5, "gravity": 9.8, "drag": 0.5, "spin": 400,
                          "shrinkTime": 0.5, "lifetime": 2.0},
          scatter(8, "capsule", "EnemyFxBone", (0.06, 0.25, 0.06)))])

# ---------------------------------------------------------------------------
# Animator controllers.

def exit_to(state, t=1.0):
    return {"to": state, "exitTime": t}


def enemy_controller(boss=False, lies_dead=True, flinch=1.0):
    """`flinch` scales the hurt states: blows do not land while one plays, and a boss
    that shrugs them off sooner is struck, and strikes back, the sooner."""
    params = [{"name": n, "type": "bool"} for n in ("RUN", "ATTACK", "HURT", "HURTHEAD", "HURTMIDDLE", "HURTLEG")]
    params += [{"name": "attackRand", "type": "int"}, {"name": "enemyRand", "type": "int"}]
    attacks = [("Punch", 0, 3), ("Kick", 3, 6), ("PunchHeavy", 6, 9)]
    if boss:
        attacks = [("Punch", 0, 3), ("StompKick", 3, 6), ("Stomp", 6, 9)]
    states = [{"name": "Idle", "tag": "IDLE", "clip": "idle", "length": 1.2, "loop": True, "transitions": []},
              {"name": "Run", "tag": "Walk", "clip": "run", "length": 0.7, "loop": True,
               "events": [{"time": 0.25, "method": "FootStep"}, {"time": 0.75, "method": "FootStep"}],
               "transitions": [{"to": "Idle", "conditions": [{"param": "RUN", "op": "false"}]}]}]

    def attack_transitions():
        out = []
        for name, lo, hi in attacks:
            conds = [{"param": "ATTACK", "op": "true"}]
            if lo > 0:
                conds.append({"param": "attackRand", "op": "greater", "value": lo - 1})
            if hi < 9:
                conds.append({"param": "attackRand", "op": "less", "value": hi})
            out.append({"to": name, "conditions": conds})
        return out

    states[0]["transitions"] = attack_transitions() + [{"to": "Run", "conditions": [{"param": "RUN", "op": "true"}]}]
    states[1]["transitions"] = attack_transitions() + states[1]["transitions"]
    for name, _, _ in attacks:
        st = {"name": name, "tag": "ATTACK", "clip": name.lower(), "length": 1.1 if boss else 0.9,
              "transitions": [exit_to("Idle")]}
        if boss and "Stomp" in name:
            st["events"] = [{"time": 0.5, "method": "ExoShooting"}]
        states.append(st)
    # Hurt reactions: where the blow landed picks the flinch; a hurt no zone felt (a
    # bomb's blast) draws one by "enemyRand".
    hurts = [("HurtHead", "HURTHEAD", 0), ("HurtMiddle", "HURTMIDDLE", 1), ("HurtLeg", "HURTLEG", 2)]
    any_state = []
    for name, flag, r in hurts:
        any_state.append({"to": name, "conditions": [{"param": "HURT", "op": "true"}, {"param": flag, "op": "true"}]})
    for r in range(4):
        any_state.append({"to": "Hurt%d" % r, "conditions": [{"param": "HURT", "op": "true"},
                                                             {"param": "enemyRand", "op": "equals", "value": r}]})
    any_state.append({"to": "Hurt0", "conditions": [{"param": "HURT", "op": "true"}]})
    for name, _, _ in hurts:
        states.append({"name": name, "tag": "HURT", "clip": name.lower(), "length": round(0.6 * flinch, 2),
                       "transitions": [exit_to("Idle")]})
    for r in range(4):
        states.append({"name": "Hurt%d" % r, "tag": "HURT", "clip": "hurt%d" % r, "length": round((0.5 + 0.1 * r) * flinch, 2),
                       "transitions": [exit_to("Idle")]})
    if lies_dead:
        # Laid dead where it fell (the victory scene's beaten creature).
        params.append({"name": "Dead", "type": "bool"})
        states.append({"name": "Dead", "tag": "DEAD", "clip": "death", "length": 1.5})
        any_state.insert(0, {"to": "Dead", "conditions": [{"param": "Dead", "op": "true"}]})
    return {"parameters": params, "defaultState": "Idle", "states": states, "anyState": any_state}


write("controllers/enemy.json", {"enemy": enemy_controller()})
write("controllers/bossEnemy.json", {"bossEnemy": enemy_controller(boss=True, lies_dead=False)})
write("controllers/campaignBoss.json", {"campaignBoss": enemy_controller(boss=True, flinch=0.5)})
write("controllers/titan.json", {"titan": {
    "parameters": [{"name": "TitanIdle", "type": "bool"}],
    "defaultState": "Roar",
    "states": [
        {"name": "Roar", "clip": "roar", "length": 4.0, "loop": True,
         "transitions": [{"to": "HitStagger", "exitTime": 3.0}]},
        {"name": "HitStagger", "tag": "Hurt", "clip": "hurt", "length": 1.5,
         "transitions": [{"to": "Idle", "conditions": [{"param": "TitanIdle", "op": "true"}], "exitTime": 1.0}]},
        {"name": "Idle", "tag": "IDLE", "clip": "idle", "length": 2.5, "loop": True, "transitions": []}]}})

# ---------------------------------------------------------------------------
# Clips: cries and snarls are saw and square sweeps with grit, impacts are low
# thuds with a slap of noise, taunts are strings of snarls.

clips = {}
for i, (f0, f1, dur) in enumerate([(220, 90, 0.45), (180, 70, 0.5), (260, 110, 0.4), (150, 60, 0.6)]):
    clips["enemyGrowl%d" % i] = {"layers": [
        {"synth": "sweep", "waveform": "saw", "frequency": f0, "endFrequency": f1, "duration": dur, "noise": 0.35,
         "lowpass": 1400, "attack": 0.02, "decay": dur * 0.6, "volume": 0.8, "seed": 50 + i},
        {"synth": "sweep", "waveform": "square", "frequency": f0 * 0.5, "endFrequency": f1 * 0.5, "duration": dur,
         "lowpass": 600, "attack": 0.03, "decay": dur * 0.5, "volume": 0.5}]}
clips["enemyShriek"] = {"synth": "sweep", "waveform": "saw", "frequency": 900, "endFrequency": 380, "duration": 0.5,
                        "noise": 0.3, "lowpass": 3500, "attack": 0.01, "decay": 0.25, "volume": 0.6, "seed": 61}
for i, (lp, f) in enumerate([(700, 80), (900, 95), (550, 65), (1200, 110)]):
    clips["enemyBodyHit%d" % i] = {"layers": [
        {"synth": "noise", "duration": 0.14, "lowpass": lp, "attack": 0.001, "decay": 0.035, "seed": 70 + i},
        {"synth": "sweep", "frequency": f * 1.6, "endFrequency": f, "duration": 0.16, "attack": 0.001, "decay": 0.05,
         "volume": 0.8}]}
for i in range(3):
    layers = []
    for k in range(3 + i):
        base = 200 - 25 * k + 30 * i
        layers.append({"synth": "sweep", "waveform": "saw", "frequency": base, "endFrequency": base * 0.6,
                       "duration": 0.28, "noise": 0.3, "lowpass": 1600, "attack": 0.02, "decay": 0.15,
                       "delay": round(0.32 * k, 2), "volume": 0.7, "seed": 80 + 7 * i + k})
    clips["enemyTaunt%d" % i] = {"layers": layers}
for i, (f0, f1, dur) in enumerate([(110, 45, 1.2), (95, 40, 1.4), (130, 55, 1.0)]):
    clips["bossRoar%d" % i] = {"layers": [
        {"synth": "sweep", "waveform": "saw", "frequency": f0, "endFrequency": f1, "duration": dur, "noise": 0.45,
         "lowpass": 900, "attack": 0.08, "decay": dur * 0.5, "seed": 90 + i},
        {"synth": "noise", "duration": dur, "lowpass": 300, "attack": 0.1, "decay": dur * 0.4, "volume": 0.6,
         "seed": 95 + i}]}
clips["bossBellow"] = {"synth": "sweep", "waveform": "square", "frequency": 70, "endFrequency": 35, "duration": 1.6,
                       "noise": 0.3, "lowpass": 500, "attack": 0.1, "decay": 0.8, "seed": 99}
for i in range(2):
    clips["bossTaunt%d" % i] = {"layers": [
        {"synth": "sweep", "waveform": "saw", "frequency": 90 + 20 * k, "endFrequency": 50 + 10 * k, "duration": 0.6,
         "noise": 0.4, "lowpass": 800, "attack": 0.05, "decay": 0.3, "delay": round(0.55 * k, 2), "seed": 100 + i * 5 + k}
        for k in range(3)]}
write("clips/enemies.json", clips)
write("meshes/enemies.json", meshes, "Enemy bodies, bosses, the titan, downed zombies and the enemies' effects "
      "(written by scripts/enemy_content.py).")
write("materials/enemies.json", materials)
write("textures/enemies.json", textures, "Hides and rags of the enemies; the painted parts of their bodies wear them.")

print("enemy content written")
