#!/bin/sh
# Runs one program of the Windows build under Wine, in the prefix named by
# WINEPREFIX (scripts/test-windows.sh makes a temporary one), never in ~/.wine.
if [ -z "${WINEPREFIX:-}" ]; then
  echo "wine-run.sh: WINEPREFIX must name the Wine prefix to run in" >&2
  exit 125  # not a status any program under test gives
fi
export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
# Neither Mono nor Gecko is needed, nor offered for download.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
exec /usr/lib/wine/wine64 "$@"
