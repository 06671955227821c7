#!/usr/bin/python3
"""Draws the installed desktop entry as a desktop's application menu lists it:
the entry's icon (found in the hicolor theme as a menu looks it up) and its
name under its main category, in Chromium on the current X display (run it
under xvfb-run), into a PNG file:

    package_menu_shot.py OUTPUT.png [DESKTOP_FILE]

DESKTOP_FILE defaults to the installed /usr/share/applications/brimvale-randomizer.desktop.
Fails when the entry names no icon the theme holds.
"""
import configparser
import html
import os
import shutil
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

THEME = "/usr/share/icons/hicolor"
MENU_ICON_SIZE = 48


def entry(path):
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(path, encoding="utf-8")
    return parser["Desktop Entry"]


def icon_file(name):
    for size in ("%dx%d" % (MENU_ICON_SIZE, MENU_ICON_SIZE), "scalable"):
        for ending in (".png", ".svg"):
            path = os.path.join(THEME, size, "apps", name + ending)
            if os.path.isfile(path):
                return path
    sys.exit("the theme holds no icon named %s" % name)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    output = os.path.abspath(sys.argv[1])
    desktop = entry(sys.argv[2] if len(sys.argv) == 3 else "/usr/share/applications/brimvale-randomizer.desktop")
    category = desktop["Categories"].split(";")[0]
    page = """<!doctype html><meta charset="utf-8"><style>
body { margin: 0; font: 15px sans-serif; background: #2b2b2b; }
.menu { width: 320px; margin: 16px; background: #f4f4f4; border-radius: 6px; padding: 6px 0; }
.heading { padding: 6px 14px; color: #666; font-size: 12px; text-transform: uppercase; }
.item { display: flex; align-items: center; gap: 12px; padding: 6px 14px; background: #dfe7f5; }
.item img { width: %dpx; height: %dpx; }
.comment { color: #555; font-size: 12px; }
</style><div class="menu"><div class="heading">%s</div>
<div class="item"><img src="file://%s" alt=""><div><div>%s</div><div class="comment">%s</div></div></div></div>
""" % (MENU_ICON_SIZE, MENU_ICON_SIZE, html.escape(category), html.escape(icon_file(desktop["Icon"])),
       html.escape(desktop["Name"]), html.escape(desktop.get("Comment", "")))
    folder = tempfile.mkdtemp(prefix="brimvale-menu-")
    try:
        with open(os.path.join(folder, "menu.html"), "w", encoding="utf-8") as f:
            f.write(page)
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        for argument in ("--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                         "--disable-component-update", "--disable-sync", "--hide-scrollbars",
                         "--allow-file-access-from-files", "--user-data-dir=" + os.path.join(folder, "profile")):
            options.add_argument(argument)
        driver = webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
                                  options=options)
        try:
            driver.set_window_rect(width=420, height=300)
            driver.get("file://" + os.path.join(folder, "menu.html"))
            os.makedirs(os.path.dirname(output), exist_ok=True)
            driver.find_element("css selector", ".menu").screenshot(output)
        finally:
            driver.quit()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print(output)


if __name__ == "__main__":
    main()
