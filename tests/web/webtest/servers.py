# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Vartik developers
"""Real web servers on 127.0.0.1, Debian's nginx (with its brotli module) and Apache (with the
modules Debian turns on, mod_deflate among them), each configured with the lines that
docs/web.md gives a school for it, read out of the doc itself: what is tested is what the doc
says, and the doc cannot drift from it."""

import os
import re
import shutil
import socket
import subprocess
import tempfile
import time

from .webdriver import end_group, free_port

DOC = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                   "docs", "web.md"))
SECTION = "## Putting it on a web server"
# Where the doc's lines put the page's folder on the server.
PLACE = "vartik/"


def doc_lines(server):
    """The lines of the code block marked SERVER ("nginx", "apache") in the doc's section on
    web servers; there must be exactly one."""
    with open(DOC, encoding="utf-8") as file:
        text = file.read()
    section = text.split("\n" + SECTION + "\n", 1)[1].split("\n## ", 1)[0]
    blocks = re.findall(rf"^```{server}\n(.*?)^```$", section, re.MULTILINE | re.DOTALL)
    if len(blocks) != 1:
        raise RuntimeError(f"{DOC}: {len(blocks)} code blocks marked {server} under {SECTION}")
    return blocks[0]


class _Server:
    """ROOT served on a free port of 127.0.0.1 (its address in .url), the configuration and the
    logs in a folder of the test's own, never in /etc. stop() and start() again on the same
    port, as a school's server goes away and comes back."""

    name = "server"

    def __init__(self, root):
        self.root = os.path.abspath(root)
        self.port = free_port()
        self.url = f"http://127.0.0.1:{self.port}/"
        self.folder = tempfile.mkdtemp(prefix=f"vartik-{self.name}-")
        os.chmod(self.folder, 0o755)  # its workers are not root
        self._process = None
        self.configure()
        try:
            self.start()
        except RuntimeError:
            shutil.rmtree(self.folder, ignore_errors=True)
            raise

    def configure(self):
        raise NotImplementedError

    def command(self):
        raise NotImplementedError

    def put(self, folder):
        """What the doc's lines ask to be put beside the page in FOLDER (served at PLACE)."""

    def log(self):
        path = os.path.join(self.folder, "error.log")
        if not os.path.exists(path):
            return ""
        with open(path, encoding="utf-8", errors="replace") as file:
            return file.read()

    def start(self):
        self._process = subprocess.Popen(
            self.command(), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.folder, "stderr.log"), "wb"), start_new_session=True)
        deadline = time.monotonic() + 30
        while True:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=5).close()
                return
            except OSError:
                if self._process.poll() is not None or time.monotonic() > deadline:
                    with open(os.path.join(self.folder, "stderr.log"), errors="replace") as file:
                        told = file.read()
                    self.stop()
                    raise RuntimeError(f"{self.name} did not start:\n{told}{self.log()}")
                time.sleep(0.05)

    def stop(self):
        if self._process:
            end_group(self._process)
            self._process = None

    def close(self):
        self.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


NGINX = shutil.which("nginx") or next(
    (path for path in ("/usr/sbin/nginx",) if os.path.exists(path)), None)
BROTLI_MODULE = "/usr/lib/nginx/modules/ngx_http_brotli_static_module.so"


class Nginx(_Server):
    """nginx with the doc's lines in its server block."""

    name = "nginx"
    missing = [what for what, found in (("nginx (Debian: nginx)", NGINX),
                                        ("nginx's brotli module (Debian: "
                                         "libnginx-mod-http-brotli-static)",
                                         os.path.exists(BROTLI_MODULE))) if not found]

    def configure(self):
        folder = self.folder
        temporary = "".join(f"    {kind}_temp_path {folder}/{kind};\n"
                            for kind in ("client_body", "proxy", "fastcgi", "uwsgi", "scgi"))
        lines = "".join("        " + line + "\n" for line in doc_lines("nginx").splitlines())
        with open(os.path.join(folder, "nginx.conf"), "w", encoding="utf-8") as file:
            file.write(f"""daemon off;
worker_processes 1;
pid {folder}/nginx.pid;
error_log {folder}/error.log;
load_module {BROTLI_MODULE};
events {{ worker_connections 64; }}
http {{
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    access_log {folder}/access.log;
    sendfile on;
{temporary}    server {{
        listen 127.0.0.1:{self.port};
        root {self.root};
{lines}    }}
}}
""")

    def command(self):
        return [NGINX, "-p", self.folder, "-c", os.path.join(self.folder, "nginx.conf"),
                "-e", os.path.join(self.folder, "error.log")]


APACHE = shutil.which("apache2") or next(
    (path for path in ("/usr/sbin/apache2",) if os.path.exists(path)), None)
APACHE_MODULES = "/etc/apache2/mods-available"
# What Debian's apache2 turns on as it is installed (its mods-enabled/), and the two the doc's
# lines ask for. mod_deflate compresses text, and application/wasm, on the fly: the doc's lines
# must keep it off the copies that are compressed already.
DEBIAN_MODULES = ("mpm_event", "authz_core", "authz_host", "authz_user", "authn_core",
                  "authn_file", "auth_basic", "access_compat", "alias", "autoindex", "deflate",
                  "dir", "env", "filter", "mime", "negotiation", "reqtimeout", "setenvif",
                  "status")
DOC_MODULES = ("rewrite", "headers")


class Apache(_Server):
    """Apache with the doc's lines in the page's folder's .htaccess, the site letting it have
    them (the AllowOverride the doc names), the rest as Debian sets a site up."""

    name = "apache"
    missing = [what for what, found in (("apache2 (Debian: apache2)", APACHE),
                                        ("Apache's modules (Debian: apache2)",
                                         os.path.isdir(APACHE_MODULES))) if not found]

    def configure(self):
        folder = self.folder
        # What the doc says the site must let the folder's .htaccess set, and no more.
        allowed = re.search(r"AllowOverride ([A-Za-z ]+)", doc_lines("apache"))
        if not allowed:
            raise RuntimeError(f"{DOC}: the Apache lines do not say what the site must let the"
                               " folder's .htaccess set (AllowOverride)")
        allowed = allowed[1].strip()
        modules = []
        for module in DEBIAN_MODULES + DOC_MODULES:
            for kind in ("load", "conf"):
                path = os.path.join(APACHE_MODULES, f"{module}.{kind}")
                if os.path.exists(path):
                    modules.append(f"Include {path}")
        user = "User www-data\nGroup www-data\n" if os.geteuid() == 0 else ""
        with open(os.path.join(folder, "apache2.conf"), "w", encoding="utf-8") as file:
            file.write(f"""ServerRoot {folder}
ServerName 127.0.0.1
Listen 127.0.0.1:{self.port}
PidFile {folder}/apache2.pid
DefaultRuntimeDir {folder}
Mutex file:{folder} default
ErrorLog {folder}/error.log
LogLevel warn
{user}{chr(10).join(modules)}
DocumentRoot {self.root}
AccessFileName .htaccess
<Directory />
    Options FollowSymLinks
    AllowOverride None
    Require all denied
</Directory>
<Directory {self.root}>
    Options Indexes FollowSymLinks
    AllowOverride {allowed}
    Require all granted
</Directory>
<FilesMatch "^\\.ht">
    Require all denied
</FilesMatch>
""")

    def put(self, folder):
        with open(os.path.join(folder, ".htaccess"), "w", encoding="utf-8") as file:
            file.write(doc_lines("apache"))

    def command(self):
        return [APACHE, "-d", self.folder, "-f", os.path.join(self.folder, "apache2.conf"),
                "-DFOREGROUND"]


SERVERS = {"nginx": Nginx, "apache": Apache}
