#!/usr/bin/env python3
# Writes the generated level's authored content: content/textures/generation.json,
# content/materials/generation.json, content/meshes/generation.json and the templates
# under content/templates/generation/. Run from the repository root:
#   python3 scripts/level_content.py
# Edit here, run it, and commit the JSON it writes with it.
import os
os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
import json
T = {}
def noise(name, a, b, seed, size=64): T[name] = {"pattern": "noise", "colors": [a, b], "size": size, "seed": seed}
# ground plane
noise("PlaneGrassTex", "#4c7a30", "#5f8f3a", 31)
noise("PlaneMeadowTex", "#6b9040", "#87a850", 32)
noise("PlaneSandTex", "#c6ad78", "#d9c392", 33)
noise("PlaneDirtTex", "#6a4e33", "#7f6243", 34)
noise("PlaneSnowTex", "#d9e2ea", "#f3f6fa", 35)
# rock
noise("RockGraniteTex", "#77787a", "#96978f", 41, 32)
noise("RockSandstoneTex", "#a9835a", "#c69f70", 42, 32)
noise("RockBasaltTex", "#36363d", "#4f4f58", 43, 32)
noise("RockMossyTex", "#5a684a", "#76835e", 44, 32)
noise("RockRedTex", "#874630", "#a35d40", 45, 32)
noise("RockSlateTex", "#4c5766", "#66717f", 46, 32)
# foliage of the tiles, one per level look
noise("TerrainSpringTex", "#3f8f3a", "#5aab4c", 51, 32)
noise("TerrainSummerTex", "#2b6627", "#3d7d35", 52, 32)
noise("TerrainAutumnTex", "#c2602a", "#e0923a", 53, 32)
noise("TerrainWinterTex", "#cfdde6", "#ffffff", 54, 32)
noise("TerrainOliveTex", "#7f8544", "#9da25a", 55, 32)
noise("TerrainJungleTex", "#1c5527", "#2b7436", 56, 32)
noise("TerrainBlossomTex", "#df8db2", "#f4bcd4", 57, 32)
noise("TerrainHeatherTex", "#74467a", "#946296", 58, 32)
# tiles and props
noise("TileMeadowTex", "#4a7b2f", "#5c8e39", 61)
noise("TileSteppeTex", "#8f8a4e", "#a6a062", 62)
T["RampPlanksTex"] = {"pattern": "stripes", "colors": ["#7a5634", "#8e6841"], "size": 32, "scale": 6}
noise("CrateWoodTex", "#8a6238", "#a27646", 63, 32)
T["PlasterTex"] = {"pattern": "noise", "colors": ["#d8cdb4", "#e8dfc8"], "size": 32, "seed": 64}
T["BrickTex"] = {"pattern": "checker", "colors": ["#9a4a36", "#a85a44"], "size": 32, "scale": 8}
T["FieldRowsTex"] = {"pattern": "stripes", "colors": ["#5a3e26", "#6e8a34"], "size": 32, "scale": 5}
json.dump(dict(comment="Surfaces of the generated level: ground plane, rock, foliage, tiles and props.", **T),
          open("textures/generation.json", "w"), indent=1)

M = {}
def mat(name, tex=None, color=None, **kw):
    d = {}
    d["color"] = color if color else [1, 1, 1]
    if tex: d["texture"] = tex
    d.update(kw); M[name] = d
for n in ["Grass", "Meadow", "Sand", "Dirt", "Snow"]: mat("Plane" + n, "Plane" + n + "Tex")
for n in ["Granite", "Sandstone", "Basalt", "Mossy", "Red", "Slate"]: mat("Rock" + n, "Rock" + n + "Tex")
for n in ["Spring", "Summer", "Autumn", "Winter", "Olive", "Jungle", "Blossom", "Heather"]: mat("Terrain" + n, "Terrain" + n + "Tex")
mat("TileMeadow", "TileMeadowTex"); mat("TileSteppe", "TileSteppeTex")
mat("RampPlanks", "RampPlanksTex"); mat("CrateWood", "CrateWoodTex")
mat("Plaster", "PlasterTex"); mat("Brick", "BrickTex"); mat("FieldRows", "FieldRowsTex")
mat("CloudPuff", None, [0.97, 0.97, 1.0], emission=0.35)
mat("RainStreak", None, [0.72, 0.8, 0.95], emission=0.3)
mat("SnowFlake", None, [1, 1, 1], emission=0.6)
mat("FogBank", None, [0.82, 0.85, 0.88, 0.28], emission=0.25, transparent=True)
mat("DustCloud", None, [0.78, 0.66, 0.45, 0.35], emission=0.15, transparent=True)
mat("Bone", None, "#e8e0c8")
mat("TrapIron", None, "#4a4c52")
mat("MineralGlow", None, "#3ae0ff", emission=0.8)
mat("SignWood", None, "#6e4a2c")
mat("Lowlands", "PlaneGrassTex")
json.dump(dict(comment="Materials of the generated level. PlaneMat, RockMat and the eight Terrain looks are drawn at load.", **M),
          open("materials/generation.json", "w"), indent=1)
import math
ME = {}
TP = {}  # template path -> object
def P(shape, pos, scale, rot=None, painted=True, color=None):
    d = {"shape": shape, "position": [round(v, 3) for v in pos], "scale": [round(v, 3) for v in scale]}
    if rot: d["rotation"] = rot
    if not painted: d["painted"] = False
    if color: d["color"] = color; d["painted"] = False
    return d
def mesh(name, parts): ME[name] = {"parts": parts}

# Each (name, parts) of `table` as a mesh `prefix + name` and a template of its own at
# `folder % index`, named `label(name)`; `extra(name)` adds to obj's arguments. Returns
# the template paths in table order.
def kinds(table, prefix, folder, material, label=lambda n: n, extra=lambda n: {}):
    paths = []
    for i, (n, parts) in enumerate(table):
        mesh(prefix + n, parts)
        path = folder % i
        TP[path] = obj(label(n), prefix + n, material, **extra(n))
        paths.append(path)
    return paths

def obj(name, mesh_name, material=None, tag=None, components=(), children=None, scale=None, nav=None, collider=None):
    mr = {"type": "MeshRenderer", "fields": {"mesh": mesh_name}}
    if material: mr["fields"]["material"] = material
    o = {"name": name}
    if tag: o["tag"] = tag
    if scale is not None: o["scale"] = scale
    comps = [mr]
    if collider: comps.append(collider)
    if nav is not None: comps.append({"type": "NavMeshSource", "fields": {"walkable": nav}})
    comps += list(components)
    o["components"] = comps
    if children: o["children"] = children
    return o
def box_collider(size, center): return {"type": "BoxCollider", "fields": {"size": size, "center": center}}

BARK = "#5b4330"
# Walkers steer round a tree's trunk and walk under its crown: the navigation mesh
# reads the trees through this core, hidden inside the trunk, and not the tree itself.
mesh("TreeCore", [P("cylinder", [0, 0.5, 0], [0.12, 3, 0.12], color=BARK)])
def trunk_core():
    return {"name": "TrunkCore", "components": [{"type": "MeshRenderer", "fields": {"mesh": "TreeCore", "castShadows": False}}, {"type": "NavMeshSource", "fields": {"walkable": False}}]}
# ---- Trees of the world generator: bark and root stones painted with the level's rock; crowns keep their colours.
# Each stands on its origin with roots buried one unit, so a copy sits on the ground at any scale from 1 up.
def trunk(h, w=0.35): return [P("cylinder", [0, h / 2 - 1, 0], [w, h + 1, w]), P("sphere", [0.15, 0.04, 0.05], [0.6, 0.3, 0.55])]
trees = [
 ("Pine", trunk(1.6, 0.3) + [P("cone", [0, 2.0, 0], [1.9, 1.8, 1.9], color="#2e5a32"), P("cone", [0, 3.0, 0], [1.4, 1.5, 1.4], color="#356a38"), P("cone", [0, 3.9, 0], [0.9, 1.2, 0.9], color="#3c7a3e")]),
 ("Oak", trunk(2.0, 0.4) + [P("sphere", [0, 2.9, 0], [2.6, 2.0, 2.6], color="#3f7a2e"), P("sphere", [0.8, 2.5, 0.4], [1.5, 1.2, 1.5], color="#4a8a34"), P("sphere", [-0.7, 2.6, -0.5], [1.5, 1.3, 1.5], color="#386e29")]),
 ("Birch", trunk(2.6, 0.22)[:1] + [P("cylinder", [0, 1.3, 0], [0.24, 0.1, 0.24], color="#2a2a2a"), P("sphere", [0, 3.3, 0], [1.4, 2.2, 1.4], color="#8fb84a"), P("sphere", [0.2, 0.04, 0], [0.45, 0.25, 0.4])]),
 ("Palm", [P("cylinder", [0.15, 1.2, 0], [0.28, 4.4, 0.28], rot=[0, 0, -6]), P("sphere", [0.4, 3.5, 0], [0.6, 0.5, 0.6], color="#6b4a2a")] + [P("box", [0.4 + 1.1 * math.sin(math.radians(a)), 3.45, 1.1 * math.cos(math.radians(a))], [0.5, 0.08, 2.2], rot=[20, a, 0], color="#3f8a36") for a in (0, 72, 144, 216, 288)]),
 ("Cypress", trunk(0.8, 0.3) + [P("capsule", [0, 2.4, 0], [1.0, 3.6, 1.0], color="#24502c")]),
 ("Baobab", [P("cylinder", [0, 0.8, 0], [1.2, 3.6, 1.2]), P("cylinder", [0.5, 2.9, 0], [0.25, 0.9, 0.25], rot=[0, 0, -30]), P("cylinder", [-0.5, 2.9, 0.2], [0.25, 0.9, 0.25], rot=[0, 0, 30]), P("sphere", [0, 3.4, 0], [2.4, 0.7, 2.0], color="#5d8a33")]),
 ("Willow", trunk(1.8, 0.4) + [P("sphere", [0, 2.8, 0], [2.6, 1.6, 2.6], color="#6c9a3c"), P("cylinder", [0, 2.0, 0], [2.8, 1.6, 2.8], color="#5e8c36")]),
 ("Fir", trunk(1.0, 0.3) + [P("cone", [0, 1.6 + 0.7 * i, 0], [2.2 - 0.45 * i, 1.2, 2.2 - 0.45 * i], color=c) for i, c in enumerate(["#1f4a2e", "#24553a", "#2a603f", "#306b44"])]),
 ("Acacia", [P("cylinder", [0, 0.9, 0], [0.25, 3.8, 0.25], rot=[0, 0, 8]), P("cylinder", [0.3, 2.6, 0], [0.15, 1.2, 0.15], rot=[0, 0, -35]), P("sphere", [0.2, 3.0, 0], [3.2, 0.5, 2.8], color="#6e8f2e"), P("sphere", [0.2, 0.04, 0], [0.5, 0.3, 0.4])]),
]
TREES = kinds(trees, "GenTree", "generation/trees/Tree%02d", "RockGranite", label=lambda n: n + "Tree",
              extra=lambda n: {"collider": box_collider([0.5, 3, 0.5], [0, 0.5, 0]), "children": [trunk_core()]})

# ---- Plants of the groves, set out in rows like a field: the soil mound is painted with the level's rock.
plants = [
 ("Cabbage", [P("sphere", [0, -0.35, 0], [0.9, 0.8, 0.9]), P("sphere", [0, 0.22, 0], [0.7, 0.55, 0.7], color="#8fbc56")]),
 ("Corn", [P("sphere", [0, -0.35, 0], [0.8, 0.8, 0.8]), P("cone", [0, 0.8, 0], [0.35, 1.8, 0.35], color="#6f9a36"), P("capsule", [0.1, 1.2, 0], [0.14, 0.4, 0.14], color="#e8c640")]),
 ("Sunflower", [P("sphere", [0, -0.35, 0], [0.7, 0.8, 0.7]), P("cylinder", [0, 0.7, 0], [0.08, 1.6, 0.08], color="#5a8a2c"), P("cylinder", [0, 1.55, 0.05], [0.6, 0.1, 0.6], rot=[70, 0, 0], color="#f2c12e")]),
 ("Berry", [P("sphere", [0, -0.35, 0], [1.0, 0.8, 1.0]), P("sphere", [0, 0.35, 0], [0.9, 0.8, 0.9], color="#3d6e2e"), P("sphere", [0.25, 0.55, 0.2], [0.3, 0.25, 0.3], color="#c0304a")]),
]
PLANTS = kinds(plants, "GenPlant", "generation/plants/Plant%02d", "RockGranite")

# ---- Corner objects: rocks and ruins, painted with the level's rock. Obstacles for walking.
objects = [
 ("Boulder", [P("sphere", [0, 0.5, 0], [2.2, 1.8, 1.9]), P("sphere", [0.9, 0.3, 0.5], [1.1, 0.9, 1.0])], [2.4, 2, 2]),
 ("StandingStones", [P("box", [-0.8, 1.1, 0], [0.7, 2.6, 0.5], rot=[0, 10, 4]), P("box", [0.8, 1.1, 0.1], [0.7, 2.4, 0.5], rot=[0, -8, -3]), P("box", [0, 2.5, 0.05], [2.6, 0.45, 0.6])], [2.6, 3, 0.8]),
 ("RockSpire", [P("cone", [0, 1.4, 0], [1.6, 3.4, 1.6]), P("cone", [0.7, 0.6, 0.3], [0.9, 1.8, 0.9], rot=[0, 0, -12])], [1.6, 3, 1.6]),
 ("BrokenColumn", [P("cylinder", [0, 0.9, 0], [0.8, 2.4, 0.8]), P("box", [0, 0.05, 0], [1.3, 0.3, 1.3]), P("cylinder", [1.4, 0.25, 0.3], [0.7, 1.6, 0.7], rot=[0, 30, 90])], [2.6, 2, 1.4]),
 ("RockPile", [P("sphere", [0, 0.3, 0], [1.3, 0.9, 1.2]), P("sphere", [0.7, 0.2, 0.6], [0.9, 0.6, 0.8]), P("sphere", [-0.6, 0.2, 0.5], [0.8, 0.6, 0.9]), P("sphere", [0.1, 0.8, 0.2], [0.6, 0.5, 0.6])], [2, 1.2, 2]),
]
OBJECTS = []
for i, (n, parts, size) in enumerate(objects):
    mesh("GenRock" + n, parts)
    path = "generation/objects/Object%02d" % i
    TP[path] = obj(n, "GenRock" + n, "RockGranite", nav=False, collider=box_collider(size, [0, size[1] / 2, 0]))
    OBJECTS.append(path)

# ---- Clouds (drift slowly), small buildings, weather.
clouds = [
 [P("sphere", [0, 0, 0], [5, 2.2, 3.5]), P("sphere", [2.4, 0.5, 0.4], [3.6, 2.4, 3]), P("sphere", [-2.5, 0.3, -0.3], [3.4, 2, 2.8])],
 [P("sphere", [0, 0, 0], [7, 1.6, 4]), P("sphere", [1.5, 0.6, 0], [3.5, 1.8, 2.8]), P("sphere", [-2.2, 0.4, 0.6], [3, 1.6, 2.5]), P("sphere", [3.6, 0.1, -0.5], [2.6, 1.3, 2.2])],
 [P("sphere", [0, 0, 0], [3.6, 2.4, 3.6]), P("sphere", [1.6, -0.3, 1], [2.6, 1.6, 2.4]), P("sphere", [-1.4, -0.2, -1.2], [2.8, 1.8, 2.4])],
]
CLOUDS = []
for i, parts in enumerate(clouds):
    mesh("GenCloud%d" % i, parts)
    path = "generation/clouds/Cloud%02d" % i
    TP[path] = obj("Cloud", "GenCloud%d" % i, "CloudPuff", components=[{"type": "WeatherMotion", "fields": {"mode": "drift", "speed": 0.6 + 0.2 * i, "range": 14}}])
    CLOUDS.append(path)

ROOF = "#8a3b2e"
buildings = [
 ("Hut", [P("box", [0, 1.2, 0], [4, 2.4, 3.4]), P("cone", [0, 3.1, 0], [5.2, 1.6, 4.6], color=ROOF), P("box", [0, 0.8, 1.71], [0.9, 1.6, 0.05], color="#4a3020"), P("box", [1.3, 1.5, 1.71], [0.6, 0.6, 0.05], color="#f0d890")], [4, 2.4, 3.4], "Plaster"),
 ("Tower", [P("cylinder", [0, 2.5, 0], [3, 5, 3]), P("cone", [0, 5.9, 0], [3.6, 1.8, 3.6], color="#3a4a6a"), P("box", [0, 3.4, 1.5], [0.5, 0.8, 0.05], color="#f0d890"), P("box", [0, 0.8, 1.5], [0.9, 1.6, 0.05], color="#4a3020")], [3, 5, 3], "Brick"),
 ("Barn", [P("box", [0, 1.6, 0], [6, 3.2, 4.5]), P("box", [0, 3.6, 0], [6.2, 0.25, 3.4], rot=[35, 0, 0], color=ROOF), P("box", [0, 3.6, 0], [6.2, 0.25, 3.4], rot=[-35, 0, 0], color=ROOF), P("box", [0, 1.1, 2.26], [2.2, 2.2, 0.05], color="#6a2a20"), P("box", [0, 1.1, 2.28], [2.2, 0.15, 0.05], color="#e8e0d0")], [6, 3.2, 4.5], "Plaster"),
]
BUILDINGS = []
for i, (n, parts, size, m) in enumerate(buildings):
    mesh("GenBuilding" + n, parts)
    path = "generation/buildings/Building%02d" % i
    TP[path] = obj(n, "GenBuilding" + n, m, nav=False, collider=box_collider(size, [0, size[1] / 2, 0]))
    BUILDINGS.append(path)

import random
rnd = random.Random(5)
def column(n, radius, top, shape, size):
    out = []
    for k in range(n):
        a = rnd.uniform(0, 2 * math.pi); r = radius * math.sqrt(rnd.random())
        out.append({"name": "Drop", "position": [round(r * math.cos(a), 2), round(rnd.uniform(0, top), 2), round(r * math.sin(a), 2)],
                    "components": [{"type": "MeshRenderer", "fields": {"mesh": shape, "castShadows": False}}]})
    return out
mesh("GenRainStreak", [P("box", [0, 0, 0], [0.04, 0.9, 0.04])])
mesh("GenSnowFlake", [P("sphere", [0, 0, 0], [0.14, 0.14, 0.14])])
mesh("GenFogPuff", [P("sphere", [0, 1.0, 0], [9, 2.2, 6.5]), P("sphere", [4.5, 0.8, 1.5], [5.5, 1.6, 4.5])])
mesh("GenDustDevil", [P("cone", [0, 2.0, 0], [2.6, 4.0, 2.6], rot=[180, 0, 0]), P("sphere", [0, 0.4, 0], [3.5, 0.8, 3.5])])
def weather(name, mat, children=None, mesh_name=None, motion=None):
    o = {"name": name, "components": []}
    if mesh_name: o["components"].append({"type": "MeshRenderer", "fields": {"mesh": mesh_name, "material": mat, "castShadows": False}})
    o["components"].append({"type": "WeatherMotion", "fields": motion})
    if children:
        for c in children: c["components"][0]["fields"]["material"] = mat
        o["children"] = children
    return o
WEATHER = ["generation/weather/Rain", "generation/weather/Snow", "generation/weather/Fog", "generation/weather/Dust"]
TP[WEATHER[0]] = weather("Rain", "RainStreak", column(36, 5, 12, "GenRainStreak", 0), motion={"mode": "fall", "speed": 14, "top": 12})
TP[WEATHER[1]] = weather("Snow", "SnowFlake", column(40, 6, 10, "GenSnowFlake", 0), motion={"mode": "fall", "speed": 1.6, "top": 10, "sway": 0.6})
TP[WEATHER[2]] = weather("Fog", "FogBank", mesh_name="GenFogPuff", motion={"mode": "drift", "speed": 1.2, "range": 10})
TP[WEATHER[3]] = weather("Dust", "DustCloud", mesh_name="GenDustDevil", motion={"mode": "swirl", "speed": 220, "range": 8})

# ---- Tile decoration. Foliage is painted with the terrain look the player drew.
ftrees = [
 ("Round", [P("cylinder", [0, -0.1, 0], [0.16, 1.8, 0.16], color=BARK), P("sphere", [0, 1.25, 0], [1.3, 1.2, 1.3]), P("sphere", [0.35, 1.0, 0.2], [0.8, 0.7, 0.8])]),
 ("Cone", [P("cylinder", [0, -0.35, 0], [0.15, 1.3, 0.15], color=BARK), P("cone", [0, 0.85, 0], [1.2, 1.5, 1.2]), P("cone", [0, 1.6, 0], [0.8, 1.0, 0.8])]),
 ("Tall", [P("cylinder", [0, 0.0, 0], [0.13, 2.0, 0.13], color=BARK), P("capsule", [0, 1.55, 0], [0.75, 1.5, 0.75])]),
 ("Wide", [P("cylinder", [0, -0.1, 0], [0.18, 1.8, 0.18], color=BARK), P("sphere", [0, 1.1, 0], [1.8, 0.7, 1.8]), P("sphere", [0, 1.45, 0], [1.1, 0.55, 1.1])]),
 ("Shrub", [P("cylinder", [0, -0.6, 0], [0.12, 0.8, 0.12], color=BARK), P("sphere", [0, 0.2, 0], [1.0, 0.85, 1.0]), P("sphere", [0.3, 0.1, 0.25], [0.6, 0.55, 0.6])]),
]
FTREES = kinds(ftrees, "TileTree", "generation/foliage/Tree%02d", "TerrainSpring", label=lambda n: n + "Tree",
               extra=lambda n: {"collider": box_collider([0.3, 2, 0.3], [0, 0, 0]), "children": [trunk_core()]})
# Ground cover of MainTerrain, grown three to six times: its base sits a third of a unit down.
fplants = [
 ("Fern", [P("box", [0.12 * math.sin(math.radians(a)), 0.05, 0.12 * math.cos(math.radians(a))], [0.1, 0.02, 0.5], rot=[-35, a, 0]) for a in range(0, 360, 120)]),
 ("Tuft", [P("cone", [0.05 * math.sin(a), -0.1, 0.05 * math.cos(a)], [0.1, 0.55, 0.1], rot=[15 * math.cos(a), 0, 15 * math.sin(a)]) for a in [0, 2.1, 4.2]]),
 ("Mound", [P("sphere", [0, -0.1, 0], [0.6, 0.45, 0.55]), P("sphere", [0.2, 0.0, 0.15], [0.35, 0.3, 0.35])]),
]
FPLANTS = kinds(fplants, "TilePlant", "generation/foliage/Plant%02d", "TerrainSpring")
# Tall flowers of RandomGround (hollyhock-like heads), on stems that reach the ground
# from one unit up.
flowers = [
 ("Poppies", "#d8302a"), ("Daisies", "#f4f0e0"), ("Bluebells", "#5a6ad8"),
]
FLOWERS = []
for i, (n, c) in enumerate(flowers):
    parts = []
    for k, (x, z) in enumerate([(0, 0), (0.25, 0.15), (-0.15, -0.2)]):
        h = 0.3 + 0.1 * (k % 3)
        parts += [P("cylinder", [x, (h - 1) / 2, z], [0.05, h + 1, 0.05], color="#4f8a2e"), P("sphere", [x, h, z], [0.32, 0.2, 0.32], color=c)]
    mesh("TileFlowers" + n, parts)
    path = "generation/foliage/Flowers%02d" % i
    TP[path] = obj(n, "TileFlowers" + n)
    FLOWERS.append(path)

# Skulls on stakes, crates half sunk, minerals, traps, the farm plot.
skulls = [
 ("SkullStake", [P("cylinder", [0, -0.45, 0], [0.08, 1.1, 0.08], color="#5a4030"), P("sphere", [0, 0.22, 0], [0.36, 0.34, 0.4]), P("box", [0, 0.08, 0.08], [0.24, 0.12, 0.22]), P("sphere", [0.08, 0.25, 0.17], [0.09, 0.09, 0.06], color="#151010"), P("sphere", [-0.08, 0.25, 0.17], [0.09, 0.09, 0.06], color="#151010")]),
 ("HornedSkull", [P("cylinder", [0, -0.45, 0], [0.1, 1.1, 0.1], color="#5a4030"), P("sphere", [0, 0.25, 0], [0.4, 0.36, 0.5]), P("cone", [0.25, 0.45, 0], [0.1, 0.4, 0.1], rot=[0, 0, -40]), P("cone", [-0.25, 0.45, 0], [0.1, 0.4, 0.1], rot=[0, 0, 40]), P("sphere", [0.09, 0.28, 0.2], [0.1, 0.1, 0.06], color="#151010"), P("sphere", [-0.09, 0.28, 0.2], [0.1, 0.1, 0.06], color="#151010")]),
 ("BonePile", [P("sphere", [0, -0.85, 0], [0.35, 0.3, 0.38]), P("cylinder", [0.3, -0.92, 0.1], [0.07, 0.6, 0.07], rot=[0, 40, 90]), P("cylinder", [-0.25, -0.93, -0.1], [0.07, 0.5, 0.07], rot=[0, -30, 90]), P("sphere", [0.07, -0.82, 0.15], [0.08, 0.08, 0.05], color="#151010")]),
]
SKULLS = kinds(skulls, "Tile", "generation/skulls/Skull%02d", "Bone")
mesh("TileCrate", [P("box", [0, -0.5, 0], [1, 1, 1]), P("box", [0, -0.5, 0.505], [1.02, 0.12, 0.02], color="#5a3e22"), P("box", [0, -0.5, -0.505], [1.02, 0.12, 0.02], color="#5a3e22")])
mesh("TileBarrel", [P("cylinder", [0, -0.5, 0], [0.8, 1, 0.8]), P("cylinder", [0, -0.2, 0], [0.84, 0.08, 0.84], color="#3a3a3a"), P("cylinder", [0, -0.8, 0], [0.84, 0.08, 0.84], color="#3a3a3a")])
BOXES = ["generation/boxes/Crate", "generation/boxes/Barrel"]
TP[BOXES[0]] = obj("Crate", "TileCrate", "CrateWood", nav=False, collider=box_collider([1, 1, 1], [0, -0.5, 0]))
TP[BOXES[1]] = obj("Barrel", "TileBarrel", "CrateWood", nav=False, collider=box_collider([0.8, 1, 0.8], [0, -0.5, 0]))
mesh("TileMineral", [P("box", [0, -0.9, 0], [1.2, 0.3, 1.0], color="#5a5a60"), P("cone", [0, -0.3, 0], [0.35, 1.2, 0.35]), P("cone", [0.3, -0.5, 0.1], [0.25, 0.8, 0.25], rot=[0, 0, -25]), P("cone", [-0.25, -0.5, -0.1], [0.25, 0.9, 0.25], rot=[10, 0, 25])])
# Farmers mine ore wherever they find it, so a tile's ore is a mine entrance to them.
TP["generation/Mineral"] = obj("Mineral", "TileMineral", "MineralGlow", tag="MINEENTRANCE",
                               collider={"type": "BoxCollider", "fields": {"isTrigger": True, "size": [2.6, 2.0, 2.6], "center": [0, -0.3, 0]}})
traps = [
 ("SpikeTotem", [P("cylinder", [0, -1.5, 0], [0.5, 3, 0.5], color="#4a3426")] + [P("cone", [0.35 * math.sin(math.radians(a)), -0.4 - 0.8 * (k % 2), 0.35 * math.cos(math.radians(a))], [0.12, 0.6, 0.12], rot=[90, a, 0]) for k, a in enumerate(range(0, 360, 45))] + [P("cone", [0, 0.2, 0], [0.3, 0.6, 0.3])]),
 ("BladeMill", [P("cylinder", [0, -1.5, 0], [0.3, 3, 0.3], color="#4a3426"), P("box", [0, 0, 0], [2.4, 0.06, 0.3], rot=[0, 0, 0]), P("box", [0, 0, 0], [2.4, 0.06, 0.3], rot=[0, 90, 0]), P("sphere", [0, 0, 0], [0.35, 0.35, 0.35])]),
 ("CageTrap", [P("box", [0, -2.6, 0], [1.6, 0.2, 1.6]), P("cylinder", [0.7, -1.8, 0.7], [0.08, 1.6, 0.08]), P("cylinder", [-0.7, -1.8, 0.7], [0.08, 1.6, 0.08]), P("cylinder", [0.7, -1.8, -0.7], [0.08, 1.6, 0.08]), P("cylinder", [-0.7, -1.8, -0.7], [0.08, 1.6, 0.08])]),
]
TRAPS = kinds(traps, "Tile", "generation/traps/Trap%02d", "TrapIron", extra=lambda n: {
    "nav": False, "collider": box_collider([0.6, 3, 0.6], [0, -1.5, 0]),
    "components": [{"type": "WeatherMotion", "fields": {"mode": "swirl", "speed": 90, "range": 0}}] if n == "BladeMill" else []})
# The farm: a fenced plot of crop rows, its soil just above the ground.
fparts = [P("box", [0, -0.93, 0], [6, 0.12, 4])]
for x in (-3, 3):
    fparts.append(P("box", [x, -0.55, 0], [0.1, 0.1, 4.1], color="#7a5a36"))
for z in (-2, 2):
    fparts.append(P("box", [0, -0.55, z], [6.1, 0.1, 0.1], color="#7a5a36"))
for x, z in [(-3, -2), (3, -2), (-3, 2), (3, 2), (0, -2), (0, 2)]:
    fparts.append(P("box", [x, -0.6, z], [0.15, 0.8, 0.15], color="#6a4a2a"))
fparts.append(P("box", [-2.2, -0.2, -1.3], [0.7, 0.9, 0.05], color="#e8e0c8"))  # scarecrow-ish sign
mesh("TileFarm", fparts)
TP["generation/Farm"] = obj("Farm", "TileFarm", "FieldRows")

# ---- The ramp that joins tiles of different heights.
mesh("GenRamp", [P("box", [0, 0, 0], [1, 1, 1])])
TP["generation/Ramp"] = {"name": "Ramp", "components": [{"type": "MeshRenderer", "fields": {"mesh": "GenRamp", "material": "RampPlanks"}}, {"type": "BoxCollider"}, {"type": "NavMeshSource", "fields": {"walkable": True}}]}

# ---- Tiles: 65 x 65 plateaus. The walking surface is at the origin; the cliff goes 16 down.
DEPTH = 16
def tile(name, mat, cliff, rim, features):
    parts = [P("box", [0, -0.02 - DEPTH / 2, 0], [65, DEPTH, 65], color=cliff), P("plane", [0, 0, 0], [65, 1, 65])]
    mesh("Tile" + name, parts)
    children = []
    for k, f in enumerate(features):
        children.append(f)
    label = {"name": "LocationLabel", "position": [-5, 6.5, -12], "components": [{"type": "Text", "fields": {"text": "", "worldSpace": True, "fontSize": 54, "color": [1, 0.95, 0.75, 1], "alignment": "center"}}, {"type": "ShowWhenNear", "fields": {"range": 75}}]}
    children.append(label)
    assert len(children) == 18, len(children)
    o = obj(name, "Tile" + name, mat, tag="theGround", nav=True, collider=box_collider([65, DEPTH, 65], [0, -DEPTH / 2, 0]), children=children, components=decorators())
    return o
TERRAIN = ["Terrain" + n for n in ["Spring", "Summer", "Autumn", "Winter", "Olive", "Jungle", "Blossom", "Heather"]]
# ---- Pickups as placed: the authored pickups (templates/pickups/) stand on their origin,
# as the scene lays them on the ground. The decorators place theirs 1 m above their tile
# (RandomGround's weapon 2 m): each gets a copy whose origin stands that far above its
# base, so the pickup stands on the ground. The root's collider and mesh and every
# direct child go down by the lift; the mesh as a lowered copy of the authored one.
# An enemy leaves its drop at its own origin, above its feet by its agent's offset and
# by however true the mesh under it is: drops keep their base at the origin and settle
# onto the ground below at set-up.
GEAR_MESHES = json.load(open("meshes/gear.json"))
def lifted(source, lift, path, settle=False):
    o = json.load(open("templates/pickups/%s.json" % source))["object"]
    if settle: o["components"].append({"type": "SettleOnGround"})
    tag = "%03d" % round(lift * 100)
    for c in o.get("components", []):
        f = c.get("fields", {})
        if c["type"] == "BoxCollider":
            centre = f.get("center", [0, 0, 0])
            f["center"] = [centre[0], round(centre[1] - lift, 3), centre[2]]
        if c["type"] == "MeshRenderer" and "mesh" in f and lift:
            parts = [dict(pt, position=[pt["position"][0], round(pt["position"][1] - lift, 3), pt["position"][2]])
                     for pt in GEAR_MESHES[f["mesh"]]["parts"]]
            f["mesh"] = f["mesh"] + "Lift" + tag
            mesh(f["mesh"], parts)
    for ch in o.get("children", []):
        at = ch.get("position", [0, 0, 0])
        ch["position"] = [at[0], round(at[1] - lift, 3), at[2]]
    TP["generation/pickups/" + path] = o
    return "generation/pickups/" + path
DECORATION_LIFT = 1.0
FOOD = lifted("Food", DECORATION_LIFT, "Food")
WEAPON = lifted("WeaponCollect", DECORATION_LIFT, "WeaponCollect")
WEAPON_HIGH = lifted("WeaponCollect", 2 * DECORATION_LIFT, "WeaponCollectHigh")
for drop in ["Food", "WeaponCollect", "TimeCrystal"]: lifted(drop, 0, drop + "Drop", settle=True)
def decorators():
    main = {"Skulls": SKULLS, "Trees": FTREES, "Plants": FPLANTS, "Boxes": BOXES, "MINERAL": "generation/Mineral", "Materials": TERRAIN,
            "Food": FOOD, "Weapon": WEAPON}
    ground = {"Trees": FTREES, "Plants": FLOWERS, "Skulls": SKULLS, "FARM": "generation/Farm", "Trap": TRAPS, "TheBox": BOXES,
              "Food": FOOD, "Weapon": WEAPON_HIGH}
    return [{"type": "MainTerrain", "fields": main}, {"type": "RandomGround", "fields": ground}]
def feature(name, mesh_name, pos, rot=0, mat=None, nav=False, collider=None, scale=None):
    f = {"name": name, "position": pos, "rotation": [0, rot, 0], "components": [{"type": "MeshRenderer", "fields": {"mesh": mesh_name}}]}
    if mat: f["components"][0]["fields"]["material"] = mat
    if scale: f["scale"] = scale
    if collider: f["components"].append(collider)
    f["components"].append({"type": "NavMeshSource", "fields": {"walkable": nav}})
    return f
mesh("TileSignpost", [P("cylinder", [0, 1.6, 0], [0.3, 3.2, 0.3]), P("box", [0, 3.0, 0], [2.6, 0.9, 0.15]), P("box", [0, 0.1, 0], [1.2, 0.2, 1.2], color="#6a6a6a")])
mesh("TileLamp", [P("cylinder", [0, 1.5, 0], [0.15, 3, 0.15], color="#2a2a2e"), P("sphere", [0, 3.1, 0], [0.45, 0.45, 0.45], color="#ffe9a0")])
mesh("TileCornerRock", [P("sphere", [0, 0.6, 0], [3.4, 2.2, 3.0]), P("sphere", [1.2, 0.3, 0.8], [1.8, 1.2, 1.6])])
mesh("TileRimStones", [P("box", [x, 0.25, 0], [1.2, 0.6, 0.9], rot=[0, 17 * x, 0]) for x in (-6, -2, 2, 6)])
mesh("TileWell", [P("cylinder", [0, 0.4, 0], [1.8, 0.8, 1.8], color="#7a7a7a"), P("cylinder", [0, 0.75, 0], [1.5, 0.1, 1.5], color="#3a6ab0"), P("cylinder", [0.8, 1.2, 0], [0.1, 1.6, 0.1], color="#5a4030"), P("cylinder", [-0.8, 1.2, 0], [0.1, 1.6, 0.1], color="#5a4030"), P("cone", [0, 2.2, 0], [2.2, 0.6, 2.2], color="#8a3b2e")])
mesh("TileHay", [P("cylinder", [0, 0.6, 0], [1.2, 1.2, 1.2], rot=[0, 0, 90], color="#d8b850")])
def features(lampTint):
    fs = []
    # 0-3: rim stones along the cliff tops, one side each
    # off the middle of each side, where ramps to the neighbours arrive
    for k, (x, z, r) in enumerate([(17, 30.5, 0), (30.5, -17, 90), (-17, -30.5, 0), (-30.5, 17, 90)]):
        fs.append(feature("RimStones%d" % k, "TileRimStones", [x, 0, z], r, "RockGranite", collider=None))
    # 4-7: corner rocks
    for k, (x, z) in enumerate([(27, 27), (-27, 27), (27, -27), (-27, -27)]):
        fs.append(feature("CornerRock%d" % k, "TileCornerRock", [x, 0, z], 30 * k, "RockGranite", collider=box_collider([3.4, 2.2, 3.0], [0, 0.6, 0])))
    # 8-11: lamps
    for k, (x, z) in enumerate([(8, 8), (-8, 8), (8, -8), (-8, -8)]):
        fs.append(feature("Lamp%d" % k, "TileLamp", [x, 0, z], 0, collider=box_collider([0.3, 3, 0.3], [0, 1.5, 0])))
    # 12: the signpost the name floats above, off the middle where the start tile meets the player
    fs.append(feature("Signpost", "TileSignpost", [-5, 0, -12], 0, "SignWood", collider=box_collider([0.4, 3.2, 0.4], [0, 1.6, 0])))
    # 13: a well, 14-16: hay bales
    fs.append(feature("Well", "TileWell", [-14, 0, 16], 0, collider=box_collider([1.8, 1, 1.8], [0, 0.5, 0])))
    for k, (x, z) in enumerate([(18, -15), (19.5, -13), (-20, -18)]):
        fs.append(feature("Hay%d" % k, "TileHay", [x, 0, z], 25 * k, collider=box_collider([1.2, 1.2, 1.2], [0, 0.6, 0])))
    return fs
TP["generation/Tile0"] = tile("Tile0", "TileMeadow", "#6e5a44", "", features(0))
TP["generation/Tile1"] = tile("Tile1", "TileSteppe", "#7a6a50", "", features(1))

# ---- The far mountains (scene objects): painted with the level's rock, snow on top.
mesh("GenMountain", [P("cone", [0, 0.5, 0], [1, 1, 1]), P("cone", [0.35, 0.3, 0.2], [0.6, 0.6, 0.6]),
                     P("cone", [-0.38, 0.27, -0.1], [0.55, 0.55, 0.6]), P("cone", [0, 0.86, 0], [0.28, 0.28, 0.28], color="#f2f4f8")])

for path, o in TP.items():
    f = os.path.join("templates", path + ".json")
    os.makedirs(os.path.dirname(f), exist_ok=True)
    json.dump({"object": o}, open(f, "w"), indent=1)
json.dump(dict(comment="Meshes of the generated level: scenery of the world generator, tiles and their decoration.", **ME), open("meshes/generation.json", "w"), indent=1)
print(len(TP), "templates", len(ME), "meshes")
