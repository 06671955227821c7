#!/usr/bin/python3
"""The HTML spoiler in a real browser (headless Chromium driven by Selenium).

Opens the file written by brimvale-write-map-spoiler straight from disk and
checks that it loads with no console message of any level above info and no
request besides the file itself; that all eight maps and their pictures show;
that no name on a map overlaps another name, a mark, a pipe line or a number, or is cut
at the map's edge (the boxes the browser gives the drawn texts); that each
map's legend explains every badge it shows and how places are numbered;
that the keyboard reaches the index and every map frame; and that at a
phone's width (390 pixels) only the map frames scroll sideways, not the page.
Saves two screenshots for the user's guide:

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

    def test_names_on_the_maps_cover_nothing_and_are_not_cut(self):
        # The boxes the browser gives the drawn texts, in each map's own units.
        d = self.load(1280, 900)
        found = d.execute_script("""
            const over = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width &&
                                   a.y < b.y + b.height && b.y < a.y + a.height;
            // Whether a segment runs through the inside of a box (Liang-Barsky).
            const crosses = (l, b) => {
              const dx = l.x2 - l.x1, dy = l.y2 - l.y1;
              let t0 = 0, t1 = 1;
              for (const [p, q] of [[-dx, l.x1 - b.x], [dx, b.x + b.width - l.x1],
                                    [-dy, l.y1 - b.y], [dy, b.y + b.height - l.y1]]) {
                if (p === 0) { if (q <= 0) return false; continue; }
                const t = q / p;
                if (p < 0) t0 = Math.max(t0, t); else t1 = Math.min(t1, t);
                if (t0 >= t1) return false;
              }
              return true;
            };
            const problems = [];
            let names = 0;
            for (const svg of document.querySelectorAll('svg.map')) {
              const world = svg.closest('section').id;
              const view = svg.viewBox.baseVal;
              const marks = [];
              const within = (a, b) => a.x >= b.x && a.y >= b.y && a.x + a.width <= b.x + b.width &&
                                       a.y + a.height <= b.y + b.height;
              svg.querySelectorAll('g.spot rect').forEach((r) => {
                const b = r.getBBox();  // its stroke reaches one unit out, and in
                marks.push({what: 'a spot', x: b.x - 1, y: b.y - 1, width: b.width + 2, height: b.height + 2,
                            inside: {x: b.x + 1, y: b.y + 1, width: b.width - 2, height: b.height - 2}});
              });
              const box = (e, what) => { const b = e.getBBox(); return {what, x: b.x, y: b.y, width: b.width, height: b.height}; };
              svg.querySelectorAll('circle').forEach((c) => marks.push(box(c, 'a circle')));
              svg.querySelectorAll('g.numbers text').forEach((t) => marks.push(box(t, 'number ' + t.textContent)));
              const pipes = Array.from(svg.querySelectorAll('g.pipe line')).map((l) => ({
                x1: l.x1.baseVal.value, y1: l.y1.baseVal.value, x2: l.x2.baseVal.value, y2: l.y2.baseVal.value,
                half: l.getAttribute('stroke-width') / 2}));
              const texts = Array.from(svg.querySelectorAll('g.level text'));
              texts.forEach((t, i) => {
                ++names;
                const b = t.getBBox();
                const name = world + ' ' + t.textContent;
                if (b.x < 0 || b.y < view.y || b.x + b.width > view.x + view.width ||
                    b.y + b.height > view.y + view.height) problems.push(name + ' is cut at the edge');
                // The monospace advance the placer counts with holds for the font drawn.
                if (t.getComputedTextLength() > t.textContent.length * 0.62 * 7 + 0.01)
                  problems.push(name + ' is wider than its place: ' + t.getComputedTextLength());
                pipes.forEach((l) => {
                  const wide = {x: b.x - l.half, y: b.y - l.half, width: b.width + 2 * l.half,
                                height: b.height + 2 * l.half};
                  if (crosses(l, wide)) problems.push(name + ' covers a pipe line');
                });
                texts.slice(0, i).forEach((u) => {
                  if (over(b, u.getBBox())) problems.push(name + ' overlaps ' + u.textContent);
                });
                // A numbered name may stand inside a spot's outline.
                const number = /^#\d+$/.test(t.textContent);
                marks.forEach((m) => {
                  if (over(b, m) && !(number && m.inside && within(b, m.inside)))
                    problems.push(name + ' covers ' + m.what);
                });
              });
            }
            return {names, problems};""")
        self.assertGreater(found["names"], 50)
        self.assertEqual(found["problems"], [])

    def test_each_map_has_a_legend_for_every_badge_it_shows(self):
        d = self.load(1280, 900)
        missing = d.execute_script("""
            const missing = [];
            for (const section of document.querySelectorAll('section[id^=world-]')) {
              const legend = section.querySelector('.legend');
              const explained = legend ? Array.from(legend.querySelectorAll('svg.symbol text'))
                                                .map((t) => t.textContent) : [];
              for (const badge of section.querySelectorAll('svg.map g.object text'))
                if (!explained.includes(badge.textContent)) missing.push(section.id + ' ' + badge.textContent);
              if (!legend || !legend.textContent.includes('screen 1, row 8, column 3'))
                missing.push(section.id + ' how places are numbered');
            }
            return missing;""")
        self.assertEqual(missing, [])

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
