#!/usr/bin/env bash
# Signs the installation tests' installer (argument 1) into folder $2 with keys openssl makes here:
#   ca.pem        the test code-signing CA, which the tests trust for as long as they run
#   good.exe      signed by "Qib Software", certified by the test CA
#   evil.exe      signed by "Qib Software Evil", certified by the same CA
#   stranger.exe  signed by "Qib Software" with a key that a CA nobody trusts certified
#   flipped.exe   good.exe with one byte of its code changed after signing
#   unsigned.exe  the installer as built
set -euo pipefail
installer=$1
out=$2
mkdir -p "$out"
cd "$out"
days=3650
make_ca() { # name subject
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.pem" -days $days -subj "/CN=$2" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
}
make_signer() { # name ca subject
  openssl req -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.csr" -subj "/CN=$3/O=$3" 2>/dev/null
  printf 'extendedKeyUsage=codeSigning\nbasicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n' > "$1.ext"
  openssl x509 -req -in "$1.csr" -CA "$2.pem" -CAkey "$2.key" -CAcreateserial -out "$1.pem" -days $days \
    -extfile "$1.ext" 2>/dev/null
  cat "$1.pem" "$2.pem" > "$1-chain.pem"
  rm -f "$1.csr" "$1.ext"
}
sign() { # signer output
  rm -f "$2"
  osslsigncode sign -certs "$1-chain.pem" -key "$1.key" -h sha256 -in "$installer" -out "$2" >/dev/null
}
make_ca ca "Quorvel Test Code CA"
make_ca stranger-ca "Untrusted Code CA"
make_signer maker ca "Qib Software"
make_signer evil ca "Qib Software Evil"
make_signer stranger stranger-ca "Qib Software"
sign maker good.exe
sign evil evil.exe
sign stranger stranger.exe
cp "$installer" unsigned.exe
# One byte inside the first section's raw data (the code), well past the headers.
python3 - good.exe flipped.exe <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
pe = struct.unpack_from("<I", data, 0x3C)[0]
optional_size = struct.unpack_from("<H", data, pe + 20)[0]
section = pe + 24 + optional_size
raw_size, raw_offset = struct.unpack_from("<II", data, section + 16)
data[raw_offset + raw_size // 2] ^= 0x01
open(sys.argv[2], "wb").write(data)
PY
touch stamp
