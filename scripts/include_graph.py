#!/usr/bin/env python3
"""Prints the folder include graph of the engine and the desktop sources and
reports every folder cycle; exits 1 when there is one.

A folder is the directory that holds a source file, named by its path below
the module's src/ (for the layered engine, its last component: the name that
#include lines use). An include counts when its first path component names a
folder of the same module."""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".inc")


def module_folders(src):
    """Maps each include name (e.g. "py") to the directory below src that holds it."""
    folders = {}
    for root, _dirs, files in os.walk(src):
        if root != src and any(f.endswith(SOURCE_ENDINGS) for f in files):
            folders[os.path.basename(root)] = root
    return folders


def folder_graph(src):
    folders = module_folders(src)
    graph = {name: set() for name in folders}
    for name, path in folders.items():
        for entry in os.listdir(path):
            if not entry.endswith(SOURCE_ENDINGS):
                continue
            with open(os.path.join(path, entry), encoding="utf-8", errors="replace") as f:
                for target in INCLUDE.findall(f.read()):
                    head = target.split("/", 1)[0]
                    if "/" in target and head in folders and head != name:
                        graph[name].add(head)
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


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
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
