#!/usr/bin/env bash
# The Windows installer under Wine, in a fresh prefix of its own: a silent
# install puts the program, the Start menu shortcut, the link scheme and the
# Apps entry in place; the installed program answers --version; a second
# install upgrades in place; a silent uninstall removes all of it and keeps
# the user's profile, which /PURGE removes too. Part of scripts/test-windows.sh,
# after the Windows build.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/windows
identity() { node -p "require('./config/identity.json').$1"; }
product=$(identity PRODUCT_NAME)
version=$(identity APP_VERSION)
publisher=$(identity AUTHORS)
identifier=$(identity IDENTIFIER)
executable=$(identity PACKAGE_NAME).exe

if [ ! -f "$build/WebView2Loader.dll" ]; then
  echo "Skipping the installer test: the Windows build has no WebView2Loader.dll, which dotnet restores."
  exit 0
fi
if [ ! -f "$build/$executable" ]; then
  echo "Skipping the installer test: the Windows build made no $executable."
  exit 0
fi
installer="$PWD/$(bash scripts/installer.sh)"

WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/flowkiln-installer-XXXXXX")"
export WINEPREFIX
# No menu entries or link handlers on this machine from what is installed in
# the prefix, and neither Mono nor Gecko.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
cleanup() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
host/cmake/wine-run.sh wineboot --init >/dev/null 2>&1

win() { host/cmake/wine-run.sh "$@" 2>/dev/null | tr -d '\r'; }
unix_path() { win winepath -u "$1"; }
# Waits until every process of the prefix has ended: the uninstaller runs on
# from a copy of itself after the started one returns.
settle() { /usr/lib/wine/wineserver -w; }
# The value's data as `reg query` prints it, or nothing when it is missing.
reg_value() {
  local key=$1 name=$2 option=(/v "$2")
  [ -n "$name" ] || option=(/ve)
  win reg query "$key" "${option[@]}" | sed -n 's/^ *[^ ].*  *REG_[A-Z_]*  *//p' | head -1
}

passed=0
failed=0
check() {
  local description=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $description"
  fi
}
equal() { [ "$1" = "$2" ] || { echo "  got \"$1\", expected \"$2\""; return 1; }; }
missing() { [ ! -e "$1" ]; }
has_key() { host/cmake/wine-run.sh reg query "$@" >/dev/null 2>&1; }
no_key() { ! has_key "$1"; }

local_app_data=$(win cmd /c echo %LOCALAPPDATA%)
install_dir="$local_app_data\\Programs\\$product"
install_dir_unix=$(unix_path "$install_dir")
shortcut=$(unix_path "$(win cmd /c echo %APPDATA%)\\Microsoft\\Windows\\Start Menu\\Programs\\$product.lnk")
profile=$(unix_path "$local_app_data\\$identifier")
scheme_key='HKCU\Software\Classes\stepwright'
apps_key="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$identifier"

installed_files=("$executable" WebView2Loader.dll uninstall.exe)
expect_installed() {
  local file
  for file in "${installed_files[@]}"; do
    check "$1: $file is installed" test -f "$install_dir_unix/$file"
  done
  check "$1: the Start menu shortcut is there" test -f "$shortcut"
  check "$1: the link scheme is a URL protocol" has_key "$scheme_key" /v "URL Protocol"
  check "$1: a link starts the installed program with the link alone" \
    equal "$(reg_value "$scheme_key\\shell\\open\\command" "")" "\"$install_dir\\$executable\" \"%1\""
  check "$1: Apps shows the name" equal "$(reg_value "$apps_key" DisplayName)" "$product"
  check "$1: Apps shows the version" equal "$(reg_value "$apps_key" DisplayVersion)" "$version"
  check "$1: Apps shows the publisher" equal "$(reg_value "$apps_key" Publisher)" "$publisher"
  check "$1: Apps knows the uninstaller" \
    equal "$(reg_value "$apps_key" UninstallString)" "\"$install_dir\\uninstall.exe\""
}
expect_removed() {
  local file
  for file in "${installed_files[@]}"; do
    check "$1: $file is removed" missing "$install_dir_unix/$file"
  done
  check "$1: the installation folder is removed" missing "$install_dir_unix"
  check "$1: the Start menu shortcut is removed" missing "$shortcut"
  check "$1: the link scheme is removed" no_key "$scheme_key"
  check "$1: the Apps entry is removed" no_key "$apps_key"
}

echo "== installer: $installer"
check "the silent install succeeds" host/cmake/wine-run.sh "$installer" /S
expect_installed "install"
check "the installed program answers --version" \
  equal "$(win "$install_dir\\$executable" --version)" "$product $version"

# The user's work, which the application keeps in its profile.
mkdir -p "$profile"
echo '{"format":"quillmoor-shortcut-project"}' >"$profile/draft.json"

check "a second install over the first succeeds" host/cmake/wine-run.sh "$installer" /S
expect_installed "upgrade"

check "the silent uninstall succeeds" host/cmake/wine-run.sh "$install_dir_unix/uninstall.exe" /S
settle
expect_removed "uninstall"
check "the uninstall keeps the user's drafts" test -f "$profile/draft.json"

host/cmake/wine-run.sh "$installer" /S
check "an uninstall with /PURGE succeeds" host/cmake/wine-run.sh "$install_dir_unix/uninstall.exe" /S /PURGE
settle
expect_removed "uninstall with /PURGE"
check "/PURGE removes the profile" missing "$profile"

echo "installer: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
