#!/usr/bin/env python3
"""The page (--html) of the sample, maximal and stopped boards, checked by
tools that share no code with the program.

  check_page.py tidy QUILLMARK SAMPLE_BOARD MAKE_MAXIMAL_BOARD
  check_page.py chromium QUILLMARK SAMPLE_BOARD MAKE_MAXIMAL_BOARD

"tidy": each page is valid HTML5 to HTML Tidy, with no warning.
The stopped board lacks EVENTS.RA; the board with gaps lacks FILES.RA and
EVENTS.RA and is reported with --keep-going.
"chromium": each page as headless Chromium parses it holds a heading for
every section of the text report and a row for every area in use; a board
string "<script>alert(1)</script>" arrives as text; the rendered page is not
blank. Exits 77 (skipped) with a message when the tool is absent.
"""
import html.parser
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

SKIPPED = 77
SCRIPT = "<script>alert(1)</script>"
# A message area's record: 128 bytes, its name first, a length byte and 40
# characters.
MESSAGE_AREA_RECORD = 128
FIXED_EPOCH = "1700000000"


def run_quillmark(quillmark, board, args):
    environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"),
                   "SOURCE_DATE_EPOCH": FIXED_EPOCH}
    result = subprocess.run([quillmark, "-q", "-o", "-", *args, board], env=environment,
                            capture_output=True, timeout=120, check=False)
    return result


def make_boards(work, sample, make_maximal):
    """The boards, each with whether its run completes."""
    boards = {}
    boards["sample"] = (sample, True)
    maximal = os.path.join(work, "maximal")
    subprocess.run([make_maximal, maximal], check=True, timeout=60)
    boards["maximal"] = (maximal, True)
    stopped = os.path.join(work, "stopped")
    shutil.copytree(sample, stopped)
    os.remove(os.path.join(stopped, "EVENTS.RA"))
    boards["stopped"] = (stopped, False)
    gaps = os.path.join(work, "gaps")
    shutil.copytree(sample, gaps)
    os.remove(os.path.join(gaps, "FILES.RA"))
    os.remove(os.path.join(gaps, "EVENTS.RA"))
    boards["gaps"] = (gaps, False)
    script = os.path.join(work, "script")
    shutil.copytree(sample, script)
    with open(os.path.join(script, "MESSAGES.RA"), "r+b") as messages:
        messages.seek(0)
        messages.write(bytes([len(SCRIPT)]) + SCRIPT.encode("ascii"))
    boards["script"] = (script, True)
    return boards


def write_pages(quillmark, boards, work):
    pages = {}
    for name, (board, completes) in boards.items():
        result = run_quillmark(quillmark, board,
                               ["--html", "--keep-going"] if name == "gaps" else ["--html"])
        if (result.returncode == 0) != completes:
            raise SystemExit(f"{name}: exit {result.returncode}: {result.stderr.decode()}")
        path = os.path.join(work, name + ".html")
        with open(path, "wb") as page:
            page.write(result.stdout)
        pages[name] = path
    return pages


def check_with_tidy(pages):
    tidy = shutil.which("tidy")
    if tidy is None:
        print("skipped: HTML Tidy is not installed (apt-get install tidy)")
        return SKIPPED
    failures = 0
    for name, path in pages.items():
        result = subprocess.run([tidy, "-q", "-e", "--show-warnings", "yes", path],
                                capture_output=True, text=True, timeout=60, check=False)
        if result.returncode != 0 or result.stderr.strip():
            print(f"{name}: tidy exit {result.returncode}:\n{result.stderr}")
            failures += 1
        else:
            print(f"{name}: valid")
    return 1 if failures else 0


class Dom(html.parser.HTMLParser):
    """What the checks need of a serialised DOM: section headings, row ids,
    each row's text, and the elements met."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.headings = []
        self.row_text = {}
        self.tags = set()
        self._in_h2 = False
        self._row = None
        self._h2 = ""

    def handle_starttag(self, tag, attrs):
        self.tags.add(tag)
        if tag == "h2":
            self._in_h2 = True
            self._h2 = ""
        if tag == "tr":
            row_id = dict(attrs).get("id")
            if row_id:
                self._row = row_id
                self.row_text[row_id] = ""

    def handle_endtag(self, tag):
        if tag == "h2":
            self._in_h2 = False
            self.headings.append(self._h2.strip())
        if tag == "tr":
            self._row = None

    def handle_data(self, data):
        if self._in_h2:
            self._h2 += data
        if self._row:
            self.row_text[self._row] += data


def text_report_expectations(quillmark, board, args):
    """The section titles and the in-use areas' row ids of the text report."""
    report = run_quillmark(quillmark, board, args).stdout.decode("cp437")
    lines = report.split("\r\n")
    titles = [lines[i].strip() for i in range(len(lines) - 1)
              if re.fullmatch(r" =+", lines[i + 1]) and lines[i].strip()
              and len(lines[i + 1]) == max(len(lines[i]), 1)]
    titles = [t for t in titles if t != "RemoteAccess 1.0x Quillmark 1.00"]
    rows = set()
    for line in lines:
        match = re.fullmatch(r" \* (Message|File) Area +(\d+) \* ", line)
        if match:
            rows.add(f"{match.group(1).lower()}-area-{int(match.group(2))}")
    return titles, rows


def chromium_binary():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        found = shutil.which(name)
        if found:
            return found
    return None


def chromium(binary, profile, *args):
    return subprocess.run([binary, "--headless", "--no-sandbox", "--disable-gpu",
                           "--no-first-run", f"--user-data-dir={profile}", *args],
                          capture_output=True, timeout=120, check=False)


def png_pixels(path):
    """The rows of an 8-bit RGB or RGBA PNG as lists of pixel tuples."""
    with open(path, "rb") as image:
        data = image.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at, idat, width, height, channels = 8, b"", 0, 0, 0
    while at < len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + size]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(f"PNG depth {depth} colour type {colour}")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        at += 12 + size
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[x] = (line[x] + pred) & 0xFF
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, channels)])
        previous = line
    return rows


def check_in_chromium(quillmark, boards, pages, work):
    binary = chromium_binary()
    if binary is None:
        print("skipped: Chromium is not installed (apt-get install chromium)")
        return SKIPPED
    profile = os.path.join(work, "profile")
    failures = []
    for name, path in pages.items():
        board, _ = boards[name]
        dumped = chromium(binary, profile, "--dump-dom", "file://" + path)
        if dumped.returncode != 0 or not dumped.stdout:
            failures.append(f"{name}: chromium exit {dumped.returncode}: {dumped.stderr[-500:]}")
            continue
        dom = Dom()
        dom.feed(dumped.stdout.decode("utf-8"))
        titles, rows = text_report_expectations(
            quillmark, board, ["--keep-going"] if name == "gaps" else [])
        headings = [h for h in dom.headings if h != "Contents"]
        if headings != titles:
            failures.append(f"{name}: headings {headings} are not the text report's {titles}")
        missing = sorted(rows - set(dom.row_text))
        if missing:
            failures.append(f"{name}: no rows for {missing[:10]}")
        if "script" in dom.tags:
            failures.append(f"{name}: the DOM holds a script element")
        if name == "script" and SCRIPT not in dom.row_text.get("message-area-1", ""):
            failures.append(f"{name}: the area's name did not arrive as text")
        print(f"{name}: {len(headings)} headings, {len(rows)} area rows")
    shot = os.path.join(work, "sample.png")
    taken = chromium(binary, profile, "--hide-scrollbars", "--window-size=1000,1400",
                     f"--screenshot={shot}", "file://" + pages["sample"])
    if taken.returncode != 0 or not os.path.exists(shot):
        failures.append(f"screenshot: chromium exit {taken.returncode}: {taken.stderr[-500:]}")
    else:
        pixels = png_pixels(shot)
        colours = {pixel for row in pixels for pixel in row}
        dark = sum(1 for row in pixels for pixel in row if sum(pixel) < 200)
        print(f"screenshot: {len(colours)} colours, {dark} dark pixels")
        if len(colours) < 16 or dark < 1000:
            failures.append("the screenshot of the sample board's page is blank")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


def main():
    if len(sys.argv) != 5 or sys.argv[1] not in ("tidy", "chromium"):
        print(__doc__)
        return 2
    mode, quillmark, sample, make_maximal = sys.argv[1:]
    if mode == "tidy" and shutil.which("tidy") is None:
        return check_with_tidy({})
    if mode == "chromium" and chromium_binary() is None:
        return check_in_chromium(quillmark, {}, {}, "")
    with tempfile.TemporaryDirectory() as work:
        boards = make_boards(work, sample, make_maximal)
        pages = write_pages(quillmark, boards, work)
        if mode == "tidy":
            return check_with_tidy(pages)
        return check_in_chromium(quillmark, boards, pages, work)


if __name__ == "__main__":
    sys.exit(main())
