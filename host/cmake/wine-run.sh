#!/bin/sh
# Runs one program of the Windows build under Wine, in the prefix named by
# WINEPREFIX (scripts/test-windows.sh makes a temporary one), never in ~/.wine.
: "${WINEPREFIX:?WINEPREFIX must name the Wine prefix to run in}"
export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
# Neither Mono nor Gecko is needed, nor offered for download.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
exec /usr/lib/wine/wine64 "$@"
