#!/usr/bin/env python3
"""The photo-sharing tests' fake service: TLS on 127.0.0.1 with the test CA's localhost certificate.

Every signed request is checked with python's hmac by RFC 5849's rules (with "~" encoded, as the
client's signing rule does); a request whose signature does not verify is refused (401, or for the
upload the service's error 96), and counted in <dir>/bad-signatures.
  GET  /services/oauth/request_token   consumer key and secret only; answers a request token
  GET  /services/oauth/authorize       302 to the callback with oauth_token and oauth_verifier
  GET  /services/oauth/access_token    request token and secret; answers the user's token
  POST /services/upload/               multipart form: the fields (without the photo) are signed; the
                                       photo goes to <dir>/uploads/<filename>, the fields to fields.json
  GET  /mode?<name>                    sets the answer mode: ok, fail98, fail42, nolength, nonsid,
                                       extrakey
Ports: <dir>/ports.txt ("photo <port>").
"""
import base64
import email.parser
import email.policy
import hashlib
import hmac
import json
import os
import socket
import ssl
import sys
import threading
import urllib.parse

out_dir = sys.argv[1]
cert_dir = sys.argv[2]
CONSUMER_KEY = "0123456789abcdef0123456789abcdef"
CONSUMER_SECRET = "fedcba9876543210"
REQUEST_TOKEN, REQUEST_SECRET = "72157-request", "reqsecret1"
VERIFIER = "verif-5309"
USER_TOKEN, USER_SECRET = "72157-user-token", "usersecret9"
state = {"mode": "ok", "callback": ""}
lock = threading.Lock()


def enc(text):
    data = text.encode("utf-8") if isinstance(text, str) else text
    keep = b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._"
    return "".join(chr(b) if b in keep else "%%%02X" % b for b in data)


def header_params(value):
    if not value.startswith("OAuth "):
        return {}
    params = {}
    for item in value[6:].split(","):
        name, _, quoted = item.strip().partition("=")
        params[name] = urllib.parse.unquote(quoted.strip('"'))
    return params


def verify(verb, base_url, pairs, authorization, token_secret):
    """pairs: decoded (name, value) of the query or form; the oauth_ ones come from the header."""
    oauth = header_params(authorization)
    signature = oauth.pop("oauth_signature", "")
    oauth.pop("realm", None)
    every = list(pairs) + list(oauth.items())
    normal = "&".join(sorted(enc(n) + "=" + enc(v) for n, v in every))
    base = "&".join([verb, enc(base_url), enc(normal)])
    key = (CONSUMER_SECRET + "&" + token_secret).encode()
    expected = base64.b64encode(hmac.new(key, base.encode(), hashlib.sha1).digest()).decode()
    good = hmac.compare_digest(expected, signature) and oauth.get("oauth_consumer_key") == CONSUMER_KEY
    if not good:
        with lock:
            with open(os.path.join(out_dir, "bad-signatures"), "a") as f:
                f.write("%s %s\n" % (verb, base_url))
    return good, oauth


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


def read_body(conn, headers, body):
    length = int(headers.get("content-length", "0"))
    chunks = [body]
    got = len(body)
    while got < length:
        piece = conn.recv(min(1 << 20, length - got))
        if not piece:
            break
        got += len(piece)
        chunks.append(piece)
    return b"".join(chunks)


def answer(conn, status, body, content_type="text/plain", length=True):
    head = "HTTP/1.1 %s\r\nContent-Type: %s\r\nConnection: close\r\n" % (status, content_type)
    if length:
        head += "Content-Length: %d\r\n" % len(body)
    conn.sendall(head.encode() + b"\r\n" + body)


def serve(conn, port):
    line, headers, body = read_request(conn)
    if not line:
        return
    verb, target = line.split(" ")[0:2]
    path, _, query = target.partition("?")
    base_url = "https://localhost:%d%s" % (port, path)
    pairs = urllib.parse.parse_qsl(query, keep_blank_values=True)
    authorization = headers.get("authorization", "")
    mode = state["mode"]
    if path == "/mode":
        state["mode"] = query
        answer(conn, "200 OK", b"mode " + query.encode())
    elif path == "/services/oauth/request_token":
        good, oauth = verify(verb, base_url, pairs, authorization, "")
        if not good or oauth.get("oauth_token") != "":
            return answer(conn, "401 Unauthorized", b"oauth_problem=signature_invalid")
        state["callback"] = dict(pairs).get("oauth_callback", "")
        first = "oauth_problem_hint=none&" if mode == "extrakey" else ""
        answer(conn, "200 OK", (first + "oauth_callback_confirmed=true&oauth_token=%s&oauth_token_secret=%s" %
                                (REQUEST_TOKEN, REQUEST_SECRET)).encode())
    elif path == "/services/oauth/authorize":
        params = dict(pairs)
        if params.get("oauth_token") != REQUEST_TOKEN:
            return answer(conn, "400 Bad Request", b"unknown token")
        with open(os.path.join(out_dir, "authorize-query"), "w") as f:
            f.write(query)
        location = "%s&oauth_token=%s&oauth_verifier=%s" % (state["callback"], REQUEST_TOKEN, VERIFIER)
        conn.sendall(("HTTP/1.1 302 Found\r\nLocation: %s\r\nContent-Length: 0\r\nConnection: close\r\n\r\n" %
                      location).encode())
    elif path == "/services/oauth/access_token":
        good, oauth = verify(verb, base_url, pairs, authorization, REQUEST_SECRET)
        if not good or oauth.get("oauth_token") != REQUEST_TOKEN or dict(pairs).get("oauth_verifier") != VERIFIER:
            return answer(conn, "401 Unauthorized", b"oauth_problem=signature_invalid")
        nsid = "" if mode == "nonsid" else "&user_nsid=123456%40N01"
        answer(conn, "200 OK", ("fullname=Test%%20User&oauth_token=%s&oauth_token_secret=%s%s&username=tester" %
                                (USER_TOKEN, USER_SECRET, nsid)).encode())
    elif path == "/services/upload/" and verb == "POST":
        data = read_body(conn, headers, body)
        message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
            b"Content-Type: " + headers.get("content-type", "").encode() + b"\r\n\r\n" + data)
        fields = []
        os.makedirs(os.path.join(out_dir, "uploads"), exist_ok=True)
        record = {"order": [], "photo_type": "", "host": headers.get("host", "")}
        for part in message.iter_parts():
            name = part.get_param("name", header="content-disposition")
            if name == "photo":
                record["photo_type"] = part.get("content-type", "")
                filename = os.path.basename(part.get_filename() or "unnamed")
                with open(os.path.join(out_dir, "uploads", filename), "wb") as f:
                    f.write(part.get_payload(decode=True))
            else:
                value = part.get_payload(decode=True).decode("utf-8")
                fields.append((name, value))
                record["order"].append(name)
                record[name] = value
        record["length_ok"] = int(headers.get("content-length", "-1")) == len(data)
        with open(os.path.join(out_dir, "uploads", "fields.json"), "w") as f:
            json.dump(record, f)
        good, oauth = verify(verb, base_url, fields, authorization, USER_SECRET)
        if not good or oauth.get("oauth_token") != USER_TOKEN:
            code = 96
        else:
            code = {"fail98": 98, "fail42": 42}.get(mode, 0)
        if code:
            xml = '<?xml version="1.0" encoding="utf-8" ?>\n<rsp stat="fail">\n<err code="%d" msg="x" />\n</rsp>\n' % code
        else:
            xml = '<?xml version="1.0" encoding="utf-8" ?>\n<rsp stat="ok">\n<photoid>4242</photoid>\n</rsp>\n'
        answer(conn, "200 OK", xml.encode(), "text/xml", length=(mode != "nolength"))
    else:
        answer(conn, "404 Not Found", b"")


def handle(raw, ctx, port):
    try:
        conn = ctx.wrap_socket(raw, server_side=True)
        try:
            serve(conn, port)
            try:
                conn.setblocking(False)
                conn.unwrap()
            except (OSError, ssl.SSLError):
                pass
        finally:
            conn.close()
    except (OSError, ssl.SSLError):
        raw.close()


ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.minimum_version = ssl.TLSVersion.TLSv1_2
ctx.load_cert_chain(os.path.join(cert_dir, "localhost.pem"), os.path.join(cert_dir, "localhost.key"))
server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
server.bind(("127.0.0.1", 0))
server.listen(16)
port = server.getsockname()[1]
os.makedirs(out_dir, exist_ok=True)
with open(os.path.join(out_dir, "ports.tmp"), "w") as f:
    f.write("photo %d\n" % port)
os.replace(os.path.join(out_dir, "ports.tmp"), os.path.join(out_dir, "ports.txt"))
while True:
    raw, _ = server.accept()
    threading.Thread(target=handle, args=(raw, ctx, port), daemon=True).start()
