#!/usr/bin/env python3
"""The cloud-storage tests' fake services: TLS on 127.0.0.1 with the test CA's localhost certificate,
one port holding the storage service (paths /oauth2/..., /2/...) and the drive service (/o/oauth2/...,
/drive/v2/..., /upload/drive/v2/...) in memory.

Checked on every request: the bearer token (401 otherwise), the storage service's "Dropbox-API-Arg"
JSON, upload-session offsets against the bytes received, the drive upload's multipart/related body, and
PKCE at both token endpoints (the verifier's SHA-256 against the challenge of the sign-in page).
Control (tests and walks):
  POST /control        JSON: {"reset": true, "storage": {...}, "drive": {...}, "modes": {...}} merged in
  GET  /log            one line per request: "METHOD target|argument header|body" (bodies of JSON and forms)
  GET  /state          the whole state as JSON (files without their bytes)
Uploaded files are also written to <dir>/uploads/<name>.
Ports: <dir>/ports.txt ("cloud <port>").
"""
import base64
import hashlib
import json
import os
import re
import socket
import ssl
import sys
import threading
import urllib.parse

out_dir = sys.argv[1]
cert_dir = sys.argv[2]
lock = threading.Lock()
FOLDER = "application/vnd.google-apps.folder"
SHORTCUT = "application/vnd.google-apps.shortcut"


def fresh():
    return {
        "log": [],
        "modes": {"account_status": 200, "deny": False, "page_size": 1000, "granted_scope": None,
                  "refresh_status": 200, "expires_in": 3600, "storage_links": True},
        # The storage service: entries by lower-case path: {".tag", "name", "path_display", "size", ...}.
        "storage": {"tokens": ["sb-token-1"], "entries": {}, "sessions": {}, "codes": {}, "shared": [],
                    "members": {}, "next": 1},
        # The drive service: items by id.
        "drive": {"access": ["dr-access-1"], "refresh": "dr-refresh-1", "items": {}, "codes": {}, "next": 1,
                  "permissions": {}, "properties": {}, "uploads": 0},
    }


state = fresh()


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


def answer(conn, status, body=b"", content_type="application/json", extra=""):
    if isinstance(body, (dict, list)):
        body = json.dumps(body).encode()
    elif isinstance(body, str):
        body = body.encode()
    head = "HTTP/1.1 %s\r\nContent-Type: %s\r\nConnection: close\r\nContent-Length: %d\r\n%s\r\n" % (
        status, content_type, len(body), extra)
    conn.sendall(head.encode() + body)


def challenge_of(verifier):
    return base64.urlsafe_b64encode(hashlib.sha256(verifier.encode()).digest()).decode().rstrip("=")


def bearer(headers, tokens):
    value = headers.get("authorization", "")
    return value.startswith("Bearer ") and value[7:] in tokens


def save_upload(name, data):
    folder = os.path.join(out_dir, "uploads")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, os.path.basename(name) or "unnamed"), "wb") as f:
        f.write(data)


# ---- the storage service ----

def storage_entry(path, tag, size=0):
    s = state["storage"]
    rev = "rev%d" % s["next"]
    s["next"] += 1
    entry = {".tag": tag, "name": path.rsplit("/", 1)[-1], "path_display": path, "path_lower": path.lower(),
             "id": "id:" + rev}
    if tag == "file":
        entry.update({"size": size, "rev": rev})
    s["entries"][path.lower()] = entry
    return entry


def storage_api(conn, path, headers, body):
    s = state["storage"]
    modes = state["modes"]
    if path == "/oauth2/token":
        form = dict(urllib.parse.parse_qsl(body.decode()))
        code = s["codes"].pop(form.get("code", ""), None)
        if (not code or form.get("grant_type") != "authorization_code" or
                challenge_of(form.get("code_verifier", "")) != code["challenge"] or
                form.get("redirect_uri") != code["redirect_uri"] or form.get("client_id") != code["client_id"]):
            return answer(conn, "400 Bad Request", {"error": "invalid_grant"})
        token = "sb-token-%d" % (len(s["tokens"]) + 1)
        s["tokens"].append(token)
        return answer(conn, "200 OK", {"access_token": token, "token_type": "bearer", "account_id": "dbid:1"})
    if not bearer(headers, s["tokens"]):
        return answer(conn, "401 Unauthorized", {"error_summary": "invalid_access_token/"})
    argument = None
    if "dropbox-api-arg" in headers:
        argument = json.loads(headers["dropbox-api-arg"])
    elif body and headers.get("content-type") == "application/json":
        argument = json.loads(body.decode())
    if path == "/2/users/get_current_account":
        status = modes["account_status"]
        return answer(conn, "%d X" % status, {"account_id": "dbid:1"} if status == 200 else {"error_summary": "x/"})
    if path == "/2/files/get_metadata":
        entry = s["entries"].get(argument["path"].lower())
        if not entry:
            return answer(conn, "409 Conflict", {"error_summary": "path/not_found/"})
        return answer(conn, "200 OK", entry)
    if path == "/2/files/delete":
        entry = s["entries"].pop(argument["path"].lower(), None)
        return answer(conn, "200 OK" if entry else "409 Conflict", entry or {"error_summary": "path_lookup/not_found/"})
    if path in ("/2/files/list_folder", "/2/files/list_folder/continue"):
        if path.endswith("continue"):
            folder, start = argument["cursor"].split("|")
            start = int(start)
        else:
            folder, start = argument["path"].lower(), 0
        items = [e for k, e in sorted(s["entries"].items()) if k.rsplit("/", 1)[0] == folder and k != folder]
        page = items[start:start + modes["page_size"]]
        more = start + len(page) < len(items)
        return answer(conn, "200 OK", {"entries": page, "has_more": more,
                                       "cursor": "%s|%d" % (folder, start + len(page))})
    if path in ("/2/sharing/list_folders", "/2/sharing/list_folders/continue"):
        start = int(argument["cursor"]) if "cursor" in argument else 0
        page = s["shared"][start:start + modes["page_size"]]
        more = start + len(page) < len(s["shared"])
        return answer(conn, "200 OK", {"entries": page, "cursor": str(start + len(page)) if more else ""})
    if path in ("/2/files/copy_v2", "/2/files/move_v2"):
        entry = s["entries"].get(argument["from_path"].lower())
        if not entry:
            return answer(conn, "409 Conflict", {"error_summary": "from_lookup/not_found/"})
        if path.endswith("move_v2"):
            del s["entries"][argument["from_path"].lower()]
        made = storage_entry(argument["to_path"], entry[".tag"], entry.get("size", 0))
        return answer(conn, "200 OK", {"metadata": made})
    if path == "/2/files/create_folder_v2":
        if argument["path"].lower() in s["entries"]:
            return answer(conn, "409 Conflict", {"error_summary": "path/conflict/folder/"})
        return answer(conn, "200 OK", {"metadata": storage_entry(argument["path"], "folder")})
    if path == "/2/sharing/create_shared_link_with_settings":
        return answer(conn, "200 OK", {"url": "https://storage.test/s/" + argument["path"].strip("/")})
    if path == "/2/sharing/list_folder_members":
        return answer(conn, "200 OK", s["members"].get(argument["shared_folder_id"], {"users": [], "invitees": []}))
    if path == "/2/sharing/share_folder":
        entry = s["entries"].get(argument["path"].lower())
        if not entry:
            return answer(conn, "409 Conflict", {"error_summary": "bad_path/"})
        entry["sharing_info"] = {"shared_folder_id": "sf-" + argument["path"].strip("/").lower()}
        return answer(conn, "200 OK", {"shared_folder_id": entry["sharing_info"]["shared_folder_id"]})
    if path in ("/2/sharing/add_folder_member", "/2/sharing/remove_folder_member", "/2/sharing/mount_folder"):
        if path.endswith("mount_folder"):
            for shared in s["shared"]:
                if shared["shared_folder_id"] == argument["shared_folder_id"]:
                    storage_entry("/" + shared["name"], "folder")
        return answer(conn, "200 OK", {})
    if path == "/2/files/upload":
        data = body
        entry = storage_entry(argument["path"], "file", len(data))
        save_upload(argument["path"], data)
        return answer(conn, "200 OK", entry)
    if path.startswith("/2/files/upload_session/"):
        phase = path.rsplit("/", 1)[-1]
        if phase == "start":
            sid = "session-%d" % s["next"]
            s["next"] += 1
            s["sessions"][sid] = bytearray(body)
            return answer(conn, "200 OK", {"session_id": sid})
        cursor = argument["cursor"]
        got = s["sessions"].get(cursor["session_id"])
        if got is None or cursor["offset"] != len(got):
            return answer(conn, "409 Conflict", {"error_summary": "lookup_failed/incorrect_offset/"})
        got.extend(body)
        if phase == "append_v2":
            return answer(conn, "200 OK", "null")
        commit = argument["commit"]
        entry = storage_entry(commit["path"], "file", len(got))
        save_upload(commit["path"], bytes(got))
        return answer(conn, "200 OK", entry)
    if path == "/2/files/download":
        source = argument["path"]
        for entry in s["entries"].values():
            if entry.get("path_lower") == source.lower() or "rev:" + entry.get("rev", "") == source:
                data = bytes(i % 251 for i in range(entry.get("size", 0)))
                return answer(conn, "200 OK", data, "application/octet-stream")
        return answer(conn, "409 Conflict", {"error_summary": "path/not_found/"})
    return answer(conn, "404 Not Found", {"error_summary": "no_route/"})


# ---- the drive service ----

def drive_item(title, mime, parent, data=None, **more):
    d = state["drive"]
    item_id = "item%d" % d["next"]
    d["next"] += 1
    item = {"id": item_id, "title": title, "mimeType": mime, "headRevisionId": "head-" + item_id,
            "parents": [{"id": parent, "isRoot": parent == "root"}], "trashed": False,
            "alternateLink": "https://drive.test/file/" + item_id}
    if data is not None:
        item["fileSize"] = str(len(data))
        item["_data"] = base64.b64encode(data).decode()
    item.update(more)
    d["items"][item_id] = item
    return item


def public(item):
    return {k: v for k, v in item.items() if not k.startswith("_")}


def drive_query(q):
    items = [i for i in state["drive"]["items"].values() if not i["trashed"]]
    if q.startswith("(mimeType='%s' or mimeType='%s') and trashed=false" % (FOLDER, SHORTCUT)):
        return [i for i in items if i["mimeType"] in (FOLDER, SHORTCUT)]
    m = re.match(r"'([^']*)' in parents and title='((?:[^'\\]|\\.)*)' and mimeType!='%s' and trashed=false$" % FOLDER, q)
    if m:
        title = re.sub(r"\\(.)", r"\1", m.group(2))
        return [i for i in items if i["parents"][0]["id"] == m.group(1) and i["title"] == title and
                i["mimeType"] != FOLDER]
    m = re.match(r"'([^']*)' in parents and trashed=false(?: and properties has \{ key='(.*)' and value='(.*)' "
                 r"and visibility='PUBLIC' \})?$", q)
    if m:
        found = [i for i in items if i["parents"][0]["id"] == m.group(1)]
        if m.group(2) is not None:
            found = [i for i in found if state["drive"]["properties"].get(i["id"], {}).get(m.group(2)) == m.group(3)]
        return found
    if q.startswith("sharedWithMe and trashed=false"):
        return [i for i in items if i.get("_shared")]
    return None


def drive_api(conn, verb, path, query, headers, body, port):
    d = state["drive"]
    modes = state["modes"]
    params = dict(urllib.parse.parse_qsl(query, keep_blank_values=True))
    if path == "/o/oauth2/token":
        form = dict(urllib.parse.parse_qsl(body.decode()))
        if form.get("grant_type") == "authorization_code":
            code = d["codes"].pop(form.get("code", ""), None)
            if (not code or challenge_of(form.get("code_verifier", "")) != code["challenge"] or
                    form.get("redirect_uri") != code["redirect_uri"] or form.get("client_id") != code["client_id"]):
                return answer(conn, "400 Bad Request", {"error": "invalid_grant"})
            token = "dr-access-%d" % (len(d["access"]) + 1)
            d["access"].append(token)
            d["refresh"] = "dr-refresh-%d" % len(d["access"])
            return answer(conn, "200 OK", {"access_token": token, "expires_in": modes["expires_in"],
                                           "refresh_token": d["refresh"], "scope": code["scope"].replace("+", " ")})
        if form.get("grant_type") == "refresh_token":
            if modes["refresh_status"] != 200:
                return answer(conn, "%d X" % modes["refresh_status"], {"error": "server"})
            if form.get("refresh_token") != d["refresh"] or not d["refresh"]:
                return answer(conn, "400 Bad Request", {"error": "invalid_grant"})
            token = "dr-access-%d" % (len(d["access"]) + 1)
            d["access"].append(token)
            granted = modes["granted_scope"]
            if granted is None:
                granted = "https://localhost:%d/auth/drive" % port
            return answer(conn, "200 OK", {"access_token": token, "expires_in": modes["expires_in"],
                                           "scope": granted, "token_type": "Bearer"})
        return answer(conn, "400 Bad Request", {"error": "unsupported_grant_type"})
    if not bearer(headers, d["access"]):
        return answer(conn, "401 Unauthorized", {"error": {"code": 401}})
    if path == "/drive/v2/files" and verb == "GET":
        found = drive_query(params.get("q", ""))
        if found is None:
            return answer(conn, "400 Bad Request", {"error": {"message": "bad q"}})
        return answer(conn, "200 OK", {"items": [public(i) for i in found]})
    if path == "/drive/v2/files" and verb == "POST":
        meta = json.loads(body.decode())
        details = meta.get("shortcutDetails")
        if isinstance(details, list):
            details = details[0]
        item = drive_item(meta["title"], meta["mimeType"], meta["parents"][0]["id"])
        if details:
            target = d["items"].get(details["targetId"], {})
            item["shortcutDetails"] = {"targetId": details["targetId"], "targetMimeType": target.get("mimeType", "")}
        return answer(conn, "200 OK", public(item))
    if path.startswith("/upload/drive/v2/files"):
        if params.get("uploadType") != "multipart":
            return answer(conn, "400 Bad Request", {"error": "uploadType"})
        m = re.match(r'multipart/related; boundary="([^"]+)"$', headers.get("content-type", ""))
        if not m:
            return answer(conn, "400 Bad Request", {"error": "content type"})
        boundary = m.group(1).encode()
        parts = body.split(b"--" + boundary)
        if len(parts) != 4 or parts[0] != b"" or parts[3] != b"--":
            return answer(conn, "400 Bad Request", {"error": "multipart body"})
        meta_head, _, meta_text = parts[1].partition(b"\r\n\r\n")
        file_head, _, data = parts[2].partition(b"\r\n\r\n")
        if not data.endswith(b"\r\n") or b"application/json" not in meta_head:
            return answer(conn, "400 Bad Request", {"error": "part"})
        data = data[:-2]
        meta = json.loads(meta_text.decode().rstrip("\r\n"))
        mime = file_head.decode().split("Content-Type:", 1)[1].strip()
        d["uploads"] += 1
        existing = path[len("/upload/drive/v2/files/"):] if verb == "PUT" else ""
        if existing:
            item = d["items"][existing]
            item["_data"] = base64.b64encode(data).decode()
            item["fileSize"] = str(len(data))
        else:
            item = drive_item(meta["title"], mime, meta["parents"][0]["id"], data)
        item["_uploadMime"] = mime
        item["_verb"] = verb
        save_upload(meta["title"], data)
        return answer(conn, "200 OK", public(item))
    m = re.match(r"/drive/v2/permissionIds/(.+)$", path)
    if m:
        return answer(conn, "200 OK", {"id": "perm-" + urllib.parse.unquote(m.group(1))})
    m = re.match(r"/drive/v2/files/([^/]+)(/.*)?$", path)
    if not m or m.group(1) not in d["items"]:
        return answer(conn, "404 Not Found", {"error": {"code": 404}})
    item = d["items"][m.group(1)]
    rest = m.group(2) or ""
    if rest == "" and verb == "GET":
        if params.get("alt") == "media":
            return answer(conn, "200 OK", base64.b64decode(item.get("_data", "")), "application/octet-stream")
        return answer(conn, "200 OK", public(item))
    if rest == "" and verb == "PUT":
        item["parents"] = [{"id": params["addParents"], "isRoot": params["addParents"] == "root"}]
        return answer(conn, "200 OK", public(item))
    if rest == "/trash":
        item["trashed"] = True
        return answer(conn, "200 OK", public(item))
    if rest == "/copy":
        meta = json.loads(body.decode())
        copy = drive_item(meta["title"], item["mimeType"], meta["parents"][0]["id"],
                          base64.b64decode(item.get("_data", "")))
        return answer(conn, "200 OK", public(copy))
    if rest == "/permissions" and verb == "POST":
        d["permissions"].setdefault(item["id"], []).append(json.loads(body.decode()))
        return answer(conn, "200 OK", {"id": "perm"})
    if rest == "/permissions" and verb == "GET":
        return answer(conn, "200 OK", {"items": d["permissions"].get(item["id"], [])})
    if rest.startswith("/permissions/") and verb == "DELETE":
        return answer(conn, "204 No Content", b"")
    if rest == "/properties":
        prop = json.loads(body.decode())
        d["properties"].setdefault(item["id"], {})[prop["key"]] = prop["value"]
        return answer(conn, "200 OK", prop)
    return answer(conn, "404 Not Found", {"error": {"code": 404}})


def merge(target, source):
    for key, value in source.items():
        if isinstance(value, dict) and isinstance(target.get(key), dict) and key not in ("entries", "items"):
            merge(target[key], value)
        else:
            target[key] = value


def serve(conn, port):
    global state
    line, headers, body = read_request(conn)
    if not line:
        return
    verb, target = line.split(" ")[0:2]
    body = read_body(conn, headers, body)
    path, _, query = target.partition("?")
    with lock:
        if path == "/control":
            command = json.loads(body.decode() or "{}")
            if command.pop("reset", False):
                state = fresh()
            merge(state, command)
            return answer(conn, "200 OK", {})
        if path == "/log":
            return answer(conn, "200 OK", "\n".join(state["log"]) + "\n", "text/plain")
        if path == "/state":
            return answer(conn, "200 OK", json.dumps(state, default=lambda o: len(o)))
        shown = body.decode("latin-1") if headers.get("content-type", "").startswith(
            ("application/json", "application/x-www-form-urlencoded")) else ""
        state["log"].append("%s %s|%s|%s" % (verb, target, headers.get("dropbox-api-arg", ""), shown))
        # The browser's steps: the sign-in pages send it back to the program with a code.
        if path in ("/oauth2/authorize", "/o/oauth2/auth"):
            params = dict(urllib.parse.parse_qsl(query))
            storage = path == "/oauth2/authorize"
            scheme = "qib.quorvel:" + ("dropboxauth" if storage else "googleauth")
            if params.get("code_challenge_method") != "S256" or params.get("redirect_uri") != scheme:
                return answer(conn, "400 Bad Request", "bad sign-in request", "text/plain")
            if state["modes"]["deny"]:
                back = "%s?error=access_denied&state=%s" % (scheme, params.get("state", ""))
            else:
                code = "code-%d" % len(state["log"])
                kept = {"challenge": params.get("code_challenge"), "redirect_uri": scheme,
                        "client_id": params.get("client_id"), "scope": params.get("scope", "")}
                state["storage" if storage else "drive"]["codes"][code] = kept
                back = "%s?code=%s&state=%s" % (scheme, code, params.get("state", ""))
            return answer(conn, "302 Found", b"", "text/plain", "Location: %s\r\n" % back)
        if path.startswith("/oauth2/") or path.startswith("/2/"):
            return storage_api(conn, path, headers, body)
        return drive_api(conn, verb, path, query, headers, body, port)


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
    except (OSError, ssl.SSLError, ValueError, KeyError, IndexError) as error:
        print("request failed:", repr(error), flush=True)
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
    f.write("cloud %d\n" % port)
os.replace(os.path.join(out_dir, "ports.tmp"), os.path.join(out_dir, "ports.txt"))
while True:
    raw, _ = server.accept()
    threading.Thread(target=handle, args=(raw, ctx, port), daemon=True).start()
