#!/usr/bin/python3
"""The survey's HTML report in headless Chromium (Selenium).

Opens the report written by brimvale-write-survey straight from disk and
checks that it loads with no console message above info and no request
besides the file itself, that the eight maps show, that choosing an item in
the list shows that item's shading and chart and hides the others'; then
saves a screenshot of the P-Wing's picture for the user's guide:

    survey_report_check.py REPORT.html SCREENSHOT.png
"""
import json
import os
import shutil
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select


def main():
    report, screenshot = (os.path.abspath(a) for a in sys.argv[1:3])
    profile = tempfile.mkdtemp(prefix="brimvale-survey-")
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--disable-dev-shm-usage", "--hide-scrollbars", "--window-size=1280,1000",
                     "--user-data-dir=" + profile):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
                              options=options)
    failures = []
    try:
        url = "file://" + report
        driver.get(url)
        driver.get_log("performance")  # what came before this load (the new tab)
        driver.get_log("browser")
        driver.refresh()
        messages = [e for e in driver.get_log("browser") if e["level"] not in ("DEBUG", "INFO")]
        if messages:
            failures.append(f"console messages: {messages}")
        requests = [json.loads(e["message"])["message"] for e in driver.get_log("performance")]
        requests = [m["params"]["request"]["url"] for m in requests if m["method"] == "Network.requestWillBeSent"]
        others = [u for u in requests if u != url and not u.startswith("data:")]
        if others:
            failures.append(f"requests besides the file: {others}")
        if len(driver.find_elements(By.CSS_SELECTOR, "svg.map")) != 8:
            failures.append("not eight maps")
        shown = ("return Array.from(document.querySelectorAll('.shade')).filter(e => e.getClientRects().length > 0)"
                 ".map(e => e.dataset.item)")
        Select(driver.find_element(By.ID, "item")).select_by_value("8")
        visible = set(driver.execute_script(shown))
        if visible != {"8"}:
            failures.append(f"after choosing the P-Wing the shown shadings are {sorted(visible)}")
        # The examples open their games in the page; a shaded place tapped tells its odds.
        links = driver.execute_script("return Array.from(document.querySelectorAll('.seeds a')).map(a => a.href)")
        if not links or not all(link.startswith("https://brimvale.invalid/page/?seed=") for link in links):
            failures.append(f"the examples' links are {links[:3]}")
        place = driver.execute_script("return Array.from(document.querySelectorAll('g.shade rect'))"
                                      ".find(r => r.getClientRects().length > 0)")
        driver.execute_script("arguments[0].scrollIntoView({block: 'center'})", place)
        place.click()
        told = driver.find_element(By.ID, "place").text
        if not told.startswith("P-Wing here in ") or not told.endswith(" % of games."):
            failures.append(f"a tapped place tells {told!r}")
        driver.execute_script("document.getElementById('place').textContent = ''")
        driver.execute_script("document.getElementById('item').scrollIntoView()")
        driver.save_screenshot(screenshot)
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)
    for failure in failures:
        print("FAILED:", failure)
    print("survey report:", "failed" if failures else "ok", "; screenshot", screenshot)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
