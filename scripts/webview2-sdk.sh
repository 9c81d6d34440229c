#!/usr/bin/env bash
# Restores the WebView2 SDK (the NuGet package pinned in
# host/webview2/webview2-sdk.csproj) into build/webview2-sdk/ with the machine's
# dotnet client, for the Windows shell. Without dotnet it says so in one
# sentence and succeeds: everything but the Windows shell builds without it.
set -euo pipefail
cd "$(dirname "$0")/.."

out="$PWD/build/webview2-sdk"
if ! command -v dotnet >/dev/null; then
  echo "The WebView2 SDK was not restored because dotnet is missing, so the Windows shell is neither built nor tested."
  exit 0
fi
# The project's intermediate files go to the build folder too, never beside it.
DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1 DOTNET_SKIP_FIRST_TIME_EXPERIENCE=1 \
  dotnet restore host/webview2/webview2-sdk.csproj --packages "$out/packages" \
  -p:BaseIntermediateOutputPath="$out/obj/" --verbosity quiet >/dev/null
