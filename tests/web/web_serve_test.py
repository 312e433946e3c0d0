"""The page's server (scripts/web_serve.py) sends a file in the best compressed form the request
accepts, says so in Content-Encoding with the file's own type, and sends the file itself to a request
that accepts neither form, or where the compressed form is older than the file. A folder's address is
its index.html, compressed the same way; an unchanged file asked for again is 304 Not Modified; a file
asked for with a version in its address may be kept for good, any other must be asked for again."""
import gzip
import os
import sys
import tempfile
import threading
import unittest
import urllib.error
import urllib.request

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import web_serve  # noqa: E402

WASM = b"\0asm" + bytes(range(256)) * 40


class WebServeTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.path = os.path.join(self.folder.name, "tidewar.wasm")
        with open(self.path, "wb") as f:
            f.write(WASM)
        # Stand-ins for the compressed forms: the server only picks the file, never compresses.
        with open(self.path + ".br", "wb") as f:
            f.write(b"brotli form")
        with open(self.path + ".gz", "wb") as f:
            f.write(gzip.compress(WASM))
        self.httpd = web_serve.server(self.folder.name, 0, quiet=True)
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def tearDown(self):
        self.httpd.shutdown()
        self.httpd.server_close()
        self.folder.cleanup()

    def get(self, accept, name="tidewar.wasm", headers=()):
        request = urllib.request.Request("http://127.0.0.1:%d/%s" % (self.httpd.server_address[1], name))
        if accept is not None:
            request.add_header("Accept-Encoding", accept)
        for key, value in headers:
            request.add_header(key, value)
        with urllib.request.urlopen(request) as answer:
            return answer.headers, answer.read()

    def test_brotli_first_when_accepted(self):
        headers, body = self.get("gzip, deflate, br")
        self.assertEqual(headers["Content-Encoding"], "br")
        self.assertEqual(headers["Content-Type"], "application/wasm")
        self.assertEqual(int(headers["Content-Length"]), len(body))
        self.assertIn("Accept-Encoding", headers["Vary"])
        self.assertEqual(body, b"brotli form")

    def test_gzip_when_brotli_is_not_accepted(self):
        for accept in ("gzip", "gzip, br;q=0"):
            headers, body = self.get(accept)
            self.assertEqual(headers["Content-Encoding"], "gzip", accept)
            self.assertEqual(gzip.decompress(body), WASM)

    def test_the_file_itself_otherwise(self):
        for accept in (None, "identity", "br;q=0, gzip;q=0"):
            headers, body = self.get(accept)
            self.assertIsNone(headers["Content-Encoding"], accept)
            self.assertEqual(headers["Content-Type"], "application/wasm")
            self.assertEqual(body, WASM)

    def test_a_stale_compressed_form_is_never_sent(self):
        newer = os.path.getmtime(self.path + ".br") + 10
        os.utime(self.path, (newer, newer))
        headers, body = self.get("gzip, br")
        self.assertIsNone(headers["Content-Encoding"])
        self.assertEqual(body, WASM)

    def test_a_compressed_form_asked_for_by_name_is_sent_as_it_is(self):
        headers, body = self.get("br", "tidewar.wasm.gz")
        self.assertIsNone(headers["Content-Encoding"])
        self.assertEqual(gzip.decompress(body), WASM)

    def test_a_folder_is_its_index_compressed(self):
        page = b"<!doctype html><title>Tidewar</title>" * 20
        with open(os.path.join(self.folder.name, "index.html"), "wb") as f:
            f.write(page)
        with open(os.path.join(self.folder.name, "index.html.gz"), "wb") as f:
            f.write(gzip.compress(page))
        headers, body = self.get("gzip", "")
        self.assertEqual(headers["Content-Encoding"], "gzip")
        self.assertEqual(headers["Content-Type"], "text/html")
        self.assertEqual(gzip.decompress(body), page)

    def test_an_unchanged_file_asked_again_is_not_sent_again(self):
        for accept in ("gzip, br", None):
            headers, _ = self.get(accept)
            with self.assertRaises(urllib.error.HTTPError) as again:
                self.get(accept, headers=[("If-Modified-Since", headers["Last-Modified"])])
            self.assertEqual(again.exception.code, 304, accept)
        # Changed since: sent whole.
        newer = os.path.getmtime(self.path) + 10
        for suffix in ("", ".br", ".gz"):
            os.utime(self.path + suffix, (newer, newer))
        _, body = self.get("br", headers=[("If-Modified-Since", headers["Last-Modified"])])
        self.assertEqual(body, b"brotli form")

    def test_only_a_versioned_address_may_be_kept(self):
        cases = [("tidewar.wasm?v=0123abcd", "gzip", "public, max-age=31536000, immutable"),
                 ("tidewar.wasm?v=0123abcd", None, "public, max-age=31536000, immutable"),
                 ("tidewar.wasm", "gzip", "no-cache"),
                 ("tidewar.wasm?v=", "gzip", "no-cache"),
                 ("tidewar.wasm?seed=3", None, "no-cache")]
        for name, accept, wanted in cases:
            headers, _ = self.get(accept, name)
            self.assertEqual(headers["Cache-Control"], wanted, name)


if __name__ == "__main__":
    unittest.main()
