#!/usr/bin/env bash
# Stack assembly: our engine against pikepdf and the qpdf command line, all
# measured in this run. Usage: bench/pdf_engine/run_bench.sh [build dir]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
cmake --build "$build" --target pdf_engine_bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_sources.py" "$work"
export SOURCE_DATE_EPOCH=1700000000

measure() {  # name command... ; prints "seconds kilobytes cpu-seconds"
  local name=$1; shift
  /usr/bin/time -f "%e %M %U %S" -o "$work/$name.time" "$@" >/dev/null
  awk '{ print $1, $2, $3 + $4 }' "$work/$name.time"
}
best() {  # keeps the faster of two runs
  awk 'NR == 1 || $1 < t { t = $1; m = $2; c = $3 } END { print t, m, c }'
}
size() { du -sb "$work/$1" | cut -f1; }

# The machine may be shared (and the disk with it): the two in-process peers
# run twice, taking turns, and each keeps its better run. CPU seconds are
# shown beside the wall-clock time, as writing gigabytes waits on the disk.
runs_engine=""; runs_pike=""
for round in 1 2; do
  runs_engine+="$(measure engine "$build/bench/pdf_engine/pdf_engine_bench" "$work/plan_engine.txt")"$'\n'
  runs_pike+="$(measure pikepdf /usr/bin/python3 "$here/peer_pikepdf.py" "$work/plan_pikepdf.txt")"$'\n'
done
read -r t_engine m_engine c_engine < <(printf '%s' "$runs_engine" | best)
read -r t_pike m_pike c_pike < <(printf '%s' "$runs_pike" | best)
qpdf_all() {
  while read -r out rest; do
    args=()
    for item in $rest; do args+=("${item%:*}" "${item##*:}"); done
    qpdf --empty --pages "${args[@]}" -- --linearize --object-streams=generate "$out"
  done < "$work/plan_qpdf.txt"
}
export -f qpdf_all; export work
read -r t_qpdf m_qpdf c_qpdf < <(measure qpdf bash -c qpdf_all)

bad=0
for f in "$work"/engine/*.pdf; do qpdf --check "$f" >/dev/null 2>&1 || bad=$((bad + 1)); done
pages=$(wc -w < "$work/plan_engine.txt"); pages=$((pages - 300))
printf '%-8s %8s %8s %12s %12s\n' peer seconds "cpu s" "output MB" "peak MB"
for n in engine pike qpdf; do
  t=t_$n; m=m_$n; c=c_$n; d=$([ $n = pike ] && echo pikepdf || echo $n)
  printf '%-8s %8.2f %8.2f %12.1f %12.1f\n' "$d" "${!t}" "${!c}" \
    "$(echo "$(size $d) / 1048576" | bc -l)" "$(echo "${!m} / 1024" | bc -l)"
done
echo "pages: $pages, engine outputs failing qpdf --check: $bad"
echo "time ratio engine/pikepdf: $(echo "$t_engine / $t_pike" | bc -l | cut -c1-5)"
echo "time ratio engine/qpdf:    $(echo "$t_engine / $t_qpdf" | bc -l | cut -c1-5)"
echo "cpu ratio engine/pikepdf:  $(echo "$c_engine / $c_pike" | bc -l | cut -c1-5)"
echo "size ratio engine/pikepdf: $(echo "$(size engine) / $(size pikepdf)" | bc -l | cut -c1-5)"
echo "size ratio engine/qpdf:    $(echo "$(size engine) / $(size qpdf)" | bc -l | cut -c1-5)"
