#!/usr/bin/env bash
# The folder table of the top-level CMakeLists.txt names, in each folder's
# row, every folder whose libraries that folder's targets link. The
# comparison is made when the build is configured (suite_check_folder_links
# in cmake/SuiteFolders.cmake), which writes one line per disagreement to the
# report given here; this check fails when the report has any.
# Usage: folder_table_agrees.sh REPORT
set -euo pipefail
if [ "${1:-}" = "--help" ] || [ $# -ne 1 ]; then
  echo "usage: $0 REPORT   (the configure step's folder-links-report.txt)"
  [ "${1:-}" = "--help" ]; exit $?
fi
report=$1
if [ ! -f "$report" ]; then
  echo "$0: no report at $report (configure the build first)" >&2
  exit 2
fi
if [ -s "$report" ]; then
  echo "The folder table (top-level CMakeLists.txt) disagrees with the links:" >&2
  cat "$report" >&2
  exit 1
fi
echo "The folder table names every folder each folder's targets link."
