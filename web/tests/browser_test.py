#!/usr/bin/python3
"""The page in a real browser (headless Chromium driven by Selenium).

Serves the built page on 127.0.0.1, loads synthetic images through the file
input, sets flags, seed, music and colour as a player would, presses Generate
and compares the SHA-256 of the downloaded file with the command-line
program's output for the same case, patch included. Also: a refused image
shows the window's message with its reason, the options survive a reload, a
link fills the form, a received patch is applied and verified, the spoiler's
maps show one world at a time by keyboard, a survey runs in a worker (progress,
Cancel, the command line's numbers, one item's picture), the page
reloads and generates with the server stopped, the notes and keyboard paths,
axe-core finds nothing at desktop and phone widths, and no request leaves
127.0.0.1.

    browser_test.py SITE_FOLDER FIXTURE_FOLDER CLI_PROGRAM

Prints the page's figures (ready after load, one generation, the eight
spoiler maps drawn, a survey of 10,000 games) at the end.
"""
import base64
import functools
import hashlib
import http.server
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

SITE, FIXTURES, CLI = (os.path.abspath(a) for a in sys.argv[1:4]) if len(sys.argv) >= 4 else (None,) * 3

UNEXPECTED = "An unexpected error occurred.  Please try again later."
AXE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "node_modules", "axe-core", "axe.min.js")
FIGURES = {"ready": [], "generation": [], "maps": [], "drawn maps": [], "survey": []}
# A PNG of one pixel, as the module embeds a drawn map's screens.
ONE_PIXEL_PNG = ("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==")


def chromium_options():
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--disable-dev-shm-usage", "--window-size=1280,720"):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
    return options


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def serve(folder):
    """A server of the folder on a free port of 127.0.0.1, and its address."""
    QuietHandler.extensions_map = dict(QuietHandler.extensions_map, **{".wasm": "application/wasm",
                                                                       ".webmanifest": "application/manifest+json"})
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d" % server.server_address[1]


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="brimvale-browser-")
        cls.server, cls.origin = serve(SITE)
        profile = os.path.join(cls.work, "profile")
        options = chromium_options()
        options.add_argument("--user-data-dir=" + profile)
        cls.driver = webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
                                      options=options)
        cls.requests = []

    @classmethod
    def tearDownClass(cls):
        try:
            cls.collect_requests()
            cls.driver.quit()
        finally:
            cls.server.shutdown()
            shutil.rmtree(cls.work, ignore_errors=True)

    @classmethod
    def collect_requests(cls):
        for entry in cls.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                cls.requests.append(message["params"]["request"]["url"])

    # --- the player's actions ----------------------------------------------

    def open_page(self, query="", origin=None, keep_settings=False):
        """Opens the page as a first visit would, or with what earlier visits remembered."""
        d = self.driver
        if not keep_settings:
            d.get((origin or self.origin) + "/index.html")
            d.execute_script("window.localStorage.clear()")
        d.get((origin or self.origin) + "/index.html" + query)
        WebDriverWait(d, 30).until(lambda d: d.find_element(By.TAG_NAME, "html").get_attribute("data-ready"))
        self.assertEqual(d.find_element(By.TAG_NAME, "html").get_attribute("data-ready"), "true")
        FIGURES["ready"].append(d.execute_script("return window.brimvalePage.readyMs"))

    def downloads_into(self, name):
        folder = os.path.join(self.work, "downloads", name)
        os.makedirs(folder)
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder})
        return folder

    def choose_image(self, fixture, name="game.nes"):
        folder = tempfile.mkdtemp(dir=self.work)
        path = os.path.join(folder, name)
        shutil.copyfile(os.path.join(FIXTURES, fixture), path)
        self.driver.find_element(By.ID, "fileInput").send_keys(path)
        self.assertEqual(self.driver.find_element(By.ID, "fileName").text, name)
        return path

    def type_into(self, element_id, text):
        box = self.driver.find_element(By.ID, element_id)
        box.click()
        box.send_keys(Keys.CONTROL, "a")
        box.send_keys(Keys.DELETE)
        box.send_keys(text)
        box.send_keys(Keys.TAB)  # leaving the flags box decodes it

    def tick(self, name, on=True):
        """Opens the option page that holds the box and sets it."""
        d = self.driver
        page = d.execute_script("return document.getElementById(arguments[0]).closest('[role=tabpanel]').id", name)
        d.find_element(By.ID, "tab-" + page).click()
        box = d.find_element(By.ID, name)
        if box.is_selected() != on:
            box.click()

    def generate(self):
        d = self.driver
        d.execute_script("window.brimvalePage.lastResult = null")
        d.find_element(By.ID, "button3").click()
        WebDriverWait(d, 30).until(lambda d: d.execute_script("return window.brimvalePage.lastResult"))
        FIGURES["generation"].append(d.execute_script("return window.brimvalePage.lastGenerationMs"))
        FIGURES["maps"].append(d.execute_script("return window.brimvalePage.lastMapsMs"))
        return d.execute_script("return window.brimvalePage.lastResult")

    def wait_for_download(self, folder, name):
        path = os.path.join(folder, name)
        deadline = time.time() + 30
        while time.time() < deadline:
            if os.path.exists(path) and not any(f.endswith(".crdownload") for f in os.listdir(folder)):
                return path
            time.sleep(0.05)
        self.fail("no download of %s; the folder holds %s" % (name, os.listdir(folder)))

    def choose_files(self, *paths):
        """Chooses several files at once, as a multiple choice in the file dialog."""
        self.driver.find_element(By.ID, "fileInput").send_keys("\n".join(paths))

    def link_bytes(self, element_id, folder):
        """Downloads what a link of the page offers, as the player would, and gives its bytes."""
        link = self.driver.find_element(By.ID, element_id)
        link.click()
        with open(self.wait_for_download(folder, link.get_attribute("download")), "rb") as f:
            return f.read()

    def start_survey(self, count):
        d = self.driver
        d.execute_script("window.brimvaleSurvey.lastSurvey = null; window.brimvaleSurvey.progress = null")
        self.type_into("surveyCount", str(count))
        d.find_element(By.ID, "surveyStart").click()
        if 0 < count <= 10000:
            # The bar starts from this survey's 0 of count, never from the last one's value.
            bar = d.execute_script("const b = document.getElementById('surveyProgress');"
                                   "return [b.max, b.value];")
            self.assertEqual(bar[0], count)
            self.assertLessEqual(bar[1], count)

    def survey(self, count, timeout=120):
        """Explores count games of the form's settings; the page's outcome."""
        self.start_survey(count)
        WebDriverWait(self.driver, timeout).until(
            lambda d: d.execute_script("return window.brimvaleSurvey.lastSurvey"))
        return self.driver.execute_script("return window.brimvaleSurvey.lastSurvey")

    def cli_output(self, fixture, seed, flags, music, colour):
        """The command line's output for the case; its patch beside it (self.cli_patch)."""
        folder = tempfile.mkdtemp(dir=self.work)
        rom = os.path.join(folder, "game.nes")
        shutil.copyfile(os.path.join(FIXTURES, fixture), rom)
        args = [CLI, "--rom", rom, "--seed", seed, "--flags", flags, "--color", str(colour), "--patch"]
        if music:
            args.append("--music")
        run = subprocess.run(args, capture_output=True, text=True, check=False)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.cli_hash = next((line[len("Hash: "):] for line in run.stderr.splitlines()
                              if line.startswith("Hash: ")), None)
        self.cli_fewest = next((line[len("Fewest levels: "):] for line in run.stderr.splitlines()
                                if line.startswith("Fewest levels: ")), None)
        output, self.cli_patch = run.stdout.split()
        return output

    def cases(self):
        """What the native fixtures writer says each case gives (cases.json)."""
        with open(os.path.join(FIXTURES, "cases.json"), encoding="utf-8") as f:
            return json.load(f)

    def share_link(self, seed, flags, music, colour):
        """The page's link to these settings: the generator's version and the
        hash the command line gives them follow."""
        run = subprocess.run([CLI, "--hash-only", "--seed", seed, "--flags", flags], capture_output=True,
                             text=True, check=False)
        self.assertEqual(run.returncode, 0, run.stderr)
        return "%s/index.html?seed=%s&flags=%s&music=%d&colour=%d&version=%d&hash=%s" % (
            self.origin, seed, flags, 1 if music else 0, colour, self.cases()["generator"],
            urllib.parse.quote(run.stdout.strip(), safe=""))

    # --- the cases ----------------------------------------------------------

    def test_generated_files_match_the_command_line(self):
        # fixture, seed as typed, how the flags are set, music, colour index
        cases = [
            ("fixture-1.nes", "42", ("tournament",), False, 0),
            ("fixture-2.nes", "0", ("type", "JYHHB"), True, 10),
            ("fixture-3.nes", "9223372036854775807", ("type", "JYHHB"), True, 5),
            ("fixture-7.nes", "4294967338", ("tick", "shuffleRegularStages", "lostLevels", "randomizeEnemies",
                                              "pipeSwaps"), True, 7),
            ("fixture-2.nes", " 123456789012 ", ("type", "G"), False, 3),
            ("fixture-1.nes", "007", ("type", "jyhgv"), False, 9),
        ]
        self.open_page()
        for index, (fixture, seed, flags, music, colour) in enumerate(cases):
            with self.subTest(fixture=fixture, seed=seed, flags=flags):
                d = self.driver
                self.choose_image(fixture)
                self.type_into("seed", seed)
                self.type_into("flagNumber", "0")
                if flags[0] == "tournament":
                    d.find_element(By.ID, "tourneyButton").click()
                elif flags[0] == "type":
                    self.type_into("flagNumber", flags[1])
                else:
                    for name in flags[1:]:
                        self.tick(name)
                self.tick("changeMusic", music)
                # The spoiler log in the first case only: it never changes the image.
                self.tick("writeSpoiler", index == 0)
                Select(d.find_element(By.ID, "startTunic")).select_by_index(colour)
                code = d.find_element(By.ID, "flagNumber").get_attribute("value")

                folder = self.downloads_into("case-%d" % index)
                result = self.generate()
                self.assertTrue(result["ok"], result)
                expected = self.cli_output(fixture, seed.strip(), code, music, colour)
                self.assertEqual(result["outputName"], os.path.basename(expected))
                self.assertIn(result["outputName"], d.find_element(By.ID, "outcomeMessage").text)
                downloaded = self.wait_for_download(folder, result["outputName"])
                self.assertEqual(sha256(downloaded), sha256(expected))
                # The same hash symbols as the command line names, and a patch to take.
                self.assertEqual(result["hash"], self.cli_hash)
                shown = [li.text for li in d.find_elements(By.CSS_SELECTOR, "#hashSymbols li")]
                self.assertEqual(", ".join(shown), self.cli_hash)
                self.assertEqual(d.find_element(By.ID, "patchLink").get_attribute("download"),
                                 result["outputName"][:-4] + ".bps")
                with open(self.cli_patch, "rb") as f:
                    self.assertEqual(self.link_bytes("patchLink", folder), f.read())
                # Seed, flags and hash beside the result, the hash as one numbered column.
                self.assertEqual(d.find_element(By.ID, "resultSeed").text, str(int(seed)))
                self.assertEqual(d.find_element(By.ID, "resultFlags").text, code)
                # Each world's fewest levels beside them, as the command line says them.
                self.assertEqual(d.find_element(By.ID, "resultRoutes").text, self.cli_fewest)
                tops = [li.location["y"] for li in d.find_elements(By.CSS_SELECTOR, "#hashSymbols li")]
                self.assertEqual(tops, sorted(set(tops)), "one symbol a line, top to bottom")
                spoiler = d.find_element(By.ID, "spoilerLink")
                if index == 0:
                    self.assertEqual(spoiler.get_attribute("download"), result["outputName"][:-4] + ".spoiler.txt")
                    self.assertEqual(d.find_element(By.ID, "spoilerJsonLink").get_attribute("download"),
                                     result["outputName"][:-4] + ".spoiler.json")
                    json.loads(self.link_bytes("spoilerJsonLink", folder))
                    self.assertEqual(d.find_element(By.ID, "spoilerHtmlLink").get_attribute("download"),
                                     result["outputName"][:-4] + ".spoiler.html")
                else:
                    self.assertFalse(spoiler.is_displayed())
                    self.assertFalse(d.find_element(By.ID, "spoilerJsonLink").is_displayed())

    def test_spoiler_maps_one_world_at_a_time_by_keyboard(self):
        d = self.driver
        self.open_page()
        folder = self.downloads_into("maps")
        self.choose_image("fixture-1.nes")
        self.type_into("seed", "42")
        self.type_into("flagNumber", "JYHGV")
        self.tick("writeSpoiler", False)
        self.assertTrue(self.generate()["ok"])
        self.assertFalse(d.find_element(By.ID, "maps").is_displayed(), "no maps without the spoiler box")
        self.tick("writeSpoiler")
        result = self.generate()
        self.assertTrue(result["ok"], result)

        def shown():
            tabs = d.find_elements(By.CSS_SELECTOR, "#mapTabs [role=tab]")
            selected = [t.text for t in tabs if t.get_attribute("aria-selected") == "true"]
            reachable = [t.text for t in tabs if t.get_attribute("tabindex") == "0"]
            self.assertEqual(selected, reachable, "the selected tab alone is in the tab order")
            panel = d.find_element(By.ID, "mapPanel")
            self.assertEqual(panel.get_attribute("aria-labelledby"),
                             next(t.get_attribute("id") for t in tabs if t.text == selected[0]))
            self.assertEqual(len(panel.find_elements(By.CSS_SELECTOR, "svg.map")), 1)
            return selected[0], d.switch_to.active_element.text

        tabs = d.find_elements(By.CSS_SELECTOR, "#mapTabs [role=tab]")
        self.assertEqual([t.text for t in tabs], ["World %d" % w for w in range(1, 9)])
        self.assertEqual(shown()[0], "World 1")
        # The fixture is no known cartridge: a plain grid, and why.
        self.assertIn("Drawn as a plain grid", d.find_element(By.ID, "mapPanel").text)
        # The legend as the HTML spoiler draws it: each mark's picture and what it means.
        legend = d.find_element(By.CSS_SELECTOR, "#mapPanel .map-legend")
        self.assertGreater(len(legend.find_elements(By.CSS_SELECTOR, "li svg.symbol")), 1)
        self.assertIn('a place reads "screen 1, row 8, column 3"', legend.text)
        tabs[0].click()
        for key, world in ((Keys.ARROW_RIGHT, "World 2"), (Keys.ARROW_RIGHT, "World 3"), (Keys.END, "World 8"),
                           (Keys.ARROW_RIGHT, "World 1"), (Keys.ARROW_LEFT, "World 8"), (Keys.HOME, "World 1")):
            d.switch_to.active_element.send_keys(key)
            self.assertEqual(shown(), (world, world))
        # Tab leaves the tabs for the map, which scrolls.
        d.switch_to.active_element.send_keys(Keys.TAB)
        self.assertEqual(d.switch_to.active_element.get_attribute("class"), "map-frame")

        page = self.link_bytes("spoilerHtmlLink", folder).decode("utf-8")
        self.assertTrue(page.startswith("<!DOCTYPE html>"))
        for world in range(1, 9):
            self.assertIn('id="world-%d"' % world, page)

        # A drawn map's screens come through a blob: URL, its width through
        # the CSS object model: nothing the page's policy refuses.
        d.get_log("browser")
        d.execute_script("""
            window.brimvalePage.showMaps({spoilerMaps: [{world: 3, screens: 2, whyPlain: '',
              svg: '<svg xmlns="http://www.w3.org/2000/svg" class="map" viewBox="0 -10 512 154" style="--screens:2"'
                 + ' role="img"><title>World 3 map</title><image class="tiles" width="512" height="144"'
                 + ' href="data:image/png;base64,%s"/></svg>',
              frameLabel: 'World 3 map, scrolls sideways',
              lists: [{heading: 'Levels', kind: 'level', lines: [['3-7', ': from World 3, entry 9']]},
                      {heading: 'Pipes', kind: 'pipe', lines: [['#e6194b', 'Pipe 1: a to b']]},
                      {heading: 'On the map', kind: 'plain', lines: [['', 'Hammer Bro with Star']]},
                      {heading: 'Also', kind: 'plain', lines: [['', 'Koopa Kid: 3 stomps']]}]}]});""" % ONE_PIXEL_PNG)
        image = d.find_element(By.CSS_SELECTOR, "#mapPanel svg.map image")
        self.assertTrue(image.get_attribute("href").startswith("blob:"), image.get_attribute("href"))
        WebDriverWait(d, 10).until(lambda d: d.execute_script(
            "return document.querySelector('#mapPanel svg.map').getBoundingClientRect().width") == 1024)
        self.assertIn("3-7: from World 3, entry 9", d.find_element(By.ID, "mapPanel").text)
        refused = [e["message"] for e in d.get_log("browser") if "Content Security Policy" in e["message"]]
        self.assertEqual(refused, [])

        # The eight maps of an image whose maps draw, timed in the page.
        with open(os.path.join(FIXTURES, "maps.nes"), "rb") as f:
            image = base64.b64encode(f.read()).decode("ascii")
        for _ in range(5):
            ms = d.execute_script("""
                const bytes = Uint8Array.from(atob(arguments[0]), (c) => c.charCodeAt(0));
                return window.brimvalePage.mapDrawingMs(bytes);""", image)
            self.assertGreater(ms, 0)
            FIGURES["drawn maps"].append(ms)

    def test_survey_runs_in_a_worker_with_the_command_lines_numbers(self):
        d = self.driver
        self.open_page()
        self.downloads_into("survey")
        self.choose_image("fixture-1.nes")
        self.type_into("seed", "5")
        self.type_into("flagNumber", "JYHGV")

        # A long survey: its progress moves while the page answers at once,
        # and Cancel (by keyboard) stops it, keeping the games made as the
        # partial survey of their seeds; the page generates after it.
        self.start_survey(10000)
        progress = d.find_element(By.ID, "surveyProgress")
        WebDriverWait(d, 30).until(lambda d: int(progress.get_attribute("value") or 0) > 0)
        first = int(progress.get_attribute("value"))
        delay = d.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const t0 = performance.now();
            setTimeout(() => done(performance.now() - t0), 0);""")
        self.assertLess(delay, 100, "the page's own work waits no longer than a moment")
        WebDriverWait(d, 30).until(lambda d: int(progress.get_attribute("value")) > first)
        cancel = d.find_element(By.ID, "surveyCancel")
        self.assertTrue(cancel.is_displayed())
        cancel.send_keys(Keys.ENTER)
        WebDriverWait(d, 30).until(lambda d: d.execute_script("return window.brimvaleSurvey.lastSurvey"))
        partial = d.execute_script("return window.brimvaleSurvey.lastSurvey")
        self.assertTrue(partial["ok"] and partial["partial"], partial)
        self.assertFalse(progress.is_displayed())
        self.assertFalse(cancel.is_displayed())
        self.assertGreater(partial["games"], 0)
        self.assertLess(partial["games"], 10000)
        self.assertTrue(d.find_element(By.ID, "surveyStatus").text.startswith(
            "Cancelled. Partial: %d of 10000 games" % partial["games"]))
        self.assertEqual(partial["jsonName"], "game_survey_JYHGV_5-%d.json" % (4 + partial["games"]))
        self.assertEqual(json.loads(partial["json"])["games"], partial["games"])
        self.assertEqual(d.switch_to.active_element.get_attribute("id"), "surveyStart")
        self.assertTrue(self.generate()["ok"])

        # The whole survey, timed; then one the size of the default, the
        # command line's to the byte (the test's command line is a slow
        # build: it takes longer than the page).
        d.get_log("browser")
        survey = self.survey(10000)
        self.assertTrue(survey["ok"], survey)
        FIGURES["survey"].append(survey["ms"])
        self.assertEqual(survey["jsonName"], "game_survey_JYHGV_5-10004.json")
        survey = self.survey(1000)
        self.assertTrue(survey["ok"], survey)
        self.assertEqual(d.find_element(By.ID, "surveyJsonLink").get_attribute("download"), survey["jsonName"])
        self.assertEqual(d.find_element(By.ID, "surveyHtmlLink").get_attribute("download"), survey["htmlName"])
        self.assertEqual(d.find_element(By.ID, "surveyCsvLink").get_attribute("download"), survey["csvName"])
        folder = tempfile.mkdtemp(dir=self.work)
        rom = os.path.join(folder, "game.nes")
        shutil.copyfile(os.path.join(FIXTURES, "fixture-1.nes"), rom)
        run = subprocess.run([CLI, "--rom", rom, "--seed", "5", "--flags", "JYHGV", "--survey", "1000"],
                             capture_output=True, text=True, check=False)
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(os.path.join(folder, survey["jsonName"]), encoding="utf-8") as f:
            self.assertEqual(f.read(), survey["json"])
        with open(os.path.join(folder, survey["csvName"]), encoding="utf-8", newline="") as f:
            self.assertEqual(f.read(), survey["csv"])
        self.assertIn(survey["summary"].splitlines()[0], d.find_element(By.ID, "surveySummary").text)
        # The ways through, and the games where a world takes k levels or fewer.
        self.assertTrue(d.find_element(By.ID, "surveyRoutes").find_elements(By.CSS_SELECTOR, "table.routes"))
        self.type_into("surveyExampleLevels", "99")
        d.find_element(By.ID, "surveyExampleShow").click()
        shown = WebDriverWait(d, 30).until(
            lambda d: d.execute_script("return window.brimvaleSurvey.examplesShown"))
        self.assertEqual((shown["world"], shown["atMost"]), (1, 99))
        self.assertIn("World 1 takes 99 levels or fewer", d.find_element(By.ID, "surveyExamples").text)

        # Every level line's first games are links that open their game in
        # the page (the seed, flags, music and colour of the survey).
        d.find_element(By.CSS_SELECTOR, "#surveyLevelsBox > summary").click()
        page = d.execute_script("return location.origin + location.pathname")
        links = d.execute_script("return Array.from(document.querySelectorAll('#surveyLevels .seeds a'))"
                                 ".slice(0, 3).map((a) => [a.textContent, a.href, a.target])")
        self.assertEqual(len(links), 3)
        for seed, href, target in links:
            self.assertTrue(href.startswith(page + "?seed=" + seed + "&flags=JYHGV&music=0&colour=0&"), href)
            self.assertEqual(target, "_blank")
        d.find_element(By.CSS_SELECTOR, "#surveyLevelsBox > summary").click()

        # One item at a time, chosen from the list by keyboard: its picture.
        items = Select(d.find_element(By.ID, "surveyItem"))
        self.assertGreater(len(items.options), 1)
        WebDriverWait(d, 30).until(lambda d: d.execute_script("return window.brimvaleSurvey.pictureShown"))
        d.find_element(By.ID, "surveyItem").send_keys(Keys.ARROW_DOWN)
        chosen = int(items.first_selected_option.get_attribute("value"))
        WebDriverWait(d, 30).until(lambda d: d.execute_script(
            "return window.brimvaleSurvey.pictureShown.item") == chosen)
        self.assertTrue(d.find_element(By.ID, "surveyPicture").find_elements(By.CSS_SELECTOR, "svg"))
        self.assertTrue(d.find_elements(By.CSS_SELECTOR, "#surveyPicture td.seeds a[href*='flags=JYHGV']"))
        refused = [e["message"] for e in d.get_log("browser") if "Content Security Policy" in e["message"]]
        self.assertEqual(refused, [])
        with open(AXE, encoding="utf-8") as f:
            d.execute_script(f.read())
        violations = d.execute_async_script("""
            const done = arguments[arguments.length - 1];
            axe.run(document.getElementById('survey')).then((r) => done(r.violations.map((v) =>
                v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', '))));""")
        self.assertEqual(violations, [])

        # The survey beside the one before (10,000 games of the same flags):
        # a comparison, nothing marked, with its report to download.
        compare = d.find_element(By.ID, "surveyCompare")
        self.assertEqual(compare.text, "Compare with the survey before (flags JYHGV, 10000 games)")
        compare.click()
        WebDriverWait(d, 30).until(lambda d: d.execute_script("return window.brimvaleSurvey.comparison"))
        comparison = d.find_element(By.ID, "surveyComparison").text
        self.assertIn("A: flags JYHGV, 10000 games (seeds 5 to 10004)", comparison)
        self.assertIn("B: flags JYHGV, 1000 games (seeds 5 to 1004)", comparison)
        self.assertEqual(d.find_element(By.ID, "surveyCompareLink").get_attribute("download"),
                         "game_survey_JYHGV_5-10004_vs_JYHGV_5-1004.html")

        # On maps with their graphics, a shaded place tapped (or chosen by
        # keyboard) tells its odds.
        self.choose_image("survey-maps.nes")
        self.assertTrue(self.survey(100)["ok"])
        WebDriverWait(d, 30).until(lambda d: d.find_elements(By.CSS_SELECTOR, "#surveyPicture g.shade rect"))
        place = d.find_element(By.CSS_SELECTOR, "#surveyPicture g.shade rect")
        d.execute_script("arguments[0].scrollIntoView({block: 'center'})", place)
        place.click()
        told = d.find_element(By.ID, "surveyPlace").text
        self.assertRegex(told, r" here in [0-9.]+ % of games\.$")
        self.assertEqual(told, place.get_attribute("aria-label") + ".")

        # Readable on a phone and on a wide screen: nothing makes the page
        # scroll sideways, and no row of the summary's tables wraps. The
        # survey's pictures for the user's guide are left in build/screenshots.
        shots = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "build", "screenshots")
        os.makedirs(shots, exist_ok=True)
        try:
            for width, height, name in ((390, 844, "survey-page-phone.png"), (1280, 720, "survey-page.png")):
                d.set_window_size(width, height)
                self.assertLessEqual(d.execute_script("return document.documentElement.scrollWidth"),
                                     d.execute_script("return window.innerWidth"), d.execute_script("""
                    return Array.from(document.querySelectorAll('#survey *'))
                        .filter((e) => e.getBoundingClientRect().right > window.innerWidth
                                       && !e.parentElement.closest('.scroll, .survey-picture'))
                        .slice(0, 5).map((e) => e.tagName + '#' + e.id);"""))
                heights = d.execute_script("""
                    return Array.from(document.querySelectorAll('#surveySummary div.scroll:last-of-type tr'))
                        .map((r) => r.getBoundingClientRect().height);""")
                self.assertEqual(max(heights), min(heights), width)
                d.execute_script("document.getElementById('surveyPlace').textContent = '';"
                                 "document.getElementById('survey').scrollIntoView()")
                d.save_screenshot(os.path.join(shots, name))
        finally:
            d.set_window_size(1280, 720)

        # A count the page does not take is said, and nothing runs.
        survey = self.survey(0)
        self.assertFalse(survey["ok"])
        self.assertTrue(d.find_element(By.ID, "surveyStatus").text)

    def test_refused_image_shows_the_message_and_reason(self):
        self.open_page()
        folder = self.downloads_into("refused")
        self.choose_image("bad-headerless.nes")
        result = self.generate()
        self.assertFalse(result["ok"])
        d = self.driver
        self.assertEqual(d.find_element(By.ID, "outcomeCaption").text, "Brimvale Randomizer")
        self.assertEqual(d.find_element(By.ID, "outcomeMessage").text, UNEXPECTED)
        self.assertIn("no iNES header", d.find_element(By.ID, "outcomeReason").text)
        self.assertEqual(d.find_element(By.ID, "outcome").get_attribute("role"), "alert")
        self.choose_image("fixture-1.nes", name="game.NES")
        self.assertFalse(d.find_element(By.ID, "outcome").is_displayed(), "the last image's refusal is cleared")
        self.generate()
        self.assertIn("can currently only patch .nes files", d.find_element(By.ID, "outcomeMessage").text)
        time.sleep(0.5)
        self.assertEqual(os.listdir(folder), [])

    def test_flags_and_music_are_remembered_not_the_image(self):
        self.open_page()
        d = self.driver
        self.downloads_into("remembered")
        self.choose_image("fixture-1.nes")
        self.type_into("flagNumber", "JYHGV")
        self.tick("changeMusic")
        self.assertTrue(self.generate()["ok"])
        self.open_page(keep_settings=True)
        self.assertEqual(d.find_element(By.ID, "flagNumber").get_attribute("value"), "JYHGV")
        self.assertTrue(d.find_element(By.ID, "shuffleRegularStages").is_selected())
        self.assertTrue(d.execute_script("return document.getElementById('changeMusic').checked"))
        self.assertEqual(d.find_element(By.ID, "fileName").text, "No file chosen")
        stored = d.execute_script("return JSON.stringify(Object.assign({}, window.localStorage))")
        self.assertNotIn("NES", stored)
        self.assertLess(len(stored), 200)

    def test_controls_are_labelled_and_reachable_by_keyboard(self):
        self.open_page()
        d = self.driver
        unlabelled = d.execute_script("""
            return Array.from(document.querySelectorAll('input:not([type=file]), select'))
                .filter((c) => c.labels.length === 0).map((c) => c.id);""")
        self.assertEqual(unlabelled, [])
        # Arrow keys move between the option pages; Space ticks a box.
        d.find_element(By.ID, "tab-tabPage1").click()
        d.switch_to.active_element.send_keys(Keys.ARROW_RIGHT)
        self.assertEqual(d.switch_to.active_element.get_attribute("id"), "tab-tabPage2")
        self.assertTrue(d.find_element(By.ID, "randomizeEnemies").is_displayed())
        d.switch_to.active_element.send_keys(Keys.TAB)
        self.assertEqual(d.switch_to.active_element.get_attribute("id"), "randomizeEnemies")
        d.switch_to.active_element.send_keys(Keys.SPACE)
        self.assertEqual(d.find_element(By.ID, "flagNumber").get_attribute("value"), "6BK")
        # Nothing needs scrolling sideways, on a 1280 x 720 screen or a phone.
        self.assertLessEqual(d.execute_script("return document.documentElement.scrollWidth"), 1280)
        try:
            d.set_window_size(390, 844)
            self.assertLessEqual(d.execute_script("return document.documentElement.scrollWidth"),
                                 d.execute_script("return window.innerWidth"))
        finally:
            d.set_window_size(1280, 720)

    def test_works_with_the_network_cut_once_loaded(self):
        self.open_page()
        d = self.driver
        d.execute_cdp_cmd("Network.enable", {})
        d.execute_cdp_cmd("Network.emulateNetworkConditions",
                          {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        try:
            folder = self.downloads_into("offline")
            self.choose_image("fixture-3.nes")
            self.type_into("seed", "7")
            self.type_into("flagNumber", "CX0UN")
            result = self.generate()
            self.assertTrue(result["ok"], result)
            downloaded = self.wait_for_download(folder, result["outputName"])
            self.assertEqual(sha256(downloaded), sha256(self.cli_output("fixture-3.nes", "7", "CX0UN", False, 0)))
        finally:
            d.execute_cdp_cmd("Network.emulateNetworkConditions",
                              {"offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})

    def test_a_link_fills_the_form_and_gives_the_command_lines_game(self):
        d = self.driver
        self.open_page("?seed=007&flags=jyhgv&music=1&colour=3&version=%d" % self.cases()["generator"])
        self.assertEqual(d.find_element(By.ID, "seed").get_attribute("value"), "7")
        self.assertEqual(d.find_element(By.ID, "flagNumber").get_attribute("value"), "CX0UN")
        self.assertEqual(d.find_element(By.ID, "flagsNote").text,
                         'In the link, "jyhgv" is read as CX0UN: codes are upper case.')
        self.assertEqual(d.find_element(By.ID, "useFlags").text, "Use JYHGV")
        self.assertTrue(d.execute_script("return document.getElementById('changeMusic').checked"))
        self.assertEqual(Select(d.find_element(By.ID, "startTunic")).first_selected_option.text, "Pink")
        self.assertFalse(d.find_element(By.ID, "linkNotes").is_displayed())
        # Copy link gives the link of the settings shown.
        d.find_element(By.ID, "copyLink").click()
        link = self.share_link("7", "CX0UN", True, 3)
        WebDriverWait(d, 5).until(lambda d: d.execute_script("return window.brimvalePage.copiedLink"))
        self.assertEqual(d.execute_script("return window.brimvalePage.copiedLink"), link)
        self.assertEqual(d.find_element(By.ID, "shareLink").get_attribute("value"), link)

        folder = self.downloads_into("link")
        self.choose_image("fixture-2.nes")
        result = self.generate()
        self.assertTrue(result["ok"], result)
        downloaded = self.wait_for_download(folder, result["outputName"])
        self.assertEqual(sha256(downloaded), sha256(self.cli_output("fixture-2.nes", "7", "CX0UN", True, 3)))

        # The code most likely meant, in one click: the form is then its game.
        d.find_element(By.ID, "useFlags").click()
        self.assertEqual(d.find_element(By.ID, "flagNumber").get_attribute("value"), "JYHGV")
        self.assertFalse(d.find_element(By.ID, "useFlags").is_displayed())
        self.assertEqual(d.find_element(By.ID, "flagsNote").text, "")
        self.assertEqual(d.find_element(By.ID, "shareLink").get_attribute("value"),
                         self.share_link("7", "JYHGV", True, 3))

        # Bad values: a visible note, the rest of the link still used, no error page.
        self.open_page("?seed=-4&flags=JYHGV&music=maybe&colour=99")
        notes = d.find_element(By.ID, "linkNotes")
        self.assertTrue(notes.is_displayed())
        for key in ("music", "colour"):
            self.assertIn("the link's %s" % key, notes.text)
        self.assertEqual(d.find_element(By.ID, "flagNumber").get_attribute("value"), "JYHGV")

        # What a link's version, hash and keys mean: the native reader's notes, shown beside the form.
        for case in self.cases()["links"][1:]:
            self.open_page(case["query"])
            notes = d.find_element(By.ID, "linkNotes")
            self.assertTrue(notes.is_displayed(), case["query"])
            self.assertEqual(notes.text, " ".join(case["notes"]), case["query"])
            self.assertEqual(d.find_element(By.ID, "seed").get_attribute("value"), case["seed"], case["query"])

    def test_a_link_never_keeps_a_value_that_is_not_what_it_shows(self):
        d = self.driver
        # A bad seed leaves the seed box empty with the reason, never a
        # proposed seed in its place.
        for seed in ("abc", "12a"):
            self.open_page("?seed=%s&flags=JYHGV" % seed)
            self.assertEqual(d.find_element(By.ID, "seed").get_attribute("value"), "")
            self.assertEqual(d.find_element(By.ID, "seedNote").text,
                             'A seed is a whole number from 0 to 9223372036854775807, so the link\'s seed "%s" was '
                             'left out.' % seed)
            self.assertEqual(d.find_element(By.ID, "seed").get_attribute("aria-invalid"), "true")
            # "Copy link" refuses what Generate would refuse.
            d.execute_script("window.brimvalePage.copiedLink = 'none yet'")
            d.find_element(By.ID, "copyLink").click()
            self.assertIsNone(d.execute_script("return window.brimvalePage.copiedLink"))
            self.assertEqual(d.find_element(By.ID, "shareLink").get_attribute("value"), "")
            self.assertIn('there is no link for the seed ""', d.find_element(By.ID, "shareNote").text)
        self.type_into("seed", "12a")
        d.find_element(By.ID, "copyLink").click()
        self.assertIn('there is no link for the seed "12a"', d.find_element(By.ID, "shareNote").text)
        self.assertEqual(d.find_element(By.ID, "seedNote").text, "", "a typed seed clears the link's note")

        # Flags with an invisible character after the code, over remembered
        # flags of the same code: the box holds the code, the note shows the
        # text, and the game is the code's.
        self.downloads_into("invisible")
        self.choose_image("fixture-1.nes")
        self.type_into("flagNumber", "JYHGV")
        self.type_into("seed", "42")
        self.assertTrue(self.generate()["ok"])
        self.open_page("?seed=42&flags=JYHGV%20%E2%80%8B", keep_settings=True)
        self.assertEqual(d.find_element(By.ID, "flagNumber").get_attribute("value"), "JYHGV")
        self.assertEqual(d.find_element(By.ID, "flagsNote").text,
                         'In the link, "JYHGV <U+200B>" is read as JYHGV: characters other than the code\'s '
                         'digits are no part of a code.')
        self.assertFalse(d.find_element(By.ID, "useFlags").is_displayed(), "the box already holds JYHGV")
        folder = self.downloads_into("invisible-link")
        self.choose_image("fixture-1.nes")
        result = self.generate()
        self.assertEqual(result["outputName"], "game_42_JYHGV.nes")
        downloaded = self.wait_for_download(folder, result["outputName"])
        self.assertEqual(sha256(downloaded), sha256(self.cli_output("fixture-1.nes", "42", "JYHGV", False, 0)))

        # A link's code read from all clear, whatever the page remembered: 1
        # over JYHGV would otherwise lose Lost Levels to the stage rule.
        self.open_page("?seed=1&flags=1", keep_settings=True)
        self.assertEqual(d.find_element(By.ID, "flagNumber").get_attribute("value"), "1")
        self.assertTrue(d.find_element(By.ID, "lostLevels").is_selected())

        # A typed text the box keeps (no switch changes) is said too, with
        # the code to use in one click.
        self.open_page()
        self.type_into("flagNumber", "00")
        self.assertEqual(d.find_element(By.ID, "flagsNote").text, '"00" is read as 0: a code has no leading zeros.')
        d.find_element(By.ID, "copyLink").click()
        self.assertIn("The link would be read as another game", d.find_element(By.ID, "shareNote").text)
        d.find_element(By.ID, "useFlags").click()
        self.assertEqual(d.find_element(By.ID, "flagNumber").get_attribute("value"), "0")
        self.assertEqual(d.find_element(By.ID, "shareNote").text, "")

    def test_a_received_patch_is_applied_and_verified(self):
        d = self.driver
        self.open_page()
        folder = tempfile.mkdtemp(dir=self.work)
        expected = self.cli_output("fixture-3.nes", "99", "JYHGV", True, 10)
        patch = os.path.join(folder, "race.bps")
        shutil.copyfile(self.cli_patch, patch)
        mine = os.path.join(folder, "mine.nes")
        shutil.copyfile(os.path.join(FIXTURES, "fixture-3.nes"), mine)

        downloads = self.downloads_into("patched")
        self.choose_files(mine, patch)
        self.assertEqual(d.find_element(By.ID, "patchName").text, "race.bps")
        d.execute_script("window.brimvalePage.lastPatch = null")
        d.find_element(By.ID, "applyButton").click()
        WebDriverWait(d, 30).until(lambda d: d.execute_script("return window.brimvalePage.lastPatch"))
        self.assertEqual(d.execute_script("return window.brimvalePage.lastPatch.verdict"), "verified")
        self.assertEqual(d.find_element(By.ID, "outcomeReason").text, "verified: this is seed 99 with flags JYHGV")
        self.assertEqual(d.find_element(By.ID, "resultSeed").text, "99")
        self.assertEqual(d.find_element(By.ID, "resultFlags").text, "JYHGV")
        self.assertEqual(len(d.find_elements(By.CSS_SELECTOR, "#hashSymbols li")), 6)
        downloaded = self.wait_for_download(downloads, "mine_99_JYHGV.nes")
        self.assertEqual(sha256(downloaded), sha256(expected))
        # The form is the verified game's, so that its link shares that game.
        self.assertEqual(d.find_element(By.ID, "seed").get_attribute("value"), "99")
        self.assertEqual(d.find_element(By.ID, "flagNumber").get_attribute("value"), "JYHGV")
        self.assertTrue(d.execute_script("return document.getElementById('changeMusic').checked"))
        self.assertEqual(d.find_element(By.ID, "startTunic").get_attribute("value"), "10")
        self.assertEqual(d.find_element(By.ID, "shareLink").get_attribute("value"),
                         self.share_link("99", "JYHGV", True, 10))

        # Another image: refused with both checksums named, nothing written.
        refused = self.downloads_into("patch-refused")
        other = os.path.join(folder, "other.nes")
        shutil.copyfile(os.path.join(FIXTURES, "fixture-1.nes"), other)
        self.choose_files(other)
        d.execute_script("window.brimvalePage.lastPatch = null")
        d.find_element(By.ID, "applyButton").click()
        WebDriverWait(d, 30).until(lambda d: d.execute_script("return window.brimvalePage.lastPatch"))
        self.assertIn("this patch was made from another image (CRC-32 ",
                      d.find_element(By.ID, "outcomeMessage").text)
        self.assertEqual(d.find_element(By.ID, "outcome").get_attribute("role"), "alert")
        time.sleep(0.5)
        self.assertEqual(os.listdir(refused), [])

    def test_a_race_made_in_one_front_end_opens_in_the_other(self):
        d = self.driver
        self.open_page()
        rom = self.choose_image("fixture-1.nes")
        d.find_element(By.ID, "tourneyButton").click()
        made = self.downloads_into("race-page")
        d.execute_script("window.brimvalePage.lastRace = null")
        d.find_element(By.ID, "raceButton").click()
        WebDriverWait(d, 30).until(lambda d: d.execute_script("return window.brimvalePage.lastRace"))
        race = d.execute_script("return window.brimvalePage.lastRace")
        self.assertTrue(race.get("key"), race)
        self.assertIn(race["card"].rstrip("\n").split("\n")[-2], d.find_element(By.ID, "outcomeMessage").text)
        patch = self.wait_for_download(made, race["patchName"])
        key = self.wait_for_download(made, race["patchName"][:-4] + ".key.txt")
        self.wait_for_download(made, race["patchName"][:-4] + ".race.txt")

        # The page's race opens on the command line: the game is the patch's target.
        run = subprocess.run([CLI, "--rom", rom, "--open-race", patch, "--key", key], capture_output=True,
                             text=True, check=False)
        self.assertEqual(run.returncode, 0, run.stderr)
        opened_by_cli = run.stdout.split()[0]
        self.assertIn("matches its commitment " + race["commitment"], run.stderr)

        # The command line's race: sealed when applied here, opened here with its key,
        # byte for byte the command line's game; a changed key is refused.
        folder = tempfile.mkdtemp(dir=self.work)
        cli_rom = os.path.join(folder, "game.nes")
        shutil.copyfile(os.path.join(FIXTURES, "fixture-1.nes"), cli_rom)
        run = subprocess.run([CLI, "--rom", cli_rom, "--race", "--flags", "JYHGV"], capture_output=True, text=True,
                             check=False)
        self.assertEqual(run.returncode, 0, run.stderr)
        cli_key, _, cli_patch = run.stdout.split()
        with open(cli_key, encoding="utf-8") as f:
            cli_key_text = f.read().strip()
        self.choose_files(rom, cli_patch)
        d.execute_script("window.brimvalePage.lastPatch = null")
        d.find_element(By.ID, "applyButton").click()
        WebDriverWait(d, 30).until(lambda d: d.execute_script("return window.brimvalePage.lastPatch"))
        self.assertEqual(d.execute_script("return window.brimvalePage.lastPatch.verdict"), "sealed")
        self.assertIn("the seed and spoiler stay closed until the organizer opens them",
                      d.find_element(By.ID, "outcomeReason").text)

        d.find_element(By.ID, "raceFileInput").send_keys(cli_patch)
        for typed, ok in [(cli_key_text[:-1] + ("0" if cli_key_text[-1] != "0" else "1"), False),
                          (cli_key_text.lower(), True)]:
            self.type_into("raceKey", typed)
            opened = self.downloads_into("race-opened-%s" % ok)
            d.execute_script("window.brimvalePage.lastOpened = null")
            d.find_element(By.ID, "openRaceButton").click()
            WebDriverWait(d, 60).until(lambda d: d.execute_script("return window.brimvalePage.lastOpened"))
            result = d.execute_script("return window.brimvalePage.lastOpened")
            self.assertEqual(result["ok"], ok, result)
        run = subprocess.run([CLI, "--rom", cli_rom, "--open-race", cli_patch, "--key", cli_key],
                             capture_output=True, text=True, check=False)
        self.assertEqual(run.returncode, 0, run.stderr)
        cli_game = run.stdout.split()[0]
        self.assertEqual(result["outputName"], os.path.basename(cli_game))
        self.assertEqual(sha256(self.wait_for_download(opened, result["outputName"])), sha256(cli_game))
        self.assertEqual(d.find_element(By.ID, "seed").get_attribute("value"), result["seed"])
        self.assertFalse(d.find_element(By.ID, "maps").get_attribute("hidden"))
        self.assertNotEqual(os.path.basename(opened_by_cli), result["outputName"])

        # Today's game: the command line's, from the same date.
        d.find_element(By.ID, "todayButton").click()
        run = subprocess.run([CLI, "--rom", cli_rom, "--today"], capture_output=True, text=True, check=False)
        self.assertEqual(run.returncode, 0, run.stderr)
        # The page's digest comes from the browser's crypto, a moment later.
        WebDriverWait(d, 10).until(lambda d: "game_%s_JYHGV.nes" % d.find_element(By.ID, "seed").get_attribute(
            "value") == os.path.basename(run.stdout.strip()))
        self.assertEqual(d.find_element(By.ID, "flagNumber").get_attribute("value"), "JYHGV")

    def test_notes_keyboard_and_drop(self):
        d = self.driver
        self.open_page()
        self.assertIn("the game will be nearly unchanged: try Tournament", d.find_element(By.ID, "flagsNote").text)
        self.assertFalse(d.find_element(By.ID, "applyButton").is_displayed(), "no patch chosen, nothing to apply")
        d.find_element(By.ID, "tourneyButton").click()
        self.assertEqual(d.find_element(By.ID, "flagsNote").text, "")
        # New Seed never proposes the seed shown, however fast it is pressed.
        seeds = []
        for _ in range(4):
            d.find_element(By.ID, "button2").click()
            seeds.append(d.find_element(By.ID, "seed").get_attribute("value"))
        self.assertTrue(all(a != b for a, b in zip(seeds, seeds[1:])), seeds)

        # A file dropped below the form is taken, not opened by the browser.
        with open(os.path.join(FIXTURES, "fixture-1.nes"), "rb") as f:
            data = base64.b64encode(f.read()).decode()
        d.execute_script("""
            const bytes = Uint8Array.from(atob(arguments[0]), (c) => c.charCodeAt(0));
            const transfer = new DataTransfer();
            transfer.items.add(new File([bytes], 'dropped.nes'));
            const target = document.documentElement;
            for (const type of ['dragenter', 'dragover', 'drop']) {
              target.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
            }""", data)
        self.assertEqual(d.find_element(By.ID, "fileName").text, "dropped.nes")

        # Enter in the seed box, then in the flags box, generates; the focus
        # is back on Generate afterwards.
        self.downloads_into("keyboard")
        for box, text in (("seed", "5"), ("flagNumber", "jyhgv")):
            d.execute_script("window.brimvalePage.lastResult = null")
            element = d.find_element(By.ID, box)
            element.click()
            element.send_keys(Keys.CONTROL, "a")
            element.send_keys(text + Keys.ENTER)
            WebDriverWait(d, 30).until(lambda d: d.execute_script("return window.brimvalePage.lastResult"))
            result = d.execute_script("return window.brimvalePage.lastResult")
            self.assertTrue(result["ok"], result)
            self.assertEqual(d.switch_to.active_element.get_attribute("id"), "button3")
        self.assertEqual(result["outputName"], "dropped_5_CX0UN.nes")
        self.assertEqual(d.find_element(By.ID, "flagsNote").text, '"jyhgv" is read as CX0UN: codes are upper case.')
        self.assertEqual(d.find_element(By.ID, "useFlags").text, "Use JYHGV")

        # The colour is remembered with the other settings.
        Select(d.find_element(By.ID, "startTunic")).select_by_index(8)
        self.generate()
        self.open_page(keep_settings=True)
        self.assertEqual(d.find_element(By.ID, "startTunic").get_attribute("value"), "8")

    def test_presets_set_their_code_as_typing_it_would(self):
        d = self.driver
        self.open_page()
        presets = d.execute_script("""
            return Array.from(document.querySelectorAll('#presetList button')).map((b) => ({
              id: b.id, name: b.textContent,
              about: document.getElementById(b.getAttribute('aria-describedby')).textContent}));""")
        self.assertEqual([p["name"] for p in presets],
                         ["Tournament", "Everything", "Levels only", "Items and enemies only"])
        ticked = "return Array.from(document.querySelectorAll('#pages input')).filter((c) => c.checked).map((c) => c.id)"
        for index, preset in enumerate(presets):
            self.assertTrue(preset["about"], preset)  # each read out with its one-line description
            self.tick("changeMusic")  # music is outside every code and stays
            button = d.find_element(By.ID, preset["id"])
            if index % 2:
                button.click()
            else:  # from the keyboard
                d.execute_script("arguments[0].focus()", button)
                d.switch_to.active_element.send_keys(Keys.SPACE)
            code = d.find_element(By.ID, "flagNumber").get_attribute("value")
            self.assertEqual(d.find_element(By.ID, "presetNote").text,
                             "Flags set to %s: %s." % (code, preset["name"]))
            chosen = d.execute_script(ticked)
            self.assertIn("changeMusic", chosen)
            # The same boxes as the code typed into the flags box.
            self.type_into("flagNumber", "0")
            self.assertEqual(d.find_element(By.ID, "presetNote").text, "", "the flags are no longer the preset's")
            self.type_into("flagNumber", code)
            self.assertEqual(d.execute_script(ticked), chosen, preset["name"])
        self.assertEqual(d.find_element(By.ID, "preset-0").text, "Tournament")
        d.find_element(By.ID, "preset-0").click()
        self.assertEqual(d.find_element(By.ID, "flagNumber").get_attribute("value"), "JYHGV")

    def test_axe_finds_nothing_and_phone_targets_are_large(self):
        d = self.driver
        with open(AXE, encoding="utf-8") as f:
            axe = f.read()
        self.open_page()
        self.downloads_into("axe")
        self.choose_image("fixture-1.nes", name="Super Mario Bros. 3 (USA) (Rev 1).nes")
        self.tick("writeSpoiler")
        try:
            for width, height in ((1280, 900), (390, 844)):
                d.set_window_size(width, height)
                d.execute_script("window.scrollTo(0, 0)")
                self.generate()  # the outcome and its downloads shown too
                # The outcome where the eye is, the hash first, and every
                # download link whole within the page's width.
                seen = d.execute_script("""
                    const caption = document.getElementById('hashCaption').getBoundingClientRect();
                    const first = document.querySelector('#hashSymbols li').getBoundingClientRect();
                    return caption.top >= 0 && first.bottom <= window.innerHeight;""")
                self.assertTrue(seen, "the hash is in view after Generate at %d px" % width)
                cut = d.execute_script("""
                    return Array.from(document.querySelectorAll('#outcome a'))
                      .filter((a) => a.offsetParent !== null)
                      .filter((a) => a.getBoundingClientRect().right > document.documentElement.clientWidth
                                     || a.scrollWidth > a.clientWidth + 1)
                      .map((a) => a.textContent);""")
                self.assertEqual(cut, [], "links cut at %d px" % width)
                self.assertEqual(d.switch_to.active_element.get_attribute("id"), "button3")
                d.execute_script(axe)
                violations = d.execute_async_script("""
                    const done = arguments[arguments.length - 1];
                    axe.run(document).then((r) => done(r.violations.map((v) =>
                        v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', '))));""")
                self.assertEqual(violations, [], "at %d px" % width)
            small = d.execute_script("""
                return Array.from(document.querySelectorAll(
                    'button, input[type=text], select, .check, #outcome a, [role=tab]'))
                  .filter((e) => e.offsetParent !== null && e.getBoundingClientRect().height < 44)
                  .map((e) => (e.id || e.textContent.trim()) + ' ' + e.getBoundingClientRect().height);""")
            self.assertEqual(small, [], "tap targets under 44 px on a phone")
        finally:
            d.set_window_size(1280, 720)

    def cache_names(self):
        return self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            caches.keys().then(done);""")

    def test_installs_and_reloads_with_the_server_stopped(self):
        d = self.driver
        # A copy of the site on its own address: the test makes a new version of it.
        site = os.path.join(self.work, "site-copy")
        shutil.copytree(SITE, site)
        server, origin = serve(site)
        try:
            self.open_page(origin=origin)
            manifest = d.execute_async_script("""
                const done = arguments[arguments.length - 1];
                fetch(document.querySelector('link[rel=manifest]').href).then((r) => r.json()).then(done);""")
            self.assertEqual(manifest["name"], "Brimvale Randomizer")
            self.assertEqual({i["sizes"] for i in manifest["icons"]}, {"any", "192x192", "512x512"})
            # The worker has taken the page and kept its files in this build's cache.
            WebDriverWait(d, 30).until(lambda d: d.execute_script(
                "return navigator.serviceWorker.controller !== null") or d.refresh())
            caches = self.cache_names()
            self.assertEqual(len(caches), 1, caches)
            self.assertRegex(caches[0], r"^brimvale-[0-9a-f]{16}$")
            errors = d.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"]
            self.assertEqual(errors, [], "the browser can offer to install the page")

            # A new version: another page script and the worker a build makes
            # for it. Its cache replaces the old one, which is deleted.
            with open(os.path.join(site, "page.js"), "a") as f:
                f.write("\nwindow.brimvaleNewVersion = true;\n")
            with open(os.path.join(site, "sw.js")) as f:
                worker = f.read()
            with open(os.path.join(site, "sw.js"), "w") as f:
                f.write(worker.replace(caches[0], "brimvale-0123456789abcdef"))
            d.execute_async_script("""
                const done = arguments[arguments.length - 1];
                navigator.serviceWorker.getRegistration().then((r) => r.update()).then(() => done());""")
            WebDriverWait(d, 30).until(lambda d: self.cache_names() == ["brimvale-0123456789abcdef"])
            self.open_page(origin=origin)
            self.assertTrue(d.execute_script("return window.brimvaleNewVersion === true"))
        finally:
            server.shutdown()
            server.server_close()
        # The server is gone: the page loads from the worker's cache and generates.
        self.open_page(origin=origin)
        folder = self.downloads_into("server-stopped")
        self.choose_image("fixture-2.nes")
        self.type_into("seed", "11")
        self.type_into("flagNumber", "JYHGV")
        result = self.generate()
        self.assertTrue(result["ok"], result)
        downloaded = self.wait_for_download(folder, result["outputName"])
        self.assertEqual(sha256(downloaded), sha256(self.cli_output("fixture-2.nes", "11", "JYHGV", False, 0)))
        # The survey's worker and module come from the cache too.
        self.assertTrue(self.survey(20)["ok"])

    def test_zz_no_request_left_the_machine(self):
        # Runs last (by name): every request of every case so far.
        self.collect_requests()
        self.assertTrue(self.requests)
        # The browser's own pages (chrome://, about:) are no network requests;
        # anything else must be the page's own files or its own data.
        internal = ("chrome://", "chrome-extension://", "about:", "blob:", "data:")
        local = "http://127.0.0.1:"
        outside = [u for u in self.requests if not (u.startswith(local) or u.startswith(internal))]
        self.assertEqual(outside, [])


def main():
    if None in (SITE, FIXTURES, CLI):
        print(__doc__)
        return 2
    result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    FIGURES["generation"] = [ms for ms in FIGURES["generation"] if ms is not None]
    FIGURES["maps"] = [ms for ms in FIGURES["maps"] if ms is not None]
    if FIGURES["ready"] and FIGURES["generation"]:
        print("page ready after load: median %.0f ms over %d loads; one generation: median %.1f ms over %d"
              % (statistics.median(FIGURES["ready"]), len(FIGURES["ready"]),
                 statistics.median(FIGURES["generation"]), len(FIGURES["generation"])))
    if FIGURES["survey"]:
        print("a survey of 10,000 games in the page's worker: %.1f s" % (max(FIGURES["survey"]) / 1000))
    for name in ("maps", "drawn maps"):
        if FIGURES[name]:
            print("the eight spoiler maps (%s) in the page: median %.1f ms, most %.1f ms over %d"
                  % ("of the fixtures, plain grids" if name == "maps" else "drawn from maps.nes",
                     statistics.median(FIGURES[name]), max(FIGURES[name]), len(FIGURES[name])))
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
