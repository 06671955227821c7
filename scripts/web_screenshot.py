#!/usr/bin/python3
"""Draws the browser page in headless Chromium into PNG files, one per option
page at 1280 x 720 and the first page at a phone's width (390 pixels):

    web_screenshot.py SITE_FOLDER OUTPUT.png [FLAGS]

OUTPUT.png shows the first page; OUTPUT-enemies.png, OUTPUT-items.png,
OUTPUT-miscellaneous.png the others and OUTPUT-phone.png the narrow one.
FLAGS, when given, is typed into the flags box first (e.g. JYHGV).
"""
import functools
import http.server
import os
import shutil
import sys
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    site, output = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    flags = sys.argv[3] if len(sys.argv) > 3 else ""
    base, ext = os.path.splitext(output)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    profile = tempfile.mkdtemp(prefix="brimvale-shot-")
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--hide-scrollbars", "--user-data-dir=" + profile):
        options.add_argument(argument)
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
                              options=options)
    try:
        def load(width, height):
            driver.set_window_rect(width=width, height=height)
            # The window's outer size holds the browser's frame; make the
            # page itself the asked size.
            inner = driver.execute_script("return [window.innerWidth, window.innerHeight]")
            driver.set_window_rect(width=2 * width - inner[0], height=2 * height - inner[1])
            driver.get("http://127.0.0.1:%d/index.html" % server.server_address[1])
            WebDriverWait(driver, 30).until(
                lambda d: d.find_element(By.TAG_NAME, "html").get_attribute("data-ready"))
            if flags:
                box = driver.find_element(By.ID, "flagNumber")
                box.click()
                box.send_keys(Keys.CONTROL, "a")
                box.send_keys(flags)
                box.send_keys(Keys.TAB)
            driver.execute_script("document.activeElement.blur(); window.scrollTo(0, 0)")

        load(1280, 720)
        names = ["", "-enemies", "-items", "-miscellaneous"]
        for page, suffix in zip(["tabPage1", "tabPage2", "tabPage4", "tabPage3"], names):
            driver.find_element(By.ID, "tab-" + page).click()
            driver.execute_script("document.activeElement.blur()")
            driver.save_screenshot(base + suffix + ext)
            print(base + suffix + ext)
        load(390, 844)
        height = driver.execute_script("return document.documentElement.scrollHeight")
        driver.set_window_rect(width=driver.get_window_rect()["width"],
                               height=driver.get_window_rect()["height"] + max(0, height - 844))
        driver.save_screenshot(base + "-phone" + ext)
        print(base + "-phone" + ext)
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
