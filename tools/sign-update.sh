#!/bin/sh
# Signs a Zarnex installer for the update check and prints update.ini.
#
#   sign-update.sh key <new private key file>
#       makes an Ed25519 key pair (the file holds the private key, readable
#       only by you) and prints the public key for the build setting
#       ZARNEX_UPDATE_KEYS
#   sign-update.sh public <private key file>
#       prints the public key of a private key
#   sign-update.sh sign <version> <installer> <private key file>...
#       prints update.ini for the installer: marker, version, size, SHA-256
#       and one ED25519 line per key, each checked before it is printed
#
# Needs the openssl command line (3.0 or newer) and a POSIX shell.
set -eu

fail() {
    printf 'sign-update.sh: %s\n' "$*" >&2
    exit 1
}

usage() {
    sed -n '4,13s/^# \{0,1\}//p' "$0" >&2
    exit 2
}

# Writes the public half of an Ed25519 private key to $work/public.pem (a key
# kept under a pass phrase asks for it here and once more for signing).
public_pem() {
    [ -r "$1" ] || fail "cannot read the key file $1"
    openssl pkey -in "$1" -pubout -out "$work/public.pem" || fail "cannot read the private key $1"
    openssl pkey -pubin -in "$work/public.pem" -noout -text | head -n 1 |
        grep -q '^ED25519 Public-Key' || fail "$1 is no Ed25519 private key"
}

# The raw 32-byte public key in base64: the last 32 bytes of its DER form.
public_key() {
    public_pem "$1"
    der=$work/public.der
    openssl pkey -pubin -in "$work/public.pem" -outform DER -out "$der"
    [ "$(wc -c <"$der" | tr -d ' ')" -eq 44 ] || fail "$1 gave no Ed25519 public key"
    tail -c 32 "$der" | openssl base64 -A
    echo
}

# Prints the ED25519 line of the installer for one key, after verifying the
# signature with the key's public half.
signature_line() {
    installer=$1
    key=$2
    public_pem "$key"
    sig=$work/signature
    openssl pkeyutl -sign -rawin -inkey "$key" -in "$installer" -out "$sig" ||
        fail "cannot sign with $key"
    [ "$(wc -c <"$sig" | tr -d ' ')" -eq 64 ] || fail "signing with $key gave no Ed25519 signature"
    openssl pkeyutl -verify -rawin -pubin -inkey "$work/public.pem" -sigfile "$sig" \
        -in "$installer" >/dev/null || fail "the signature made with $key does not verify"
    printf 'ED25519=%s\n' "$(openssl base64 -A -in "$sig")"
}

sign() {
    [ $# -ge 3 ] || usage
    version=$1
    installer=$2
    shift 2
    # The program compares the digits at positions 1, 3, 4 and 5.
    printf '%s\n' "$version" | grep -Eqx '[0-9]\.[0-9]{3}' ||
        fail "the version must look like 1.240 (major, point, minor, release, build)"
    [ -f "$installer" ] && [ -r "$installer" ] || fail "cannot read the installer $installer"
    size=$(wc -c <"$installer" | tr -d ' ')
    [ "$size" -gt 2200 ] || fail "$installer has only $size bytes; the program refuses that"
    digest=$(openssl dgst -sha256 -r "$installer" | cut -d ' ' -f 1)
    [ ${#digest} -eq 64 ] || fail "cannot hash $installer"
    lines=$work/lines
    : >"$lines"
    for key in "$@"; do
        signature_line "$installer" "$key" >>"$lines"
    done
    printf '[ZarnexUpdate]\nVersion=%s\nSize=%s\nSHA256=%s\n' "$version" "$size" "$digest"
    cat "$lines"
}

make_key() {
    [ $# -eq 1 ] || usage
    [ ! -e "$1" ] || fail "$1 exists; a key is never overwritten"
    (umask 077 && openssl genpkey -algorithm ed25519 -out "$1") || fail "cannot make $1"
    public_key "$1"
}

command -v openssl >/dev/null || fail "the openssl command is missing"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 1' HUP INT TERM

[ $# -ge 1 ] || usage
what=$1
shift
case $what in
key) make_key "$@" ;;
public)
    [ $# -eq 1 ] || usage
    public_key "$1"
    ;;
sign) sign "$@" ;;
*) usage ;;
esac
