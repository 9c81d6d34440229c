#!/usr/bin/env bash
# Builds the per-user Windows installer, build/windows/<product>-<version>-setup.exe,
# with NSIS from the Windows build (scripts/build-windows.sh): its executable and
# the WebView2Loader.dll beside it, under the names of config/identity.json
# (host/installer/flowkiln.nsi says what it installs). Prints the installer's path.
# It holds the settings the page and the host were built with: for a release,
# run scripts/build.sh and this script with the release settings in the
# environment (FLOWKILN_SETTINGS_FILE and FLOWKILN_BACKEND_PUBLISHABLE_KEY).
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/windows
bash scripts/build-windows.sh >/dev/null
identity="$PWD/$build/generated/installer/identity.nsh"
named() { sed -n "s/^!define $1 \"\(.*\)\"\$/\1/p" "$identity"; }

executable="$build/$(named PACKAGE_NAME).exe"
loader="$build/WebView2Loader.dll"
for file in "$executable" "$loader"; do
  [ -f "$file" ] || { echo "The Windows build has no $(basename "$file"), so no installer was built." >&2; exit 1; }
done
installer="$build/$(named PRODUCT_NAME)-$(named VERSION)-setup.exe"
makensis -V2 -WX -DIDENTITY_NSH="$identity" -DEXECUTABLE="$PWD/$executable" \
  -DLOADER="$PWD/$loader" -DOUTFILE="$PWD/$installer" host/installer/flowkiln.nsi >&2
echo "$installer"
if [ -z "${FLOWKILN_SETTINGS_FILE:-}" ]; then
  echo "Built with the default settings (config/settings.json), not the release settings." >&2
fi
