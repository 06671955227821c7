#!/usr/bin/python3
"""The page in a real browser (headless Chromium driven by Selenium).

Serves the built page on 127.0.0.1, loads synthetic images through the file
input, sets flags, seed, music and colour as a player would, presses Generate
and compares the SHA-256 of the downloaded file with the command-line
program's output for the same case. Also: a refused image shows the window's
message with its reason, the options survive a reload, the page works with
the network cut once loaded, and no request leaves 127.0.0.1.

    browser_test.py SITE_FOLDER FIXTURE_FOLDER CLI_PROGRAM

Prints the page's figures (ready after load, one generation) at the end.
"""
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

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

SITE, FIXTURES, CLI = (os.path.abspath(a) for a in sys.argv[1:4]) if len(sys.argv) >= 4 else (None,) * 3

UNEXPECTED = "An unexpected error occurred.  Please try again later."
FIGURES = {"ready": [], "generation": []}


def chromium_options():
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--disable-dev-shm-usage", "--window-size=1280,720"):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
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


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="brimvale-browser-")
        QuietHandler.extensions_map = dict(QuietHandler.extensions_map, **{".wasm": "application/wasm"})
        handler = functools.partial(QuietHandler, directory=SITE)
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        cls.origin = "http://127.0.0.1:%d" % cls.server.server_address[1]
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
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

    def open_page(self):
        d = self.driver
        d.get(self.origin + "/index.html")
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
        return d.execute_script("return window.brimvalePage.lastResult")

    def wait_for_download(self, folder, name):
        path = os.path.join(folder, name)
        deadline = time.time() + 30
        while time.time() < deadline:
            if os.path.exists(path) and not any(f.endswith(".crdownload") for f in os.listdir(folder)):
                return path
            time.sleep(0.05)
        self.fail("no download of %s; the folder holds %s" % (name, os.listdir(folder)))

    def cli_output(self, fixture, seed, flags, music, colour):
        folder = tempfile.mkdtemp(dir=self.work)
        rom = os.path.join(folder, "game.nes")
        shutil.copyfile(os.path.join(FIXTURES, fixture), rom)
        args = [CLI, "--rom", rom, "--seed", seed, "--flags", flags, "--color", str(colour)]
        if music:
            args.append("--music")
        run = subprocess.run(args, capture_output=True, text=True, check=False)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.cli_hash = next((line[len("Hash: "):] for line in run.stderr.splitlines()
                              if line.startswith("Hash: ")), None)
        return run.stdout.strip()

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
                spoiler = d.find_element(By.ID, "spoilerLink")
                if index == 0:
                    self.assertEqual(spoiler.get_attribute("download"), result["outputName"][:-4] + ".spoiler.txt")
                else:
                    self.assertFalse(spoiler.is_displayed())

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
        self.open_page()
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

    def test_zz_no_request_left_the_machine(self):
        # Runs last (by name): every request of every case so far.
        self.collect_requests()
        self.assertTrue(self.requests)
        # The browser's own pages (chrome://, about:) are no network requests;
        # anything else must be the page's own files or its own data.
        internal = ("chrome://", "chrome-extension://", "about:", "blob:", "data:")
        outside = [u for u in self.requests if not (u.startswith(self.origin + "/") or u.startswith(internal))]
        self.assertEqual(outside, [])


def main():
    if None in (SITE, FIXTURES, CLI):
        print(__doc__)
        return 2
    result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    FIGURES["generation"] = [ms for ms in FIGURES["generation"] if ms is not None]
    if FIGURES["ready"] and FIGURES["generation"]:
        print("page ready after load: median %.0f ms over %d loads; one generation: median %.1f ms over %d"
              % (statistics.median(FIGURES["ready"]), len(FIGURES["ready"]),
                 statistics.median(FIGURES["generation"]), len(FIGURES["generation"])))
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
