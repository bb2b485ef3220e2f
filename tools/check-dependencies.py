#!/usr/bin/env python3
"""check-dependencies.py LINKS PAGE: fails when a library of the build links or includes a library
of the project that the architecture page does not let it use, when the files of one library
include each other in a loop, or when the page and the build do not name the same libraries and
folders.

LINKS is the build's BUILD_DIR/library-links.txt ("name: linked linked ..."), which lists the
program beside the libraries; PAGE is docs/architecture.md, whose library table has the columns
library, folder, owns and may use. An include names a file from src/ (#include "view/gl/program.h")
and so the library whose folder holds it. Only the libraries a row names may be included: a use
that another library passes on is not one of its own. Whatever the table says, no library may use
one of a floor above its own."""
import re
import sys
from pathlib import Path

# The floors from the bottom up: each may use those before it, never those after it.
FLOORS = ["platform", "data", "view", "link", "app", "program"]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def floor_rank(folder):
    """The rank of the floor a folder such as src/view/model belongs to."""
    parts = Path(folder).parts
    if len(parts) < 2 or parts[0] != "src" or parts[1] not in FLOORS:
        return None
    return FLOORS.index(parts[1])


def built_links(path):
    links = {}
    for line in Path(path).read_text().splitlines():
        name, _, linked = line.partition(":")
        links[name.strip()] = set(linked.split())
    return links


def page_table(path):
    """The library table's rows: name -> (folder, set of the libraries it may use)."""
    rows = {}
    for line in Path(path).read_text().splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) != 4 or not cells[0].startswith("`zelvar"):
            continue
        name = cells[0].strip("`")
        folder = cells[1].strip("`")
        may_use = set(re.findall(r"`(zelvar_\w+)`", cells[3]))
        rows[name] = (folder, may_use)
    return rows


def includes(folder):
    """The project's includes of the sources in a folder: (file, line number, included path)."""
    found = []
    for source in sorted(folder.glob("*")):
        if source.suffix not in (".h", ".cpp"):
            continue
        for number, line in enumerate(source.read_text().splitlines(), 1):
            match = INCLUDE.match(line)
            if match:
                found.append((source, number, match.group(1)))
    return found


def table_faults(links, rows, root):
    faults = []
    for name in sorted(set(links) - set(rows)):
        faults.append(f"{name} is built but the architecture page does not list it")
    for name in sorted(set(rows) - set(links)):
        faults.append(f"{name} is listed on the architecture page but not built")
    for name in sorted(set(links) & set(rows)):
        folder, may_use = rows[name]
        is_library = name.startswith("zelvar_")
        if is_library and not folder.endswith("/" + name.removeprefix("zelvar_")):
            faults.append(f"{name} lives in {folder}, which is not named for it")
        if not (root / folder / "CMakeLists.txt").is_file():
            faults.append(f"{name}'s folder {folder} has no CMakeLists.txt")
        for linked in sorted(links[name] - may_use):
            faults.append(f"{name} links {linked}, which the architecture page does not let it use")
        rank = floor_rank(folder)
        if rank is None:
            faults.append(f"{name}'s folder {folder} is on no floor of src/")
            continue
        for used in sorted(may_use | links[name]):
            used_rank = floor_rank(rows[used][0]) if used in rows else None
            if used_rank is not None and used_rank > rank:
                faults.append(f"{name} uses {used}, which belongs to a floor above its own")
    return faults


def include_faults(name, rows, root, owners):
    """Includes of a library or the program that name a file it may not use. Returns the faults
    and the includes among its own files, as a graph of file names without their extension."""
    folder, may_use = rows[name]
    faults = []
    own = {}
    for source, number, included in includes(root / folder):
        where = f"{source.relative_to(root)}:{number}"
        target = Path("src") / included
        if not (root / target).is_file():
            faults.append(f"{where} includes {included}, which is no file of src/")
            continue
        owner = owners.get(target.parent.as_posix())
        if owner is None:
            faults.append(
                f"{where} includes {included}, whose folder the architecture page does not list")
        elif owner == name:
            own.setdefault(source.stem, set()).add(target.stem)
        elif floor_rank(rows[owner][0]) > floor_rank(folder):
            faults.append(f"{where} includes {included} of {owner}, a floor above {name}'s")
        elif owner not in may_use:
            faults.append(f"{where} includes {included} of {owner}, which the architecture page "
                          f"does not let {name} use")
    return faults, own


def loop_in(graph):
    """A loop among the files of a graph (file -> the files it includes), or None."""
    state = {}

    def visit(node, path):
        state[node] = "open"
        for nxt in sorted(graph.get(node, ())):
            if nxt == node:
                continue
            if state.get(nxt) == "open":
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                loop = visit(nxt, path + [nxt])
                if loop:
                    return loop
        state[node] = "done"
        return None

    for start in sorted(graph):
        if start not in state:
            loop = visit(start, [start])
            if loop:
                return loop
    return None


def faults_of(links, rows, root):
    faults = table_faults(links, rows, root)
    owners = {folder: name for name, (folder, _) in rows.items()}
    for name in sorted(rows):
        if floor_rank(rows[name][0]) is None or not (root / rows[name][0]).is_dir():
            continue
        found, own = include_faults(name, rows, root, owners)
        faults += found
        loop = loop_in(own)
        if loop:
            faults.append(f"the files of {name} include each other in a loop: {' -> '.join(loop)}")
    return faults


def main(links_file, page_file):
    links = built_links(links_file)
    rows = page_table(page_file)
    root = Path(page_file).resolve().parent.parent
    faults = faults_of(links, rows, root)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"{len(links)} libraries and programs link and include only what the architecture page "
          "lets them use")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
