#!/bin/sh
# Makes a throw-away certificate authority and a server certificate for
# 127.0.0.1 that the update tests' local HTTPS server presents.
#   make-test-certs.sh <output folder>
set -eu
out=$1
mkdir -p "$out"
cd "$out"
curve="-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
# shellcheck disable=SC2086
openssl req -x509 $curve -days 3650 -subj "/CN=Zarnex test CA" \
  -keyout ca.key -out ca.pem 2>/dev/null
# shellcheck disable=SC2086
openssl req $curve -subj "/CN=127.0.0.1" -keyout server.key -out server.csr 2>/dev/null
printf 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' \
  > server.ext
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 3650 \
  -extfile server.ext -out server.pem 2>/dev/null
rm -f server.csr server.ext ca.srl
