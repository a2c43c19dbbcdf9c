#!/usr/bin/env bash
# The production job on a generated project of 1,500 shops against writing
# the same stacks' pages through the engine alone, both measured in one run.
# Usage: bench/job/run_bench.sh [build dir] [shops]
#
# With --callgrind first, one run under callgrind counts the instructions of
# each side instead (100 shops unless told): the job's worker from start to
# end, then the engine alone. The two profiles are kept in
# <build dir>/bench/job/callgrind/ for callgrind_annotate.
# Usage: bench/job/run_bench.sh --callgrind [build dir] [shops]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
callgrind=false
if [ "${1:-}" = --callgrind ]; then
  callgrind=true
  shift
fi
build=$(cd "${1:-build}" && pwd)
shops=${2:-$($callgrind && echo 100 || echo 1500)}
cmake --build "$build" --target job_bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
project=$(python3 "$here/make_project.py" "$work/projects" "$shops")
mkdir -p "$work/engine"
export PKG_PDFLIB="$build/bundle/data/assets/packages/pkg_pdflib"
export TMPDIR="$work"
if ! $callgrind; then
  "$build/bench/job/job_bench" "$project" "$work/engine"
  exit
fi

# Counting starts on entering either side and stops on leaving it; the job's
# count is written out when it ends, the engine's when the process ends.
profiles="$build/bench/job/callgrind"
rm -rf "$profiles"
mkdir -p "$profiles"
valgrind --tool=callgrind --collect-atstart=no \
  --toggle-collect='PellmoorWorker::run()' --dump-after='PellmoorWorker::run()' \
  --toggle-collect='*writeThroughTheEngine*' \
  --callgrind-out-file="$profiles/callgrind.out" \
  "$build/bench/job/job_bench" "$project" "$work/engine" 2>"$work/valgrind.log" ||
  { cat "$work/valgrind.log" >&2; exit 1; }
mv "$profiles/callgrind.out.1" "$profiles/job.callgrind"
mv "$profiles/callgrind.out" "$profiles/engine.callgrind"
total() { awk '$1 == "totals:" || $1 == "summary:" { print $2; exit }' "$1"; }
job=$(total "$profiles/job.callgrind")
engine=$(total "$profiles/engine.callgrind")
echo "shops:                         $shops"
echo "job instructions:              $job"
echo "engine alone, same pages:      $engine"
echo "instruction ratio job/engine:  $(echo "$job / $engine" | bc -l | cut -c1-5)"
echo "profiles:                      $profiles/{job,engine}.callgrind"
