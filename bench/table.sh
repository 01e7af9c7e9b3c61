#!/bin/sh
# Prints the targets of a targets file (bench/targets.json) beside what the results in a folder
# measured: ok, MISSED, or "not measured" for a target no benchmark measures yet.
set -e
targets=$1
results=$2
all=$(mktemp)
trap 'rm -f "$all"' EXIT
for f in "$results"/*.json; do
    [ -e "$f" ] || continue
    printf '{"%s":' "$(basename "$f" .json)"
    cat "$f"
    printf '}\n'
done | jq -s 'add // {}' >"$all"
jq -r --slurpfile all "$all" '
  def measured($row):
    $all[0][$row.result // ""] as $r
    | if $r == null then null
      elif $r.benchmarks then
        $r.benchmarks | map(select((.name | sub("/iterations:[0-9]+"; "")) == $row.run)) | first | .[$row.value]?
      else $r[$row.value] end;
  def goal($row): if $row.at_most != null then "<= \($row.at_most)" elif $row.at_least != null then ">= \($row.at_least)"
    else "-" end;
  def verdict($row; $v):
    if $v == null then (if $row.pending then "not measured: \($row.pending)" else "no result" end)
    elif $row.at_most != null then (if $v <= $row.at_most then "ok" else "MISSED" end)
    elif $row.at_least != null then (if $v >= $row.at_least then "ok" else "MISSED" end)
    else "" end;
  def num($v): if $v == null then "-" elif $v < 10 then ($v * 100 | round / 100 | tostring)
    else ($v * 10 | round / 10 | tostring) end;
  (["target", "ours", "target", "unit", ""] | @tsv),
  (.rows[] as $row | measured($row) as $v | [$row.target, num($v), goal($row), $row.unit, verdict($row; $v)] | @tsv)
' "$targets" | awk -F '\t' '
  { for (i = 1; i <= NF; ++i) { cell[NR, i] = $i; if (length($i) > w[i]) w[i] = length($i) } rows = NR }
  END {
    print ""
    for (r = 1; r <= rows; ++r)
      printf "%-" w[1] "s  %" w[2] "s  %-" w[3] "s  %-" w[4] "s  %s\n", cell[r, 1], cell[r, 2], cell[r, 3], cell[r, 4], cell[r, 5]
  }'
