#!/usr/bin/env bash
# Makes the certificates of the network tests' TLS fake in folder $1: a test CA (ca.pem), server
# certificates it signs for localhost and for other.test, and a second CA that no test trusts with a
# localhost certificate of its own (untrusted.pem).
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"
days=3650
make_ca() { # name subject
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.pem" -days $days -subj "/CN=$2" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
}
make_server() { # name ca dns
  openssl req -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.csr" -subj "/CN=$3" 2>/dev/null
  printf 'subjectAltName=DNS:%s\nextendedKeyUsage=serverAuth\nbasicConstraints=CA:FALSE\n' "$3" > "$1.ext"
  openssl x509 -req -in "$1.csr" -CA "$2.pem" -CAkey "$2.key" -CAcreateserial -out "$1.pem" -days $days \
    -extfile "$1.ext" 2>/dev/null
  rm -f "$1.csr" "$1.ext"
}
make_ca ca "Quorvel Test CA"
make_ca stranger "Untrusted Test CA"
make_server localhost ca localhost
make_server other ca other.test
make_server untrusted stranger localhost
touch stamp
