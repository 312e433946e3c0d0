#!/usr/bin/env python3
"""The web page's folder served over HTTP as a web server would send it: a file stored beside its
compressed forms (NAME.br, NAME.gz, which scripts/web.sh writes) goes out in the best of them that the
browser accepts, with Content-Encoding saying which, so the page's files travel compressed, the game's
packed data (the music among it) included. A compressed form older than its file is never sent. A
folder's address is its index.html, sent the same way. A file asked for with a version in its address
("tidewar.js?v=0123abcd", as the page names its files: a new build is a new version) may be kept by the
browser for a year without asking again; any other answer says Cache-Control: no-cache (the browser
asks again each time, and an unchanged file comes back as 304 Not Modified with no body).

Usage: web_serve.py FOLDER [PORT]   (127.0.0.1; the port 8000 unless given)
Imported by the page's tests and benchmarks (tests/web/page_session.py) to serve the page the same way.
"""
import email.utils
import functools
import http
import http.server
import os
import sys
import urllib.parse

# The encodings tried, best first, with the suffix of the file that holds each.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The content codings an Accept-Encoding header accepts (a q of 0 refuses one)."""
    names = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = params.strip()
        if q.startswith("q="):
            try:
                if float(q[2:]) == 0:
                    continue
            except ValueError:
                continue
        if name:
            names.add(name.strip().lower())
    return names


# How long a browser may keep a versioned file: a year, the longest HTTP caches are asked to keep one.
VERSIONED = "public, max-age=31536000, immutable"


def cache_control(address):
    """The Cache-Control of the answer to a request for `address` (its path and query)."""
    query = urllib.parse.parse_qs(urllib.parse.urlsplit(address).query)
    return VERSIONED if any(query.get("v", [])) else "no-cache"


class PrecompressedHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".data": "application/octet-stream", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and urllib.parse.urlsplit(self.path).path.endswith("/"):
            path = os.path.join(path, "index.html")
        if os.path.isfile(path):
            wanted = accepted(self.headers.get("Accept-Encoding"))
            for encoding, suffix in ENCODINGS:
                packed = path + suffix
                if encoding in wanted and os.path.isfile(packed) and os.path.getmtime(packed) >= os.path.getmtime(path):
                    return self._send_packed(path, packed, encoding)
        return super().send_head()

    def _not_modified(self, path):
        """Whether the request's If-Modified-Since names the file's own time or a later one."""
        since = self.headers.get("If-Modified-Since")
        if not since or self.headers.get("If-None-Match"):
            return False
        try:
            when = email.utils.parsedate_to_datetime(since)
        except (TypeError, ValueError, IndexError, OverflowError):
            return False
        return when.tzinfo is not None and int(os.path.getmtime(path)) <= when.timestamp()

    def _send_packed(self, path, packed, encoding):
        if self._not_modified(path):
            self.send_response(http.HTTPStatus.NOT_MODIFIED)
            self.send_header("Last-Modified", self.date_time_string(int(os.path.getmtime(path))))
            self.end_headers()
            return None
        f = open(packed, "rb")
        try:
            size = os.fstat(f.fileno()).st_size
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", encoding)
            self.send_header("Content-Length", str(size))
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Last-Modified", self.date_time_string(int(os.path.getmtime(path))))
            self.end_headers()
            return f
        except BaseException:
            f.close()
            raise

    def end_headers(self):
        sent = [h.lower() for h in getattr(self, "_headers_buffer", [])]
        # A plain file's answer says too that it would differ for another Accept-Encoding.
        if not any(h.startswith(b"vary:") for h in sent):
            self.send_header("Vary", "Accept-Encoding")
        if not any(h.startswith(b"cache-control:") for h in sent):
            self.send_header("Cache-Control", cache_control(self.path))
        super().end_headers()


class QuietHandler(PrecompressedHandler):
    def log_message(self, *args):
        pass


def server(folder, port, quiet=False):
    handler = functools.partial(QuietHandler if quiet else PrecompressedHandler, directory=folder)
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: web_serve.py FOLDER [PORT]")
    httpd = server(sys.argv[1], int(sys.argv[2]) if len(sys.argv) == 3 else 8000)
    print("Tidewar: http://127.0.0.1:%d/" % httpd.server_address[1], flush=True)
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
