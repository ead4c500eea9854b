#!/usr/bin/env bash
# Fails when a C or C++ file that git tracks is not formatted as .clang-format says, and
# shows where. Fix with `clang-format -i FILE` or `git clang-format`.
# usage: check_format.sh <clang-format program> <source folder>
set -euo pipefail
clang_format=$1
cd "$2"
mapfile -d '' files < <(git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')
[ ${#files[@]} -gt 0 ] || { echo "check_format: git lists no C or C++ file in $2" >&2; exit 1; }
if ! "$clang_format" --dry-run -Werror "${files[@]}"; then
  echo "check_format: the files above are not formatted; run clang-format -i on them" >&2
  exit 1
fi
echo "check_format: ${#files[@]} files formatted"
