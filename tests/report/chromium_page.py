"""Loads a page in Debian's headless Chromium and reads the DOM its script made.

Chromium runs with a fresh profile and nothing of its own that reaches the
network; --no-sandbox only when run as root, where Chromium refuses its
sandbox.
"""
import html.parser
import os
import shutil
import subprocess
import tempfile


def chromium():
    """The browser's command, or None when it is not installed."""
    for name in ("chromium", "chromium-browser"):
        if shutil.which(name):
            return name
    return None


def flags(profile):
    out = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", f"--user-data-dir={profile}"]
    if os.geteuid() == 0:
        out.append("--no-sandbox")
    return out


def dump_dom(path, fragment="", timeout=120):
    """The page's DOM once its scripts ran, as HTML text."""
    with tempfile.TemporaryDirectory() as profile:
        url = "file://" + os.path.abspath(path) + (("#" + fragment) if fragment else "")
        done = subprocess.run([chromium(), *flags(profile), "--dump-dom", url],
                              capture_output=True, text=True, timeout=timeout)
        if done.returncode != 0:
            raise RuntimeError(f"chromium failed ({done.returncode}): {done.stderr[-2000:]}")
        return done.stdout


def screenshot(path, png, width=1280, height=1000):
    with tempfile.TemporaryDirectory() as profile:
        subprocess.run([chromium(), *flags(profile), "--hide-scrollbars", f"--window-size={width},{height}",
                        f"--screenshot={os.path.abspath(png)}", "file://" + os.path.abspath(path)],
                       capture_output=True, check=True, timeout=120)


class Elements(html.parser.HTMLParser):
    """Every element of a page with its attributes and text, in order."""

    def __init__(self, text):
        super().__init__(convert_charrefs=True)
        self.elements = []
        self._open = []
        self.feed(text)

    def handle_starttag(self, tag, attrs):
        element = {"tag": tag, "attrs": dict(attrs), "text": "", "parents": [e["tag"] + "#" + e["attrs"].get("id", "")
                                                                             for e in self._open]}
        self.elements.append(element)
        if tag not in ("meta", "br", "input", "link", "img", "hr"):
            self._open.append(element)

    def handle_endtag(self, tag):
        for k in range(len(self._open) - 1, -1, -1):
            if self._open[k]["tag"] == tag:
                del self._open[k:]
                break

    def handle_data(self, data):
        for element in self._open:
            element["text"] += data

    def having(self, attr, value=None, inside=None):
        """The elements with the attribute (of that value), within an element of that id."""
        return [e for e in self.elements if attr in e["attrs"] and (value is None or e["attrs"][attr] == value)
                and (inside is None or any(p.endswith("#" + inside) for p in e["parents"]))]
