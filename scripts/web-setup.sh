#!/usr/bin/env bash
# What the browser build needs beyond scripts/setup.sh: the compiler, the browser the test
# drives, the tools that turn Debian's source packages into a library, and the deb-src entry
# `apt-get source` reads. A no-op when everything is there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

packages=(emscripten chromium dpkg-dev tcl python3 nodejs)
sources=/etc/apt/sources.list.d/hayrush-deb-src.sources
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done
command -v npm >/dev/null || missing+=(npm)
need_src=0
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then need_src=1; fi

if [ ${#missing[@]} -eq 0 ] && [ $need_src -eq 0 ]; then exit 0; fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
if [ $need_src -eq 1 ]; then
  echo "web-setup: adding Debian's source packages to apt ($sources)"
  $sudo tee "$sources" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
fi
$sudo apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "web-setup: installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
