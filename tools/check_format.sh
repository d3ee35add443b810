#!/usr/bin/env bash
# Checks that every C++ file under src/, tests/ and bench/ is formatted by the
# repository's .clang-format with clang-format 14; names the files that are not.
#   tools/check_format.sh          check (exit 1 and the file names when any differs)
#   tools/check_format.sh --fix    format them in place
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || true)
if [ -z "$format" ] && clang-format --version 2>/dev/null | grep -q ' 14\.'; then format=clang-format; fi
if [ -z "$format" ]; then
  echo "check_format: clang-format 14 is needed (Debian package clang-format-14)" >&2
  exit 1
fi
mapfile -t files < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \) | sort)
if [ "${1:-}" = --fix ]; then
  "$format" -i "${files[@]}"
  exit 0
fi
status=0
report=$("$format" --dry-run --Werror "${files[@]}" 2>&1) || status=$?
[ $status -eq 0 ] && exit 0
mapfile -t drift < <(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$report" | sort -u)
if [ ${#drift[@]} -eq 0 ]; then
  echo "$report" >&2  # clang-format failed for another reason
else
  echo "check_format: not formatted by .clang-format (run tools/check_format.sh --fix):" >&2
  printf '  %s\n' "${drift[@]}" >&2
fi
exit 1
