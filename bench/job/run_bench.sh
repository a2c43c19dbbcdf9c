#!/usr/bin/env bash
# The production job on a generated project of 1,500 shops against writing
# the same stacks' pages through the engine alone, both measured in one run.
# Usage: bench/job/run_bench.sh [build dir] [shops]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
shops=${2:-1500}
cmake --build "$build" --target job_bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
project=$(python3 "$here/make_project.py" "$work/projects" "$shops")
mkdir -p "$work/engine"
export PKG_PDFLIB="$build/bundle/data/assets/packages/pkg_pdflib"
export TMPDIR="$work"
"$build/bench/job/job_bench" "$project" "$work/engine"
