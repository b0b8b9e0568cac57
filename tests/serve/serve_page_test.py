#!/usr/bin/env python3
"""The service's page in a real browser: headless Chromium loads it from a
zentrope-serve on a loopback port, two documents (our writer's newsletter and
its menu, whose name is not ASCII) and a text file are chosen through the
file input, the test waits for the three results (the text file's failure
with its reason), downloads each PDF and the ZIP of all through the
page's own links, and checks that each PDF has the pages zentrope-convert
gives the same document. The page must load with no Content-Security-Policy
complaint, label its controls and reach them by keyboard. A screenshot of the
finished page is kept beside the test's output.

    serve_page_test.py APP_DIR SCREENSHOT
"""
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import zipfile

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support import expected_conditions
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    print("SKIP: python3-selenium is not installed (scripts/debian-packages.txt lists it)")
    sys.exit(77)
if not os.path.exists("/usr/bin/chromium") or not os.path.exists("/usr/bin/chromedriver"):
    print("SKIP: chromium and chromium-driver are not installed (scripts/debian-packages.txt lists them)")
    sys.exit(77)

app, screenshot = sys.argv[1], sys.argv[2]
chosen = ["Neighbourhood newsletter.pub", "Caf\u00e9 menu \u2013 \u00e9t\u00e9.pub"]


def pages(pdf):
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
    return int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))


def wait_for_file(path, seconds=60):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        # Chromium writes a .crdownload first and renames it when whole.
        if os.path.exists(path) and not os.path.exists(path + ".crdownload"):
            return path
        time.sleep(0.1)
    raise AssertionError("not downloaded: " + path)


with tempfile.TemporaryDirectory(prefix="zs-page.", dir="/tmp") as work:
    environment = dict(os.environ, TMPDIR=work, HOME=os.path.join(work, "home"))
    environment.pop("XDG_RUNTIME_DIR", None)
    os.makedirs(environment["HOME"])
    samples = os.path.join(work, "samples")
    subprocess.run([os.path.join(app, "zentrope-mkpub"), "samples", samples], check=True, stdout=subprocess.DEVNULL)
    documents = [os.path.join(samples, name) for name in chosen]
    not_a_document = os.path.join(samples, "notes.pub")
    with open(not_a_document, "w", encoding="utf-8") as notes:
        notes.write("Notes, not a Publisher document.\n")
    expected = os.path.join(work, "expected")
    subprocess.run([os.path.join(app, "zentrope-convert"), "-o", expected] + documents, check=True, stdout=subprocess.DEVNULL,
                   env=environment)
    downloads = os.path.join(work, "downloads")
    os.makedirs(downloads)

    service = subprocess.Popen([os.path.join(app, "zentrope-serve"), "--listen=127.0.0.1:0", "-j2"], stdout=subprocess.PIPE,
                               text=True, env=environment)
    driver = None
    try:
        port = re.search(r"http://127\.0\.0\.1:(\d+)/", service.stdout.readline()).group(1)
        options = webdriver.ChromeOptions()
        for argument in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--window-size=1000,900",
                         "--user-data-dir=" + os.path.join(work, "chromium")):
            options.add_argument(argument)
        options.add_experimental_option("prefs", {"download.default_directory": downloads, "download.prompt_for_download": False})
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        driver = webdriver.Chrome(service=Service(executable_path="/usr/bin/chromedriver"), options=options)
        driver.get("http://127.0.0.1:%s/" % port)

        # Labelled controls, reached by keyboard.
        file_input = driver.find_element(By.ID, "file-input")
        assert driver.find_element(By.CSS_SELECTOR, "label[for=file-input]").text == "Choose documents"
        driver.find_element(By.TAG_NAME, "body").send_keys(Keys.TAB)
        assert driver.switch_to.active_element == file_input, "Tab does not reach the file input first"

        file_input.send_keys("\n".join(documents + [not_a_document]))
        WebDriverWait(driver, 120).until(
            lambda d: len(d.find_elements(By.CSS_SELECTOR, "#results a[download]")) + len(d.find_elements(By.CSS_SELECTOR, "#results .failed")) == 3)
        failed = driver.find_elements(By.CSS_SELECTOR, "#results .failed")
        assert len(failed) == 1 and "\"notes.pub\" is not a Publisher document" in failed[0].text, driver.find_element(By.ID, "results").text
        for bar in driver.find_elements(By.CSS_SELECTOR, "#results progress"):
            assert bar.get_attribute("aria-label").startswith("Progress of "), bar.get_attribute("aria-label")
        assert driver.find_element(By.ID, "announcer").get_attribute("aria-live") == "polite"

        for link in driver.find_elements(By.CSS_SELECTOR, "#results a[download]"):
            link.click()
        download_all = WebDriverWait(driver, 10).until(expected_conditions.element_to_be_clickable((By.ID, "download-all")))
        download_all.click()
        for name in chosen:
            pdf = name[:-len(".pub")] + ".pdf"
            got = wait_for_file(os.path.join(downloads, pdf))
            assert pages(got) == pages(os.path.join(expected, pdf)), (pdf, pages(got))
        with zipfile.ZipFile(wait_for_file(os.path.join(downloads, "converted.zip"))) as archive:
            assert archive.testzip() is None
            assert sorted(archive.namelist()) == sorted(n[:-len(".pub")] + ".pdf" for n in chosen), archive.namelist()

        # The refused upload's 415 is the one error the console may show.
        complaints = [entry["message"] for entry in driver.get_log("browser")
                      if "Content Security Policy" in entry["message"] or (entry["level"] == "SEVERE" and "415" not in entry["message"])]
        assert not complaints, complaints
        os.makedirs(os.path.dirname(os.path.abspath(screenshot)), exist_ok=True)
        driver.save_screenshot(screenshot)
        print("screenshot of the finished page: " + screenshot)
    finally:
        if driver:
            driver.quit()
        service.send_signal(signal.SIGTERM)
        assert service.wait(timeout=120) == 0
print("two documents uploaded, converted and downloaded through the page")
