#!/usr/bin/env python3
"""Writes a .reg file that adds a PEM CA certificate to the current user's Root store of a Wine prefix,
or one that takes it away again, for a program that checks servers against that store.

Usage: trust-test-ca.py add|remove <ca.pem> <out.reg>

The store keeps each certificate under its SHA-1 thumbprint (upper-case hex) with a "Blob" value: the
certificate's properties serialised one after another, each as property id, encoding type and length
(32-bit little-endian) followed by the bytes; property 32 is the DER-encoded certificate itself.
"""
import base64
import hashlib
import struct
import sys

action, pem_path, out_path = sys.argv[1:4]
text = open(pem_path).read()
body = text.split("-----BEGIN CERTIFICATE-----")[1].split("-----END CERTIFICATE-----")[0]
der = base64.b64decode("".join(body.split()))
thumbprint = hashlib.sha1(der).hexdigest().upper()
key = r"HKEY_CURRENT_USER\Software\Microsoft\SystemCertificates\Root\Certificates" + "\\" + thumbprint
with open(out_path, "w", encoding="utf-16", newline="\r\n") as out:
    out.write("Windows Registry Editor Version 5.00\n\n")
    if action == "remove":
        out.write("[-%s]\n" % key)
    else:
        blob = struct.pack("<III", 32, 1, len(der)) + der
        out.write("[%s]\n\"Blob\"=hex:%s\n" % (key, ",".join("%02x" % b for b in blob)))
