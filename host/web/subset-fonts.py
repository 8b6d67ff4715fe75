#!/usr/bin/python3
"""Copies the game's assets for the page, with each font cut down to the glyphs the game's
texts can show: every character in the game's sources and data files, plus printable ASCII.

    subset-fonts.py ASSETS_IN ASSETS_OUT GAME_SOURCES
"""
import pathlib
import shutil
import sys

from fontTools import subset

source, target, game = (pathlib.Path(a) for a in sys.argv[1:4])

chars = {chr(c) for c in range(0x20, 0x7F)}
chars.update("\u2026\u00b7\u00d7")  # ellipsis, middle dot, times
texts = [p for p in game.rglob("*") if p.suffix in (".cpp", ".h")]
texts += [p for p in source.rglob("*") if p.suffix in (".plist", ".fnt", ".txt")]
for path in texts:
    chars.update(path.read_text(encoding="utf-8", errors="ignore"))
chars = {c for c in chars if c.isprintable() or c == " "}

tmp = target.with_name(target.name + ".tmp")
shutil.rmtree(tmp, ignore_errors=True)
# "icons" holds the desktop's window and theme icons; the page has its own.
def left_out(folder, names):
    return [n for n in names if n == ".stamp" or (pathlib.Path(folder) == source and n == "icons")]


shutil.copytree(source, tmp, ignore=left_out)
options = subset.Options()
options.layout_features = ["*"]
options.notdef_outline = True
options.hinting = False  # pixel faces: no hints needed, and they are most of a subset
options.prune_unicode_ranges = False  # this fontTools trips over unifont's ranges
fonts = sorted((source / "fonts").glob("*.otf")) + sorted((source / "fonts").glob("*.ttf"))
for font in fonts:
    f = subset.load_font(str(font), options)
    s = subset.Subsetter(options)
    s.populate(text="".join(sorted(chars)))
    s.subset(f)
    subset.save_font(f, str(tmp / "fonts" / font.name), options)
shutil.rmtree(target, ignore_errors=True)
tmp.rename(target)
(target / ".stamp").touch()
sizes = ", ".join(f"{f.name} {(target / 'fonts' / f.name).stat().st_size // 1024} KB" for f in fonts)
print(f"subset-fonts: {len(chars)} characters kept; {sizes}")
