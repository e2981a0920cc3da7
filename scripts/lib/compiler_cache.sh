# Sourced by scripts/test and scripts/package from the checkout's root. Where ccache is
# installed, compilations go through it with paths taken relative to the checkout, so
# that the package build (build-package/) reuses what the test build (build/) compiled
# instead of compiling the program's libraries a second time.
compiler_cache=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR=1
  compiler_cache=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
