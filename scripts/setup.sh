#!/usr/bin/env bash
# Installs what building, running and testing Flowkiln needs on Debian 12:
# the Debian packages below (only those missing) and the npm packages of package-lock.json.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config
  libgtk-3-dev libwebkit2gtk-4.1-dev libcurl4-openssl-dev nlohmann-json3-dev libbrotli-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  webkit2gtk-driver xvfb xauth dbus-x11 chromium libplist-utils imagemagick
  librsvg2-bin fonts-dejavu-core libssl-dev x11-utils xdotool dbus zbar-tools
  g++-mingw-w64-x86-64-posix wine64 googletest nsis
  dpkg-dev lintian desktop-file-utils appstream python3
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing Debian packages: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" = 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if ! command -v node >/dev/null || ! node -e 'process.exit(+process.versions.node.split(".")[0] >= 20 ? 0 : 1)'; then
  echo "Node.js 20 or newer is required." >&2
  exit 1
fi

# Reinstall npm packages only when the lock file changed since the last install.
stamp=node_modules/.flowkiln-lock-stamp
if [ ! -f "$stamp" ] || ! cmp -s package-lock.json "$stamp"; then
  npm ci --no-audit --no-fund
  cp package-lock.json "$stamp"
fi

# The WebView2 SDK for the Windows shell, from NuGet by name and pinned version.
bash scripts/webview2-sdk.sh
