# Two throw-away Syncthing instances on loopback, driven by REST, for the
# end-to-end tests of a book kept in a synced folder. Source this file; needs
# syncthing (serve/generate CLI, 1.19+), curl, jq.
#
#   st_start A "$tmp/a" B "$tmp/b"           # homes, deleted on exit
#   st_share A B "$tmp/dirA" "$tmp/dirB"     # folder id: $ST_FOLDER
#   echo hi >"$tmp/dirA/x.txt"; st_wait_synced A B 30
#   st_api A POST "/rest/db/scan?folder=$ST_FOLDER"
#
# What holds with Syncthing 1.19 (Debian 12): discovery, relays and NAT must be
# off in config.xml before the first start; a forced scan makes a change
# arrive within a fraction of a second (the folder watcher waits at least
# 1 s); a peer that is cut off still reports completion 100, so
# st_wait_synced checks the link too; a conflict leaves
# NAME.sync-conflict-YYYYMMDD-HHMMSS-DEVICE.txt on both sides, holding the
# version that lost.
# The first st_start adds st_stop_all (stop every instance, delete its home
# unless ST_KEEP=1) in front of the caller's EXIT trap.

declare -gA ST_URL ST_KEY ST_ID ST_PID ST_HOME ST_LISTEN
declare -ga ST_PORTS=()
ST_FOLDER=${ST_FOLDER:-shared}

st_fail() { echo "syncthing.bash: $*" >&2; return 1; }

st_now() { date +%s.%N; }
st_elapsed() { awk -v a="$1" -v b="$(st_now)" 'BEGIN { printf "%.2f", b - a }'; }

# A free loopback TCP port not yet handed out by us.
st_free_port() {
  local p i
  for i in $(seq 200); do
    p=$((20000 + RANDOM % 40000))
    [[ " ${ST_PORTS[*]} " == *" $p "* ]] && continue
    (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null && continue
    ST_PORTS+=("$p"); echo "$p"; return 0
  done
  st_fail "no free port found"
}

# st_api NAME METHOD PATH [JSON]: prints the response body, fails on HTTP errors.
st_api() {
  local n=$1 m=$2 path=$3 body=${4-}
  local args=(-fsS --max-time "${ST_CURL_TIMEOUT:-30}" -X "$m" -H "X-API-Key: ${ST_KEY[$n]}")
  [[ -n $body ]] && args+=(-H 'Content-Type: application/json' --data "$body")
  curl "${args[@]}" "${ST_URL[$n]}$path" || st_fail "$n: $m $path failed"
}

# st_get NAME PATH...: GET several paths in one curl run (each curl costs ~50 ms here).
st_get() {
  local n=$1 p urls=(); shift
  for p; do urls+=("${ST_URL[$n]}$p"); done
  curl -fsS --max-time "${ST_CURL_TIMEOUT:-30}" -H "X-API-Key: ${ST_KEY[$n]}" "${urls[@]}" \
    || st_fail "$n: GET $* failed"
}

# st_start NAME HOME [NAME HOME]...: set up each HOME, start all, wait for each REST API.
st_start() {
  local n i t0 names=()
  t0=$(st_now)
  command -v syncthing >/dev/null || { st_fail "syncthing not installed"; return 1; }
  while (( $# >= 2 )); do st_launch "$1" "$2" || return 1; names+=("$1"); shift 2; done
  (( $# == 0 )) || { st_fail "st_start: NAME HOME pairs expected"; return 1; }
  for n in "${names[@]}"; do
    for i in $(seq 300); do
      kill -0 "${ST_PID[$n]}" 2>/dev/null || break
      ST_ID[$n]=$(ST_CURL_TIMEOUT=2 st_get "$n" /rest/system/status 2>/dev/null | jq -r '.myID // empty') || true
      [[ -n ${ST_ID[$n]} ]] && break
      sleep 0.1
    done
    [[ -n ${ST_ID[$n]-} ]] || { tail -20 "${ST_HOME[$n]}/syncthing.log" >&2
      kill -0 "${ST_PID[$n]}" 2>/dev/null && st_fail "$n: no REST API on ${ST_URL[$n]} after 30 s" \
        || st_fail "$n: syncthing exited (log above)"; return 1; }
    echo "st: $n up after $(st_elapsed "$t0")s id=${ST_ID[$n]:0:7} gui=${ST_URL[$n]} listen=${ST_LISTEN[$n]}" >&2
  done
}

st_launch() {
  local n=$1 home=$2 gport lport k
  [[ -z ${ST_PID[$n]-} ]] || { st_fail "$n already started"; return 1; }
  mkdir -p "$home" && chmod 700 "$home"
  gport=$(st_free_port) && lport=$(st_free_port) || return 1
  syncthing generate --home="$home" --no-default-folder --skip-port-probing >"$home/generate.log" 2>&1 \
    || { cat "$home/generate.log" >&2; st_fail "$n: generate failed"; return 1; }
  # These must hold before the first start: discovery, relays, NAT and the
  # default listener would otherwise reach past loopback at once.
  local -A opt=(
    [listenAddress]="tcp://127.0.0.1:$lport" [globalAnnounceEnabled]=false
    [localAnnounceEnabled]=false [relaysEnabled]=false [natEnabled]=false
    [urAccepted]=-1 [autoUpgradeIntervalH]=0 [crashReportingEnabled]=false
    [startBrowser]=false [restartOnWakeup]=false [announceLANAddresses]=false
    [stunKeepaliveStartS]=0 [setLowPriority]=false [reconnectionIntervalS]=5)
  local sed=(-e "0,/ name=\"[^\"]*\"/s// name=\"$n\"/") cfg
  for k in "${!opt[@]}"; do sed+=(-e "s|<$k>[^<]*</$k>|<$k>${opt[$k]}</$k>|"); done
  sed -i "${sed[@]}" "$home/config.xml" && cfg=$(<"$home/config.xml") || return 1
  for k in "${!opt[@]}"; do
    [[ $cfg == *"<$k>${opt[$k]}</$k>"* ]] || { st_fail "$n: could not set <$k> in config.xml"; return 1; }
  done
  ST_HOME[$n]=$home ST_LISTEN[$n]="tcp://127.0.0.1:$lport"
  ST_URL[$n]="http://127.0.0.1:$gport" ST_KEY[$n]="st-key-$n-$lport"
  # STMONITORED: no monitor parent, so ST_PID is syncthing itself;
  # STHASHING: skip the SHA-256 benchmark.
  STMONITORED=yes STHASHING=minio STNORESTART=1 STNOUPGRADE=1 syncthing serve --home="$home" \
    --no-browser --no-restart --no-upgrade --gui-address="${ST_URL[$n]}" --gui-apikey="${ST_KEY[$n]}" \
    --logflags=3 >"$home/syncthing.log" 2>&1 &
  ST_PID[$n]=$!
  [[ -n ${ST_TRAP_SET-} ]] || st_trap
}

# st_connected A B: true if A currently has a connection to B.
st_connected() {
  [[ $(st_get "$1" /rest/system/connections | jq -r --arg d "${ST_ID[$2]}" '.connections[$d].connected') == true ]]
}

# st_share A B DIR_A DIR_B [FOLDER_ID]: pair A and B, share one folder, wait until connected.
st_share() {
  local a=$1 b=$2 x y dir i t0
  ST_FOLDER=${5:-$ST_FOLDER}
  t0=$(st_now)
  for x in "$a" "$b"; do
    [[ $x == "$a" ]] && y=$b || y=$a
    st_api "$x" POST /rest/config/devices "$(jq -n --arg id "${ST_ID[$y]}" --arg n "$y" \
      --arg ad "${ST_LISTEN[$y]}" '{deviceID:$id, name:$n, addresses:[$ad], autoAcceptFolders:false}')" >/dev/null || return 1
  done
  for x in "$a" "$b"; do
    [[ $x == "$a" ]] && { y=$b dir=$3; } || { y=$a dir=$4; }
    mkdir -p "$dir"
    st_api "$x" POST /rest/config/folders "$(jq -n --arg f "$ST_FOLDER" --arg p "$dir" \
      --arg me "${ST_ID[$x]}" --arg peer "${ST_ID[$y]}" --argjson rescan "${ST_RESCAN_S:-10}" \
      '{id:$f, label:$f, path:$p, type:"sendreceive", devices:[{deviceID:$me},{deviceID:$peer}],
        fsWatcherEnabled:true, fsWatcherDelayS:1, rescanIntervalS:$rescan}')" >/dev/null || return 1
  done
  for i in $(seq 300); do
    st_connected "$a" "$b" && st_connected "$b" "$a" && break
    sleep 0.1
  done
  st_connected "$a" "$b" && st_connected "$b" "$a" || { st_fail "$a and $b did not connect within 30 s"; return 1; }
  echo "st: $a<->$b connected, folder '$ST_FOLDER' shared in $(st_elapsed "$t0")s" >&2
}

# One side's view: "state needItems peerCompletion peerNeedItems link".
st_side() {
  st_get "$1" "/rest/db/status?folder=$ST_FOLDER" "/rest/db/completion?folder=$ST_FOLDER&device=${ST_ID[$2]}" \
    /rest/system/connections | jq -rs --arg d "${ST_ID[$2]}" \
    '"\(.[0].state) \(.[0].needTotalItems) \(.[1].completion) \(.[1].needItems) \(if .[2].connections[$d].connected then "up" else "down" end)"'
}

# st_wait_synced A B [TIMEOUT_S]: scan both, then wait until each is idle, needs
# nothing, and sees the other at 100 %.
st_wait_synced() {
  local a=$1 b=$2 to=${3:-30} end sa sb x
  end=$(( $(date +%s) + to ))
  for x in "$a" "$b"; do
    st_api "$x" POST "/rest/db/scan?folder=$ST_FOLDER" >/dev/null || return 1
  done
  while :; do
    sa=$(st_side "$a" "$b") && sb=$(st_side "$b" "$a") || return 1
    [[ $sa == "idle 0 100 0 up" && $sb == "idle 0 100 0 up" ]] && return 0
    if (( $(date +%s) >= end )); then
      st_fail "$a/$b not in sync after ${to}s (state need completion peerNeed link): $a=[$sa] $b=[$sb]"
      for x in "$a" "$b"; do
        st_get "$x" "/rest/folder/errors?folder=$ST_FOLDER" | jq -r --arg n "$x" '.errors // [] | .[] | "\($n): \(.path): \(.error)"' >&2
        tail -5 "${ST_HOME[$x]}/syncthing.log" >&2
      done
      return 1
    fi
    sleep 0.1
  done
}

# Run st_stop_all on exit, before any EXIT trap the caller already has; make
# INT/TERM exit (so the EXIT trap runs) unless the caller traps them.
st_trap() {
  local old; old=$(trap -p EXIT); old=${old#trap -- }; old=${old% EXIT}
  eval "old=${old:-''}"
  trap "st_stop_all; $old" EXIT
  [[ -n $(trap -p INT) ]] || trap 'exit 130' INT
  [[ -n $(trap -p TERM) ]] || trap 'exit 143' TERM
  ST_TRAP_SET=1
}

# st_stop_all: stop every instance (TERM, then KILL after 5 s) and remove homes unless ST_KEEP=1.
st_stop_all() {
  local n i
  for n in "${!ST_PID[@]}"; do kill -TERM "${ST_PID[$n]}" 2>/dev/null || true; done
  for n in "${!ST_PID[@]}"; do
    for i in $(seq 50); do kill -0 "${ST_PID[$n]}" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "${ST_PID[$n]}" 2>/dev/null || true
    wait "${ST_PID[$n]}" 2>/dev/null || true
    [[ ${ST_KEEP-} == 1 ]] || rm -rf "${ST_HOME[$n]}"
    unset "ST_PID[$n]"
  done
}
