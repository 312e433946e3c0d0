# shellcheck shell=bash
# Sourced by every web script (scripts/web_deps.sh, scripts/web.sh): what every emcc call needs here.

# Debian's emscripten runs its JavaScript tools (acorn, terser...) on the machine's node, which does not
# look in Debian's own node module folder unless told: without it every link fails ("Cannot find
# module 'acorn'").
export NODE_PATH=/usr/share/nodejs

# Debian ships emscripten's system libraries prebuilt in a frozen cache under /usr/share/emscripten:
# a cache folder of our own would start empty, and a frozen cache refuses to build into it.
unset EM_CACHE


# web_use_deps PREFIX: a build against the libraries scripts/web_deps.sh put in PREFIX finds them, and
# no desktop library, through pkg-config: PKG_CONFIG_LIBDIR for pkg-config run directly or by CMake
# under emcmake, EM_PKG_CONFIG_PATH for emconfigure, which sets its own PKG_CONFIG_LIBDIR (emscripten's
# system folder) and passes this one on as PKG_CONFIG_PATH. CMake under emcmake also needs
# -DCMAKE_FIND_ROOT_PATH=PREFIX: emscripten's toolchain file looks for libraries under emscripten's
# system folder alone, so pkg_check_modules(... IMPORTED_TARGET ...) would find none of PREFIX's.
web_use_deps() {
  export PKG_CONFIG_LIBDIR=$1/lib/pkgconfig
  export EM_PKG_CONFIG_PATH=$1/lib/pkgconfig
  unset PKG_CONFIG_PATH
}
