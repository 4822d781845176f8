#!/usr/bin/env bash
# Installs the Debian packages and npm modules that building and testing need.
# Safe to run again: it only installs what is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  build-essential cmake pkg-config ninja-build
  libgtk-3-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev libglib2.0-dev libglib2.0-dev-bin libfontconfig-dev
  nlohmann-json3-dev libcurl4-openssl-dev libsodium-dev
  libgtest-dev googletest
  clang libclang-rt-dev clang-format
  minisign openssl python3 desktop-file-utils
  xvfb xauth xdotool x11-utils dbus dbus-x11 webkit2gtk-driver chromium
  fonts-noto-cjk  # Chinese glyphs in screenshots of the screens
  zbar-tools  # reading QR codes back from screenshots in the real-window tests
  librsvg2-bin webp  # drawing and encoding the talent portraits (web/scripts)
  fonts-noto-color-emoji  # colleagues' emoji in portraits and messages, not empty boxes
  nodejs npm
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# node and npm may come from outside Debian on a developer machine; keep theirs.
if command -v node >/dev/null && command -v npm >/dev/null; then
  filtered=()
  for p in "${missing[@]}"; do [[ $p == nodejs || $p == npm ]] || filtered+=("$p"); done
  missing=("${filtered[@]}")
fi
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Vite needs a newer Node.js than Debian 12's; say so before npm fails obscurely.
node "$here/web/scripts/check-node.mjs"

stamp="$here/web/node_modules/.installed-lock"
if [[ ! -f $stamp || "$here/web/package-lock.json" -nt $stamp ]]; then
  (cd "$here/web" && npm ci --no-audit --no-fund)
  touch "$stamp"
fi
