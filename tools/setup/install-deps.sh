#!/bin/sh
# Installs the Debian packages of packages.txt that are missing. Safe to run again:
# when everything is present it only checks and returns.
set -eu
here=$(dirname "$0")
missing=""
for pkg in $(grep -v '^#' "$here/packages.txt"); do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $pkg"
    fi
done
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
if [ -n "$missing" ]; then
    echo "installing:$missing"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
# A locale with a decimal comma, for the tests that prove numbers ignore the user's locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE.utf8$'; then
    $SUDO sh -c 'echo "de_DE.UTF-8 UTF-8" >> /etc/locale.gen && locale-gen >/dev/null' || true
fi
