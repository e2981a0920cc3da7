# Sourced by scripts/run and scripts/package: their job count option.
#   read_jobs_option "$@"  when the first argument is "-j N" or "-jN", sets jobs=(-j N)
#                          and jobs_taken to the number of arguments it used (else 0);
#                          returns 1 when N is not a positive whole number.
#   default_jobs           when no -j was given and CMAKE_BUILD_PARALLEL_LEVEL is not
#                          set, builds with every core.
jobs=()
read_jobs_option() {
  local n
  jobs_taken=0
  case "${1:-}" in
    -j) [ $# -ge 2 ] || return 1; n=$2; jobs_taken=2 ;;
    -j*) n=${1#-j}; jobs_taken=1 ;;
    *) return 0 ;;
  esac
  [[ $n =~ ^[1-9][0-9]*$ ]] || return 1
  jobs=(-j "$n")
}
default_jobs() {
  if [ ${#jobs[@]} -eq 0 ] && [ -z "${CMAKE_BUILD_PARALLEL_LEVEL:-}" ]; then
    jobs=(-j "$(nproc)")
  fi
}
