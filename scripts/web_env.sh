# shellcheck shell=bash
# Sourced by every web script (scripts/web_deps.sh, scripts/web.sh): what every emcc call needs here.

# Debian's emscripten runs its JavaScript tools (acorn, terser...) on the machine's node, which does not
# look in Debian's own node module folder unless told: without it every link fails ("Cannot find
# module 'acorn'").
export NODE_PATH=/usr/share/nodejs

# Debian ships emscripten's system libraries prebuilt in a frozen cache under /usr/share/emscripten:
# a cache folder of our own would start empty, and a frozen cache refuses to build into it.
unset EM_CACHE

