#!/bin/sh
# Runs desktop-file-validate on the desktop entry and the KDE service menu.
# A service menu is a desktop file of type Service, which KDE reads with the
# keys MimeType and Actions; the validator knows those keys for applications
# only, so exactly these two complaints are expected of it, and nothing else.
set -u
validate=$1
entry=$2
servicemenu=$3
status=0
"$validate" "$entry" || status=1
out=$("$validate" "$servicemenu" 2>&1)
rest=$(printf '%s\n' "$out" | grep -v -e '^$' \
    -e 'key "MimeType" is present in group "Desktop Entry", but the type is "Service"' \
    -e 'key "Actions" is present in group "Desktop Entry", but the type is "Service"')
if [ -n "$rest" ]; then
    printf '%s\n' "$rest"
    status=1
fi
exit $status
