#!/usr/bin/env python3
"""Prints the folder include graph of the engine and the desktop sources and
reports every folder cycle; exits 1 when there is one. With --stages it checks
instead that the stage folders of a folder (the question reader's words,
index, reader, layout and answer) include only the stages below them, and
that every source of such a folder stands in one of its stages; exits 1 on an
include that runs back up."""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".inc")

# Folders cut into stages, each stage a folder of its own, bottom first: a
# stage includes only the stages before it here (and the layers below).
STAGED_FOLDERS = {
    "qv-engine/src/reading/ask": ("words", "index", "reader", "layout", "answer"),
}


def source_files(src):
    for root, _dirs, files in os.walk(src):
        for name in files:
            if name.endswith(SOURCE_ENDINGS):
                path = os.path.join(root, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    yield os.path.relpath(path, src).split(os.sep), INCLUDE.findall(f.read())


def folder_graph(src):
    """Maps each folder of the module to the folders of the module it includes.
    A folder is a name that include lines open with ("py" of "py/value.h"); a
    file belongs to the outermost such name on its path, so the layer
    directories above the folders, and subfolders such as figures/kinds, are
    not folders of their own."""
    files = list(source_files(src))
    heads = {target.split("/", 1)[0] for _parts, targets in files for target in targets if "/" in target}
    owned = []
    for parts, targets in files:
        folder = next((part for part in parts[:-1] if part in heads), None)
        if folder is not None:
            owned.append((folder, targets))
    graph = {folder: set() for folder, _targets in owned}
    for folder, targets in owned:
        for target in targets:
            head = target.split("/", 1)[0]
            if "/" in target and head != folder and head in graph:
                graph[folder].add(head)
    return graph


def strongly_connected(graph):
    """Tarjan's algorithm; returns the components with more than one folder."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph[node]):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            component = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                component.append(top)
                if top == node:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def stage_violations(root, folder, stages):
    """Each source of `folder` outside its stage folders, and each include of
    one stage by a stage below it, as a line to print. Includes name the
    folder by its last part ("ask/index/index.h")."""
    base = os.path.join(root, folder)
    name = os.path.basename(folder)
    order = {stage: k for k, stage in enumerate(stages)}
    found = []
    for parts, targets in source_files(base):
        here = "/".join(parts)
        if len(parts) < 2 or parts[0] not in order:
            found.append(f"  {name}/{here}: stands in no stage ({', '.join(stages)})")
            continue
        for target in targets:
            pieces = target.split("/")
            if pieces[0] != name:
                continue
            if len(pieces) < 3 or pieces[1] not in order:
                found.append(f"  {name}/{here}: includes {target}, which names no stage")
            elif order[pieces[1]] > order[parts[0]]:
                found.append(f"  {name}/{here}: includes {target}, a stage above {parts[0]}")
    return found


def check_stages(root):
    failed = False
    for folder, stages in STAGED_FOLDERS.items():
        print(f"{folder}: {' < '.join(stages)}")
        for line in stage_violations(root, folder, stages):
            failed = True
            print(line)
    return 1 if failed else 0


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if sys.argv[1:] == ["--stages"]:
        return check_stages(root)
    cycles_seen = False
    for module in ("qv-engine/src", "desktop/src"):
        graph = folder_graph(os.path.join(root, module))
        print(f"{module}:")
        for name in sorted(graph):
            print(f"  {name} -> {' '.join(sorted(graph[name])) or '(nothing)'}")
        for component in strongly_connected(graph):
            cycles_seen = True
            print(f"  CYCLE: {' '.join(component)}")
    return 1 if cycles_seen else 0


if __name__ == "__main__":
    sys.exit(main())
