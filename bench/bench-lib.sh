# Sourced by the benchmark scripts: what they share.

# ms command... -> the best of three wall times of the command, in milliseconds (its output is dropped).
ms() {
  local best=0 t s e
  for _ in 1 2 3; do
    s=$(date +%s%N); "$@" >/dev/null; e=$(date +%s%N)
    t=$(( (e - s) / 1000000 )); if [ $best = 0 ] || [ $t -lt $best ]; then best=$t; fi
  done
  echo $best
}
