#!/usr/bin/env python3
"""Names where two state dumps of the game part: the first object (by creation order),
its component and field, and both values; then how many objects differ in all.
Exit status 0 when the dumps are the same, 1 when they differ, 2 on bad input.

With --except-moving, objects moved by the physics or the navigation libraries (those
with a NavMeshAgent, RigidBody or CharacterController, and everything under one) may
differ: only a difference anywhere else counts. That is what the same seed's level is,
as generated, when the libraries round differently on another processor."""
import json
import sys


def walk(a, b, path):
    """Yields (path, a, b) for every leaf where a and b differ, in document order."""
    if type(a) != type(b):
        yield path, a, b
    elif isinstance(a, dict):
        for k in list(a) + [k for k in b if k not in a]:
            yield from walk(a.get(k), b.get(k), path + [k])
    elif isinstance(a, list):
        for i in range(max(len(a), len(b))):
            yield from walk(a[i] if i < len(a) else None, b[i] if i < len(b) else None, path + [i])
    elif a != b:
        yield path, a, b


def describe(dump, path):
    if len(path) >= 2 and path[0] == "objects":
        obj = dump["objects"][path[1]]
        where = f'object {obj.get("id")} "{obj.get("name")}"'
        rest = path[2:]
        if len(rest) >= 2 and rest[0] == "components":
            comp = obj["components"][rest[1]]
            where += f' {comp.get("type")}'
            rest = rest[2:]
        return where + (" " + ".".join(str(p) for p in rest) if rest else "")
    return ".".join(str(p) for p in path)


MOVERS = {"NavMeshAgent", "RigidBody", "CharacterController"}


def moving(dump):
    """Indices of the objects that a mover carries (or that are one)."""
    by_id = {o["id"]: o for o in dump["objects"]}
    out = set()
    for i, o in enumerate(dump["objects"]):
        node = o
        while node is not None:
            if any(c["type"] in MOVERS for c in node["components"]):
                out.add(i)
                break
            node = by_id.get(node["parent"])
    return out


def main():
    args = sys.argv[1:]
    except_moving = "--except-moving" in args
    args = [a for a in args if a != "--except-moving"]
    if len(args) != 2:
        print("usage: dumpdiff.py [--except-moving] A.json B.json", file=sys.stderr)
        return 2
    try:
        a, b = (json.load(open(p)) for p in args)
    except (OSError, ValueError) as e:
        print(f"dumpdiff: {e}", file=sys.stderr)
        return 2
    diffs = list(walk(a, b, []))
    if except_moving and len(a.get("objects", [])) == len(b.get("objects", [])):
        movers = moving(a)
        moved = {p[1] for p, _, _ in diffs if len(p) >= 2 and p[0] == "objects" and p[1] in movers}
        diffs = [d for d in diffs if not (len(d[0]) >= 2 and d[0][0] == "objects" and d[0][1] in movers)]
        if not diffs:
            print(f"{len(a['objects']) - len(movers)} objects the same; {len(moved)} of {len(movers)} moving ones differ")
    if not diffs:
        return 0
    path, x, y = diffs[0]
    objects = {p[1] for p, _, _ in diffs if len(p) >= 2 and p[0] == "objects"}
    print(f"frame {a.get('frame')}: first difference at {describe(a, path)}: {x!r} against {y!r}")
    print(f"{len(diffs)} values differ, in {len(objects)} objects")
    return 1


if __name__ == "__main__":
    sys.exit(main())
