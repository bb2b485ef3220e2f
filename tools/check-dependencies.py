#!/usr/bin/env python3
"""check-dependencies.py LINKS PAGE: fails when a library of the build links a library of the
project that the architecture page does not let it use, or when the page and the build do not
name the same libraries and folders.

LINKS is the build's BUILD_DIR/library-links.txt ("name: linked linked ..."); PAGE is
docs/architecture.md, whose library table has the columns library, folder, owns and may use.
Whatever the table says, no library may use one of a subsystem above its own."""
import re
import sys
from pathlib import Path

# The subsystems from the bottom up: each may use those before it, never those after it.
SUBSYSTEMS = ["platform", "data", "view", "link", "app"]


def subsystem_rank(folder):
    """The rank of the subsystem a folder such as src/view/model belongs to."""
    parts = Path(folder).parts
    if len(parts) < 2 or parts[0] != "src" or parts[1] not in SUBSYSTEMS:
        return None
    return SUBSYSTEMS.index(parts[1])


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
        if len(cells) != 4 or not cells[0].startswith("`zelvar_"):
            continue
        name = cells[0].strip("`")
        folder = cells[1].strip("`")
        may_use = set(re.findall(r"`(zelvar_\w+)`", cells[3]))
        rows[name] = (folder, may_use)
    return rows


def main(links_file, page_file):
    links = built_links(links_file)
    rows = page_table(page_file)
    root = Path(page_file).resolve().parent.parent
    faults = []
    for name in sorted(set(links) - set(rows)):
        faults.append(f"{name} is built but the architecture page does not list it")
    for name in sorted(set(rows) - set(links)):
        faults.append(f"{name} is listed on the architecture page but not built")
    for name in sorted(set(links) & set(rows)):
        folder, may_use = rows[name]
        if not folder.endswith("/" + name.removeprefix("zelvar_")):
            faults.append(f"{name} lives in {folder}, which is not named for it")
        if not (root / folder / "CMakeLists.txt").is_file():
            faults.append(f"{name}'s folder {folder} has no CMakeLists.txt")
        for linked in sorted(links[name] - may_use):
            faults.append(f"{name} links {linked}, which the architecture page does not let it use")
        rank = subsystem_rank(folder)
        if rank is None:
            faults.append(f"{name}'s folder {folder} is in no subsystem of src/")
            continue
        for used in sorted(may_use | links[name]):
            used_rank = subsystem_rank(rows[used][0]) if used in rows else None
            if used_rank is not None and used_rank > rank:
                faults.append(f"{name} uses {used}, which belongs to a subsystem above its own")
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"{len(links)} libraries link only what the architecture page lets them use")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
