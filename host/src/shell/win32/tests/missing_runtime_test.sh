#!/bin/sh
# The real executable under Wine, in a prefix without the WebView2 runtime:
# the missing-runtime task dialog appears, titled "Error" with the error icon and
# its three paragraphs (read from the window by dialog_reader.exe), OK closes
# it, and the process writes the fatal line on standard error and exits 101.
# Then once more, with the dialog cancelled instead: the same end.
#
#   missing_runtime_test.sh WINE_RUN STEPWRIGHT_EXE DIALOG_READER_EXE
set -u
run=$1 app=$2 reader=$3
if [ -z "${DISPLAY:-}" ]; then
  echo "No display: the dialog cannot be shown (scripts/test-windows.sh starts Xvfb)."
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# One start: the dialog, closed by `how` (ok or cancel); then the line and 101.
start() {
  how=$1
  timeout 120 "$run" "$app" >"$work/out" 2>"$work/err" &
  started=$!
  "$run" "$reader" Error 90 "$how" >"$work/dialog.crlf"
  reader_status=$?
  tr -d '\r' <"$work/dialog.crlf" >"$work/dialog"
  wait "$started"
  status=$?
}

start ok
echo "--- the dialog, as read from its window"
cat "$work/dialog"
echo "--- standard error"
cat "$work/err"

[ "$reader_status" -eq 0 ] || fail "no dialog titled Error with an OK button (reader status $reader_status)"
grep -qx "title: Error" "$work/dialog" || fail "the dialog's title is not Error"
grep -q "\[icon\]" "$work/dialog" || fail "the dialog shows no icon"
for paragraph in \
  "Could not find the WebView2 Runtime." \
  "Make sure it is installed or download it from <a href=\"https://developer.microsoft.com/en-us/microsoft-edge/webview2/\">" \
  "You may have it installed on another user account, but it is not available for this one."; do
  grep -qF "$paragraph" "$work/dialog" || fail "the dialog lacks: $paragraph"
done
check_end() {
  [ "$status" -eq 101 ] || fail "$1: exit status $status, not 101"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$1: standard error is not one line"
  grep -q "^error while running Stepwright: could not find the WebView2 Runtime: " "$work/err" ||
    fail "$1: standard error lacks the fatal line"
  [ ! -s "$work/out" ] || fail "$1: standard output is not empty"
}
check_end "after OK"

start cancel
[ "$reader_status" -eq 0 ] || fail "the dialog did not come again (reader status $reader_status)"
check_end "after cancelling"
[ "$failed" -eq 0 ] && echo "PASS"
exit "$failed"
