#!/usr/bin/env python3
"""The network tests' and benchmark's fake web server, run natively beside the Windows test program.

Listeners (ports written to <dir>/ports.txt as "name port" lines once all listen):
  plain      HTTP without TLS
  good       TLS 1.2+ with the localhost certificate of the test CA
  other      TLS with the other.test certificate of the test CA
  untrusted  TLS with a localhost certificate of a CA nobody trusts
  tls10      TLS 1.0 only, localhost certificate of the test CA
  second     TLS 1.2+ with the localhost certificate of the test CA (a second trusted host)
Routes (every listener):
  GET /record16k          16,384 bytes of "R" in one TLS record, no headers
  GET /lines              "abc\\r\\nabc\\nabc", then close
  GET /file?n=N           N bytes (byte i is i % 251) with Content-Length
  GET /nolength?n=N       the same without Content-Length, ended by the close
  GET /redirect-plain     302 to the plain listener's /file?n=10
  GET /redirect-good      302 to https://localhost:<good>/file?n=10
  POST /minidumpupload    the multipart file is written to <dir>/uploads/<filename>; answer 500
  PUT or POST /upload     body read and dropped; answer 200 with the byte count
  POST /cgi-bin/report.exe
                          the form is written to <dir>/reports/<listener>-<n>.txt (n from 1); answer 200
  GET /versions/... and /components/...
                          the file <dir>/site/<listener>/<path> with Content-Length, 404 when missing
Mail listeners (SMTP, not HTTP):
  smtp       plain, offers STARTTLS (localhost certificate) and, once secured, AUTH LOGIN
  smtps      TLS from the first byte (port 465's way), AUTH LOGIN
  smtp503    as smtp, but the first AUTH LOGIN of a session is answered 503 (EHLO wanted first)
  Sign-in takes user "user" with password "secret" (535 otherwise). Each message accepted goes to
  <dir>/mail/<RCPT TO address>/: message.eml as received (dot-stuffing undone), summary.json (what
  python's email parser read: headers decoded, the text, each attachment's name, type and size, and how
  the session went: tls, user, the commands in order) and attachment-<i> with each attachment's decoded bytes.
"""
import base64
import email.parser
import email.policy
import json
import os
import socket
import ssl
import sys
import threading

out_dir = sys.argv[1]
cert_dir = sys.argv[2]
ports = {}
PATTERN = bytes(i % 251 for i in range(251 * 1024))


def context(cert, tls10=False):
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    if tls10:
        ctx.set_ciphers("DEFAULT:@SECLEVEL=0")
        ctx.minimum_version = ssl.TLSVersion.TLSv1
        ctx.maximum_version = ssl.TLSVersion.TLSv1
    else:
        ctx.minimum_version = ssl.TLSVersion.TLSv1_2
    ctx.load_cert_chain(os.path.join(cert_dir, cert + ".pem"), os.path.join(cert_dir, cert + ".key"))
    return ctx


def read_request(conn):
    data = b""
    while b"\r\n\r\n" not in data:
        piece = conn.recv(65536)
        if not piece:
            return None, None, data
        data += piece
    head, _, body = data.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    headers = {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        headers[name.strip().lower()] = value.strip()
    return lines[0], headers, body


report_lock = threading.Lock()


def read_body(conn, headers, body, keep=True):
    length = int(headers.get("content-length", "0"))
    chunks = [body] if keep else []
    got = len(body)
    while got < length:
        piece = conn.recv(min(1 << 20, length - got))
        if not piece:
            break
        got += len(piece)
        if keep:
            chunks.append(piece)
    return b"".join(chunks) if keep else got


def send_pattern(conn, count):
    while count > 0:
        piece = PATTERN[: min(count, len(PATTERN))]
        conn.sendall(piece)
        count -= len(piece)


def number(target, default=10):
    if "n=" in target:
        return int(target.split("n=", 1)[1].split("&")[0])
    return default


def serve(conn, name):
    line, headers, body = read_request(conn)
    if not line:
        return
    verb, target = line.split(" ")[0:2]
    if target == "/record16k":
        conn.sendall(b"R" * 16384)
    elif target == "/lines":
        conn.sendall(b"abc\r\nabc\nabc")
    elif target.startswith("/file"):
        n = number(target)
        conn.sendall(b"HTTP/1.0 200 OK\r\nContent-Length: %d\r\n\r\n" % n)
        send_pattern(conn, n)
    elif target.startswith("/nolength"):
        conn.sendall(b"HTTP/1.0 200 OK\r\n\r\n")
        send_pattern(conn, number(target))
    elif target == "/redirect-plain":
        conn.sendall(b"HTTP/1.0 302 Found\r\nLocation: http://127.0.0.1:%d/file?n=10\r\n\r\n" % ports["plain"])
    elif target == "/redirect-good":
        conn.sendall(b"HTTP/1.0 302 Found\r\nLocation: https://localhost:%d/file?n=10\r\n\r\n" % ports["good"])
    elif target == "/minidumpupload":
        data = read_body(conn, headers, body)
        message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
            b"Content-Type: " + headers.get("content-type", "").encode() + b"\r\n\r\n" + data)
        os.makedirs(os.path.join(out_dir, "uploads"), exist_ok=True)
        for part in message.iter_parts():
            filename = os.path.basename(part.get_filename() or "unnamed")
            with open(os.path.join(out_dir, "uploads", filename), "wb") as f:
                f.write(part.get_payload(decode=True))
        conn.sendall(b"HTTP/1.0 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n")
    elif target.startswith("/versions/") or target.startswith("/components/"):
        site = os.path.realpath(os.path.join(out_dir, "site", name))
        path = os.path.realpath(os.path.join(site, target.split("?")[0].lstrip("/")))
        if path.startswith(site + os.sep) and os.path.isfile(path):
            with open(path, "rb") as f:
                data = f.read()
            conn.sendall(b"HTTP/1.0 200 OK\r\nContent-Length: %d\r\n\r\n" % len(data) + data)
        else:
            conn.sendall(b"HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n")
    elif target == "/cgi-bin/report.exe" and verb == "POST":
        data = read_body(conn, headers, body)
        folder = os.path.join(out_dir, "reports")
        os.makedirs(folder, exist_ok=True)
        with report_lock:
            n = 1
            while os.path.exists(os.path.join(folder, "%s-%d.txt" % (name, n))):
                n += 1
            with open(os.path.join(folder, "%s-%d.txt" % (name, n)), "wb") as f:
                f.write(data)
        conn.sendall(b"HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n")
    elif target == "/upload":
        got = read_body(conn, headers, body, keep=False)
        reply = b"%d" % got
        conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n%s" % (len(reply), reply))
    else:
        conn.sendall(b"HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n")


def handle(raw, name, ctx):
    try:
        raw.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 1 << 20)
        conn = ctx.wrap_socket(raw, server_side=True) if ctx else raw
        try:
            serve(conn, name)
            if ctx:
                # Sends the close notification without waiting for the client's, as web servers do.
                try:
                    conn.setblocking(False)
                    conn.unwrap()
                except (OSError, ssl.SSLError):
                    pass
        finally:
            conn.close()
    except (OSError, ssl.SSLError):
        raw.close()


def listen(name, ctx):
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.bind(("127.0.0.1", 0))
    server.listen(16)
    ports[name] = server.getsockname()[1]

    def accept_loop():
        while True:
            raw, _ = server.accept()
            threading.Thread(target=handle, args=(raw, name, ctx), daemon=True).start()

    threading.Thread(target=accept_loop, daemon=True).start()


class MailSession:
    def __init__(self, conn, ctx, secured, refuse_first_auth=False):
        self.refuse_first_auth = refuse_first_auth
        self.commands = []
        self.conn = conn
        self.ctx = ctx
        self.secured = secured
        self.pending = b""
        self.user = None

    def line(self):
        while b"\r\n" not in self.pending:
            piece = self.conn.recv(65536)
            if not piece:
                return None
            self.pending += piece
        line, _, self.pending = self.pending.partition(b"\r\n")
        return line

    def send(self, text):
        self.conn.sendall(text.encode() + b"\r\n")

    def run(self):
        self.send("220 localhost ESMTP test")
        sender, recipients = None, []
        while True:
            line = self.line()
            if line is None:
                return
            verb = line[:4].upper()
            self.commands.append(line.decode("latin-1").split(" ")[0].upper() + (" LOGIN" if verb == b"AUTH" else ""))
            if verb == b"EHLO":
                extensions = ["250-localhost", "250-SIZE 100000000"]
                extensions.append("250-AUTH LOGIN" if self.secured else "250-STARTTLS")
                self.send("\r\n".join(extensions) + "\r\n250 8BITMIME")
            elif verb == b"HELO":
                self.send("250 localhost")
            elif line.upper() == b"STARTTLS" and not self.secured:
                self.send("220 go ahead")
                self.conn = self.ctx.wrap_socket(self.conn, server_side=True)
                self.secured = True
                self.pending = b""
            elif line.upper().startswith(b"AUTH LOGIN"):
                if not self.secured:
                    self.send("530 Must issue a STARTTLS command first")
                    continue
                if self.refuse_first_auth:
                    self.refuse_first_auth = False
                    self.send("503 5.5.1 EHLO first")
                    continue
                initial = line[10:].strip()
                if not initial:
                    self.send("334 VXNlcm5hbWU6")
                user = base64.b64decode(initial or self.line() or b"").decode()
                self.send("334 UGFzc3dvcmQ6")
                password = base64.b64decode(self.line() or b"").decode()
                if (user, password) == ("user", "secret"):
                    self.user = user
                    self.send("235 Authentication successful")
                else:
                    self.send("535 5.7.8 Error: authentication failed")
            elif verb == b"MAIL":
                sender, recipients = line[10:].split(b">")[0].strip(b"<").decode(), []
                self.send("250 OK")
            elif verb == b"RCPT":
                recipients.append(line[8:].strip(b"<>").decode())
                self.send("250 OK")
            elif verb == b"DATA":
                self.send("354 End data with <CR><LF>.<CR><LF>")
                lines = []
                while True:
                    data = self.line()
                    if data is None:
                        return
                    if data == b".":
                        break
                    lines.append(data[1:] if data.startswith(b".") else data)
                self.store(sender, recipients, b"\r\n".join(lines) + b"\r\n")
                self.send("250 OK queued")
            elif verb == b"QUIT":
                self.send("221 Bye")
                return
            else:
                self.send("500 unknown")

    def store(self, sender, recipients, raw):
        message = email.parser.BytesParser(policy=email.policy.default).parsebytes(raw)
        summary = {"envelope_from": sender, "envelope_to": recipients, "tls": self.secured, "user": self.user,
                   "from": str(message["From"]), "to": str(message["To"]), "subject": str(message["Subject"]),
                   "date": str(message["Date"]), "commands": self.commands, "defects": [str(d) for d in message.defects],
                   "text": None, "attachments": []}
        attachments = []
        for part in message.walk():
            if part.is_multipart():
                continue
            if part.get_content_disposition() == "attachment":
                data = part.get_payload(decode=True)
                attachments.append(data)
                summary["attachments"].append({"name": part.get_filename(), "type": part.get_content_type(),
                                               "size": len(data)})
            elif summary["text"] is None:
                summary["text"] = part.get_content()
        for recipient in recipients:
            folder = os.path.join(out_dir, "mail", os.path.basename(recipient))
            os.makedirs(folder, exist_ok=True)
            for i, data in enumerate(attachments):
                with open(os.path.join(folder, "attachment-%d" % i), "wb") as f:
                    f.write(data)
            with open(os.path.join(folder, "message.eml"), "wb") as f:
                f.write(raw)
            with open(os.path.join(folder, "summary.tmp"), "w") as f:
                json.dump(summary, f)
            os.replace(os.path.join(folder, "summary.tmp"), os.path.join(folder, "summary.json"))


def handle_mail(raw, ctx, implicit, refuse_first_auth):
    try:
        conn = ctx.wrap_socket(raw, server_side=True) if implicit else raw
        try:
            MailSession(conn, ctx, implicit, refuse_first_auth).run()
        finally:
            conn.close()
    except (OSError, ssl.SSLError):
        raw.close()


def listen_mail(name, ctx, implicit, refuse_first_auth=False):
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.bind(("127.0.0.1", 0))
    server.listen(16)
    ports[name] = server.getsockname()[1]

    def accept_loop():
        while True:
            raw, _ = server.accept()
            threading.Thread(target=handle_mail, args=(raw, ctx, implicit, refuse_first_auth), daemon=True).start()

    threading.Thread(target=accept_loop, daemon=True).start()


listen("plain", None)
listen("good", context("localhost"))
listen("other", context("other"))
listen("untrusted", context("untrusted"))
listen("tls10", context("localhost", tls10=True))
listen("second", context("localhost"))
listen_mail("smtp", context("localhost"), False)
listen_mail("smtps", context("localhost"), True)
listen_mail("smtp503", context("localhost"), False, True)
os.makedirs(out_dir, exist_ok=True)
with open(os.path.join(out_dir, "ports.tmp"), "w") as f:
    for name, port in ports.items():
        f.write("%s %d\n" % (name, port))
os.replace(os.path.join(out_dir, "ports.tmp"), os.path.join(out_dir, "ports.txt"))
threading.Event().wait()
