# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""A folder served by Debian's nginx on 127.0.0.1, as a school's server would serve the page.

The bench measures what a pupil's first visit costs over the wire, so the page must come from a
real server sending what a real one sends: the build's brotli and gzip copies in place of the
files (brotli_static, gzip_static), `.wasm` as application/wasm (so that it compiles as it
comes), the files named by their hash kept for good and the rest checked again at each visit.
nginx runs in the foreground as a child of this process, with its configuration, logs and
temporary files in a folder of its own, so it needs no setup of the machine's nginx and leaves
nothing behind.
"""

import os
import shutil
import socket
import subprocess
import tempfile
import time

NGINX = "/usr/sbin/nginx"
BROTLI_MODULE = "/usr/lib/nginx/modules/ngx_http_brotli_static_module.so"

CONFIG = """\
load_module {brotli_module};
daemon off;
worker_processes 1;
pid {scratch}/nginx.pid;
error_log {scratch}/error.log warn;
events {{ worker_connections 256; }}
http {{
  include /etc/nginx/mime.types;
  types {{ application/manifest+json webmanifest; }}
  default_type application/octet-stream;
  access_log {scratch}/access.log;
  client_body_temp_path {scratch}/body;
  proxy_temp_path {scratch}/proxy;
  fastcgi_temp_path {scratch}/fastcgi;
  uwsgi_temp_path {scratch}/uwsgi;
  scgi_temp_path {scratch}/scgi;
  sendfile on;
  tcp_nopush on;
  server {{
    listen 127.0.0.1:{port};
    root {root};
    brotli_static on;
    gzip_static on;
    gzip_vary on;
    # The program's files carry a hash of their content in their names: a new build is a new
    # name, so a browser may keep these for good.
    location ~ "\\.[0-9a-f]{{12}}\\.(js|wasm)$" {{
      add_header Cache-Control "public, max-age=31536000, immutable";
    }}
    location / {{
      add_header Cache-Control "no-cache";
    }}
  }}
}}
"""


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Nginx:
    """nginx serving ROOT at .url until closed."""

    def __init__(self, root):
        for path in (NGINX, BROTLI_MODULE):
            if not os.path.exists(path):
                raise RuntimeError(f"no {path} (Debian: nginx, libnginx-mod-http-brotli-static)")
        self._scratch = tempfile.mkdtemp(prefix="vartik-nginx-")
        self.port = free_port()
        config = os.path.join(self._scratch, "nginx.conf")
        with open(config, "w", encoding="utf-8") as file:
            file.write(CONFIG.format(brotli_module=BROTLI_MODULE, scratch=self._scratch,
                                     port=self.port, root=os.path.abspath(root)))
        self._process = subprocess.Popen(
            [NGINX, "-p", self._scratch, "-c", config, "-e", os.path.join(self._scratch,
                                                                           "error.log")],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.url = f"http://127.0.0.1:{self.port}/"
        self._wait_until_listening()

    def _wait_until_listening(self):
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if self._process.poll() is not None:
                error = self._process.stderr.read().decode(errors="replace")
                self.close()
                raise RuntimeError(f"nginx ended at once: {error}")
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return
            except OSError:
                time.sleep(0.05)
        self.close()
        raise RuntimeError("nginx did not listen within 10 s")

    def close(self):
        if self._process.poll() is None:
            self._process.terminate()  # a fast shutdown of the master and its worker
            self._process.wait(timeout=10)
        shutil.rmtree(self._scratch, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
