#!/usr/bin/env bash
# A program installed into a prefix keeps each user's data in $XDG_DATA_HOME/岚序排课:
# the first start fills that folder from the installed template and the program
# works on it, a later start replaces nothing the user changed, and nothing is ever
# written into the prefix. The installed workbook reader, among the helpers in
# lib/lanxu, reads .xls workbooks (its decoder script is installed beside it), and
# bin/ holds only the program. Usage: installed_program_test.sh <build-dir>
set -euo pipefail
build=$1
school_xls=$(cd "$(dirname "$0")/.." && pwd)/platform/workbook/fixtures/school/school.xls
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
snapshot() { (cd "$prefix" && find . -printf '%p %s %T@ %m\n' | sort); }
before=$(snapshot)

"$prefix/lib/lanxu/lanxu_workbook_dump" xls "$school_xls" 64 65536 256 >"$work/school.dump"
[ "$(head -c 6 "$work/school.dump")" = LXWB2S ] \
  || fail "the installed reader cannot read a .xls workbook: $(tail -c +11 "$work/school.dump" | tr -d '\0')"
grep -aq 张三 "$work/school.dump" || fail "the .xls dump lacks the workbook's texts"
[ "$(ls "$prefix/bin")" = lanxu ] || fail "bin/ holds more than the program: $(ls "$prefix/bin")"

export HOME=$work/home XDG_DATA_HOME=$work/home/data QT_QPA_PLATFORM=offscreen
unset LANXU_DATA_DIR
user=$XDG_DATA_HOME/岚序排课

# Starts the installed program, waits until it holds the user's database open, and
# returns that file's path (or else the databases it was seen holding: while the first
# start copies the template, the template's files are open too); the program is
# stopped afterwards.
run_program() {
  "$prefix/bin/lanxu" >"$work/program.log" 2>&1 &
  pid=$!
  local db= seen=
  for _ in $(seq 200); do
    seen=$(find "/proc/$pid/fd" -lname '*.db' -printf '%l\n' 2>/dev/null | sort -u | tr '\n' ' ')
    if find "/proc/$pid/fd" -lname "$user/Database.db" 2>/dev/null | grep -q .; then
      db=$user/Database.db
      break
    fi
    [ -n "$seen" ] && db=$seen
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null || true
  pid=
  echo "$db"
}

db=$(run_program)
[ "$db" = "$user/Database.db" ] || fail "the program opened '$db', not the user's database"
missing=$(comm -23 <(cd "$prefix/share/lanxu/data" && find . -type f | sort) <(cd "$user" && find . -type f | sort))
[ -z "$missing" ] || fail "not copied into the user's folder: $missing"

echo '; changed by the user' >>"$user/Config.ini"
cp "$user/Config.ini" "$work/expected.ini"
rm "$user/模板/小学排课模板.xlsx"
db=$(run_program)
[ "$db" = "$user/Database.db" ] || fail "the second start opened '$db'"
cmp -s "$user/Config.ini" "$work/expected.ini" || fail "the user's Config.ini was replaced"
[ -f "$user/模板/小学排课模板.xlsx" ] || fail "a file missing from the user's folder was not restored"

[ "$before" = "$(snapshot)" ] || fail "the program wrote into the install prefix"
echo "installed program keeps its data in $user"
