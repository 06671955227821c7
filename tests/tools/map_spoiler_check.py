#!/usr/bin/python3
"""The HTML spoiler in a real browser (headless Chromium driven by Selenium).

Opens the file written by brimvale-write-map-spoiler straight from disk and
checks that it loads with no console message of any level above info and no
request besides the file itself; that all eight maps and their pictures show;
that the keyboard reaches the index and every map frame; and that at a
phone's width (390 pixels) only the map frames scroll sideways, not the page.
Saves two screenshots for the README:

    map_spoiler_check.py SPOILER.html SCREENSHOT.png

SCREENSHOT.png at 1280 x 900, and SCREENSHOT-phone.png at 390 x 844.
"""
import json
import os
import shutil
import sys
import tempfile
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

SPOILER, SCREENSHOT = (os.path.abspath(a) for a in sys.argv[1:3]) if len(sys.argv) >= 3 else (None, None)


class SpoilerFileTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.profile = tempfile.mkdtemp(prefix="brimvale-spoiler-")
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update", "--disable-sync",
                         "--disable-dev-shm-usage", "--hide-scrollbars", "--window-size=1280,900",
                         "--user-data-dir=" + cls.profile):
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
        cls.driver = webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
                                      options=options)
        cls.url = "file://" + SPOILER

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.profile, ignore_errors=True)

    def load(self, width, height):
        d = self.driver
        d.set_window_size(width, height)
        d.get(self.url)
        d.get_log("performance")  # what came before this load
        d.get_log("browser")
        d.refresh()
        return d

    def test_loads_with_no_console_message_and_no_request(self):
        d = self.load(1280, 900)
        self.assertEqual(d.execute_script("return document.readyState"), "complete")
        messages = [e for e in d.get_log("browser") if e["level"] not in ("DEBUG", "INFO")]
        self.assertEqual(messages, [])
        requests = []
        for entry in d.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                requests.append(message["params"]["request"]["url"])
        self.assertEqual([url for url in requests if url != self.url and not url.startswith("data:")], [])
        maps = d.find_elements(By.CSS_SELECTOR, "svg.map")
        self.assertEqual(len(maps), 8)
        # Each embedded picture decoded (a broken PNG shows nothing).
        self.assertTrue(d.execute_script("""
            return Array.from(document.querySelectorAll('svg.map image')).every(image => {
                const box = image.getBBox(); return box.width >= 256 && box.height == 144; })"""))
        self.assertEqual(len(d.find_elements(By.CSS_SELECTOR, "svg.map image")), 7)
        self.assertIn("Drawn as a plain grid", d.find_element(By.ID, "world-4").text)
        d.save_screenshot(SCREENSHOT)

    def test_keyboard_reaches_the_index_and_every_map(self):
        d = self.load(1280, 900)
        body = d.find_element(By.TAG_NAME, "body")
        body.send_keys(Keys.TAB)
        self.assertEqual(d.switch_to.active_element.text, "World 1")
        d.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertTrue(d.execute_script("return location.hash") == "#world-1")
        reached = set()
        for _ in range(40):
            d.switch_to.active_element.send_keys(Keys.TAB)
            element = d.switch_to.active_element
            if "frame" in (element.get_attribute("class") or ""):
                reached.add(element.find_element(By.XPATH, "..").get_attribute("id"))
        self.assertEqual(reached, {"world-%d" % n for n in range(1, 9)})

    def test_a_phone_scrolls_the_maps_not_the_page(self):
        d = self.load(390, 844)
        width = d.execute_script("return document.documentElement.clientWidth")
        self.assertLessEqual(d.execute_script("return document.documentElement.scrollWidth"), width)
        frame = d.find_element(By.CSS_SELECTOR, "#world-8 .frame")
        self.assertGreater(d.execute_script("return arguments[0].scrollWidth - arguments[0].clientWidth", frame), 0)
        base, ext = os.path.splitext(SCREENSHOT)
        d.save_screenshot(base + "-phone" + ext)


if __name__ == "__main__":
    if SPOILER is None:
        print(__doc__)
        sys.exit(2)
    unittest.main(argv=sys.argv[:1], verbosity=2)
