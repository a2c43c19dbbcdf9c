#!/usr/bin/env bash
# Stack assembly: our engine against pikepdf, both measured in this run, on
# two plans (pages picked at random; shops' bundles of copies dealt into
# stacks). Usage: bench/pdf_engine/run_bench.sh [build dir]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
cmake --build "$build" --target pdf_engine_bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_sources.py" "$work"
export SOURCE_DATE_EPOCH=1700000000
rounds=3

measure() {  # command... ; prints "seconds cpu-seconds peak-kilobytes"
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" >/dev/null
  awk '{ print $1, $2 + $3, $4 }' "$work/time"
}
best() {  # the fastest of the runs in a file
  sort -g "$1" | head -1
}
bytes() { du -sb "$1" | cut -f1; }
ratio() { echo "$1 / $2" | bc -l | cut -c1-5; }

# The machine may be shared: the peers take turns, round after round, and
# each keeps its best round. The copy floor is the time of copying our
# output files to a fresh folder, once as plain copies and once with each
# copy flushed to the disk as the engine flushes its files.
run_plan() {
  local plan=$1 round bad=0 f
  local out="$work/$plan/engine" pike="$work/$plan/pikepdf"
  rm -f "$work/$plan".{engine,pikepdf,copy,copysync}
  for round in $(seq $rounds); do
    measure "$build/bench/pdf_engine/pdf_engine_bench" "$work/plan_${plan}_engine.txt" \
      >>"$work/$plan.engine"
    (cd "$out" && sha256sum ./*.pdf) >"$work/$plan.sums$round"
    measure /usr/bin/python3 "$here/peer_pikepdf.py" "$work/plan_${plan}_pikepdf.txt" \
      >>"$work/$plan.pikepdf"
    measure cp -r "$out" "$work/copy" >>"$work/$plan.copy"
    rm -rf "$work/copy"
    # shellcheck disable=SC2016 # the inner shell expands its own arguments
    measure bash -c 'cp -r "$1" "$2" && sync "$2"/*' - "$out" "$work/copy" >>"$work/$plan.copysync"
    rm -rf "$work/copy"
  done
  # The last round's outputs are checked, then let go (they take gigabytes).
  for f in "$out"/*.pdf; do
    qpdf --check "$f" >/dev/null 2>&1 && qpdf --check-linearization "$f" >/dev/null 2>&1 &&
      grep -aq "/Type */ObjStm" "$f" || bad=$((bad + 1))
  done
  local changed=0
  for round in $(seq 2 $rounds); do
    cmp -s "$work/$plan.sums1" "$work/$plan.sums$round" || changed=$((changed + 1))
  done
  local pages size_engine size_pike
  pages=$(awk '{ n += NF - 1 } END { print n }' "$work/plan_${plan}_engine.txt")
  size_engine=$(bytes "$out"); size_pike=$(bytes "$pike")
  rm -rf "$out" "$pike"
  read -r t_engine c_engine m_engine < <(best "$work/$plan.engine")
  read -r t_pike c_pike m_pike < <(best "$work/$plan.pikepdf")
  read -r t_copy _ < <(best "$work/$plan.copy")
  read -r t_sync _ < <(best "$work/$plan.copysync")

  echo "== $plan plan: $(wc -l <"$work/plan_${plan}_engine.txt") stacks, $pages pages"
  printf '%-8s %s\n' round "engine s   pikepdf s   ratio   copy s   copy+sync s"
  for round in $(seq $rounds); do
    read -r te _ < <(sed -n "${round}p" "$work/$plan.engine")
    read -r tp _ < <(sed -n "${round}p" "$work/$plan.pikepdf")
    read -r tc _ < <(sed -n "${round}p" "$work/$plan.copy")
    read -r ts _ < <(sed -n "${round}p" "$work/$plan.copysync")
    printf '%-8s %8.2f %11.2f %7s %8.2f %13.2f\n' "$round" "$te" "$tp" "$(ratio "$te" "$tp")" "$tc" "$ts"
  done
  printf '%-8s %8s %8s %12s %12s\n' peer seconds "cpu s" "output MB" "peak MB"
  printf '%-8s %8.2f %8.2f %12.1f %12.1f\n' engine "$t_engine" "$c_engine" \
    "$(echo "$size_engine / 1048576" | bc -l)" "$(echo "$m_engine / 1024" | bc -l)"
  printf '%-8s %8.2f %8.2f %12.1f %12.1f\n' pikepdf "$t_pike" "$c_pike" \
    "$(echo "$size_pike / 1048576" | bc -l)" "$(echo "$m_pike / 1024" | bc -l)"
  echo "best time ratio engine/pikepdf:   $(ratio "$t_engine" "$t_pike")"
  echo "cpu ratio engine/pikepdf:         $(ratio "$c_engine" "$c_pike")"
  echo "copy floor: $t_copy s, with sync $t_sync s"
  echo "time ratio engine/copy:           $(ratio "$t_engine" "$t_copy")"
  echo "time ratio engine/copy+sync:      $(ratio "$t_engine" "$t_sync")"
  echo "size ratio engine/pikepdf:        $(ratio "$size_engine" "$size_pike")"
  echo "engine outputs failing qpdf --check, linearization or object streams: $bad"
  echo "rounds whose engine outputs differ from the first round's: $changed"
}

run_plan random
run_plan bundle
