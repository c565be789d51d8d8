#!/usr/bin/env python3
"""A stand-in web browser for the sharing walk: Wine's browser starter runs it with the page to open.

  fake-browser.py <CA pem> <emulator> <log file> <url>

It fetches the page over TLS, trusting only the test CA, and follows redirects as a browser does. A
redirect to an address that is not a web page (the program's "qib.quorvel:" hand-back) is handed to the
system, which starts the program registered for that scheme; that is what a real browser does with it.
Every step goes to the log file.
"""
import http.client
import ssl
import subprocess
import sys
import urllib.parse

ca_file, emulator, log_file, url = sys.argv[1:5]


def log(text):
    with open(log_file, "a") as f:
        f.write(text + "\n")


context = ssl.create_default_context(cafile=ca_file)
for _ in range(8):
    log("open " + url)
    parts = urllib.parse.urlsplit(url)
    if parts.scheme not in ("http", "https"):
        result = subprocess.run([emulator, "start", url], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT)
        log("handed to the system: exit %d %s" % (result.returncode, result.stdout.decode(errors="replace")))
        sys.exit(0)
    if parts.scheme == "https":
        connection = http.client.HTTPSConnection(parts.hostname, parts.port or 443, context=context, timeout=30)
    else:
        connection = http.client.HTTPConnection(parts.hostname, parts.port or 80, timeout=30)
    target = parts.path or "/"
    if parts.query:
        target += "?" + parts.query
    try:
        connection.request("GET", target)
        answer = connection.getresponse()
        answer.read()
    except (OSError, http.client.HTTPException) as error:
        log("failed: %s" % error)
        sys.exit(1)
    location = answer.getheader("Location")
    log("status %d" % answer.status)
    if answer.status not in (301, 302, 303, 307, 308) or not location:
        sys.exit(0)
    url = urllib.parse.urljoin(url, location)
log("too many redirects")
sys.exit(1)
