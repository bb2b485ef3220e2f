#!/usr/bin/env python3
"""The dependency check (tools/check-dependencies.py) on a small project of its own: each case
adds files, table rows or links to it and names the fault the check must report, or none."""
import importlib.util
import io
import tempfile
import unittest
from contextlib import redirect_stdout
from pathlib import Path

CHECKER = Path(__file__).resolve().parents[2] / "tools" / "check-dependencies.py"
location = importlib.util.spec_from_file_location("check_dependencies", CHECKER)
checker = importlib.util.module_from_spec(location)
location.loader.exec_module(checker)

# name -> (folder, may use); the program sits on the top floor.
TABLE = {
    "zelvar_platform": ("src/platform", ""),
    "zelvar_grid": ("src/data/grid", "`zelvar_platform`"),
    "zelvar_other": ("src/data/other", ""),
    "zelvar_shade": ("src/view/shade", "`zelvar_grid`"),
    "zelvar-reader": ("src/program", "`zelvar_shade`"),
}
LINKS = {"zelvar_grid": "zelvar_platform", "zelvar_shade": "zelvar_grid", "zelvar-reader": "zelvar_shade"}
FILES = {
    "src/platform/base.h": "",
    "src/data/grid/grid.h": '#include "platform/base.h"\n',
    "src/data/grid/grid.cpp": '#include "data/grid/grid.h"\n',
    "src/data/other/other.h": "",
    "src/data/extra/extra.h": "",
    "src/view/shade/shade.cpp": '#include "data/grid/grid.h"\n',
    "src/program/main.cpp": '#include "view/shade/shade.cpp"\n',
}

# (case, files added or replaced, table rows replaced, links replaced, the fault or None)
CASES = [
    ("allowed includes", {}, {}, {}, None),
    ("include up a floor", {"src/data/grid/up.cpp": '#include "view/shade/shade.cpp"\n'}, {}, {},
     "src/data/grid/up.cpp:1 includes view/shade/shade.cpp of zelvar_shade, a floor above"),
    ("header up a floor", {"src/platform/base.h": '#include "data/grid/grid.h"\n'}, {}, {},
     "src/platform/base.h:1 includes data/grid/grid.h of zelvar_grid, a floor above"),
    ("include of a library beside it that it may not use",
     {"src/data/grid/side.cpp": '\n#include "data/other/other.h"\n'}, {}, {},
     "src/data/grid/side.cpp:2 includes data/other/other.h of zelvar_other, which the "
     "architecture page does not let zelvar_grid use"),
    ("include of a library used only through another",
     {"src/view/shade/base.cpp": '#include "platform/base.h"\n'}, {}, {},
     "includes platform/base.h of zelvar_platform, which the architecture page does not let "
     "zelvar_shade use"),
    ("include of an unlisted library", {"src/data/grid/x.cpp": '#include "data/extra/extra.h"\n'},
     {}, {}, "includes data/extra/extra.h, whose folder the architecture page does not list"),
    ("include of no file", {"src/data/grid/x.cpp": '#include "data/grid/gone.h"\n'}, {}, {},
     "includes data/grid/gone.h, which is no file of src/"),
    ("the program includes what it may not use",
     {"src/program/main.cpp": '#include "data/other/other.h"\n'}, {}, {},
     "src/program/main.cpp:1 includes data/other/other.h of zelvar_other, which the "
     "architecture page does not let zelvar-reader use"),
    ("files of a library in a loop",
     {"src/data/grid/a.h": "", "src/data/grid/b.h": "",
      "src/data/grid/a.cpp": '#include "data/grid/b.h"\n',
      "src/data/grid/b.cpp": '#include "data/grid/a.h"\n'}, {}, {},
     "the files of zelvar_grid include each other in a loop: a -> b -> a"),
    ("link the table does not list", {}, {}, {"zelvar_grid": "zelvar_platform zelvar_other"},
     "zelvar_grid links zelvar_other, which the architecture page does not let it use"),
    ("table allowing a use up a floor", {}, {"zelvar_platform": ("src/platform", "`zelvar_grid`")}, {},
     "zelvar_platform uses zelvar_grid, which belongs to a floor above its own"),
    ("library built but not listed", {}, {}, {"zelvar_new": ""},
     "zelvar_new is built but the architecture page does not list it"),
]


def write_project(root, files, rows, links):
    lines = ["| library | folder | owns | may use |", "|---|---|---|---|"]
    for name, (folder, may_use) in rows.items():
        lines.append(f"| `{name}` | `{folder}` | things | {may_use} |")
        (root / folder).mkdir(parents=True, exist_ok=True)
        (root / folder / "CMakeLists.txt").write_text("")
    (root / "docs").mkdir()
    (root / "docs" / "architecture.md").write_text("\n".join(lines) + "\n")
    for path, text in files.items():
        (root / path).parent.mkdir(parents=True, exist_ok=True)
        (root / path).write_text(text)
    built = {name: "" for name in rows} | links
    (root / "links.txt").write_text("".join(f"{name}: {used}\n" for name, used in built.items()))


def run_check(files, rows, links):
    with tempfile.TemporaryDirectory() as folder:
        root = Path(folder)
        write_project(root, FILES | files, TABLE | rows, LINKS | links)
        output = io.StringIO()
        with redirect_stdout(output):
            status = checker.main(root / "links.txt", root / "docs" / "architecture.md")
        return status, output.getvalue()


class CheckDependencies(unittest.TestCase):
    def test_cases(self):
        for case, files, rows, links, fault in CASES:
            with self.subTest(case):
                status, output = run_check(files, rows, links)
                if fault is None:
                    self.assertEqual(status, 0, output)
                else:
                    self.assertEqual(status, 1, output)
                    self.assertIn(fault, output)
                    # The fault found is the only one: the rest of the project is allowed.
                    self.assertEqual(len(output.splitlines()), 1, output)


if __name__ == "__main__":
    unittest.main()
