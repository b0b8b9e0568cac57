#!/usr/bin/env python3
"""Makes the benchmark tree: the root, 100 folders below it and 99 subfolders
below each (10,000 folders in all), each holding 10 small files, half of them
".pub": 100,000 files."""
import os
import sys

root = sys.argv[1]
os.makedirs(root, exist_ok=True)
folders = [root]
for top in range(100):
    parent = os.path.join(root, f"group{top:02}")
    folders.append(parent)
    for sub in range(99):
        folders.append(os.path.join(parent, f"folder{sub:02}"))
files = 0
for index, folder in enumerate(folders[:10000]):
    os.makedirs(folder, exist_ok=True)
    for number in range(10):
        extension = "pub" if number % 2 == 0 else "txt"
        with open(os.path.join(folder, f"document{number}.{extension}"), "w") as out:
            out.write("x")
        files += 1
print(f"{len(folders[:10000])} folders, {files} files under {root}")
