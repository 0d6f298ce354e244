#!/usr/bin/env bash
# Serves the web page (build-web/site/, made by cmake --preset web && cmake
# --build --preset web) on 127.0.0.1 and prints the address to open. Python's
# own server, with the .wasm sent as application/wasm (which browsers need to
# compile it while it loads) and the manifest as application/manifest+json.
# On 127.0.0.1 the service worker registers without HTTPS.
#
# Usage: tools/serve_web.sh [PORT]   (default 8000; 0 picks a free one)
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8000}
site=build-web/site
[ -f "$site/index.html" ] || { echo "No $site/index.html: cmake --preset web && cmake --build --preset web" >&2; exit 1; }
exec python3 - "$site" "$port" <<'PY'
import functools
import http.server
import sys

site, port = sys.argv[1], int(sys.argv[2])


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript",
                             ".webmanifest": "application/manifest+json", ".css": "text/css"})

    def end_headers(self):
        # Every visit asks the server again; the service worker, not the
        # browser's HTTP cache, keeps the site offline.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=site))
print(f"Serving {site} at http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C to stop)", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PY
