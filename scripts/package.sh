#!/usr/bin/env bash
# Builds the Debian package build/package/flowkiln_<version>_amd64.deb: the page
# and the host in release configuration, in folders of their own under
# build/package (the development build is left alone). The settings follow the
# release build (FLOWKILN_SETTINGS_FILE and FLOWKILN_BACKEND_PUBLISHABLE_KEY in
# the environment); without them the package holds the default settings.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$PWD/build/package
npx vite build --logLevel warn --outDir "$out/dist" --emptyOutDir
# Debian's hardening flags (stack protector, fortified functions, read-only
# relocations, immediate binding), as a Debian package build would use.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
CFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS CFLAGS LDFLAGS
cmake -S host -B "$out/host" -DCMAKE_BUILD_TYPE=Release -DSTEPWRIGHT_BUILD_TESTS=OFF \
  -DSTEPWRIGHT_BUILD_BENCH=OFF -DSTEPWRIGHT_DIST_DIR="$out/dist" >/dev/null
cmake --build "$out/host" -j "$(nproc)"
version=$(node -p 'require("./config/identity.json").APP_VERSION')
deb=$out/flowkiln_${version}_$(dpkg --print-architecture).deb
rm -f "$deb"
(cd "$out/host" && cpack -G DEB -B "$out/cpack" >/dev/null)
mv "$out/cpack/$(basename "$deb")" "$deb"
echo "Built $deb"
if [ -z "${FLOWKILN_SETTINGS_FILE:-}" ]; then
  echo "Built with the default settings (config/settings.json), not the release settings."
fi
