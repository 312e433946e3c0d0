# The game as a web page (emscripten): tidewar.html, renamed index.html, with tidewar.js, tidewar.wasm
# and tidewar.data, the generated data/ and audio/ packed at /tidewar, where the game looks for them
# beside its executable (winsys.cpp), in the lighter form of web_assets.cmake. Beside it, built only when
# asked for, the measuring page tidewar-measure.html: the same game with the benchmarks' battle frame
# exported (bench/web_figures.sh), and tidewar-measure-all.html, that page with every function asyncify
# could reach instrumented, for what the instrumentation costs a frame.
# The desktop's rand() and srand() in place of the C library's, as objects of the program itself so that
# they, not the library's, are linked.
set(TIDEWAR_WEB_SOURCES app/entry/web_main.cpp app/entry/state_dump.cpp platform/web/random_web.cpp)
add_executable(tidewar ${TIDEWAR_WEB_SOURCES})
add_executable(tidewar-measure EXCLUDE_FROM_ALL ${TIDEWAR_WEB_SOURCES})
add_executable(tidewar-measure-all EXCLUDE_FROM_ALL ${TIDEWAR_WEB_SOURCES})
include(${CMAKE_SOURCE_DIR}/bench/web_battle_frame.cmake)

include(${CMAKE_CURRENT_SOURCE_DIR}/platform/web/web_assets.cmake)

set(TIDEWAR_WEB_SHELL ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/shell.html)
# The game keeps its own frame loop: its waits hand control to the browser with emscripten_sleep,
# which asyncify turns into an unwind and a later rewind of the stack. Only functions that can be on
# the stack under such a wait are instrumented, and every path to it is a direct call (Sleep in
# winsys.cpp calls the page's wait, not the host's virtual one), so indirect calls are taken never to
# reach it: that keeps the instrumented code, and the page's weight, small. TIDEWAR_WEB_ASYNCIFY_ALL=ON
# instruments every function an indirect call could reach, for measuring the difference.
option(TIDEWAR_WEB_ASYNCIFY_ALL "instrument for asyncify every function an indirect call could reach" OFF)
set(TIDEWAR_WEB_ASYNCIFY_EVERYWHERE -sASYNCIFY -sASYNCIFY_STACK_SIZE=16384)
set(TIDEWAR_WEB_ASYNCIFY ${TIDEWAR_WEB_ASYNCIFY_EVERYWHERE})
if(NOT TIDEWAR_WEB_ASYNCIFY_ALL)
  list(APPEND TIDEWAR_WEB_ASYNCIFY -sASYNCIFY_IGNORE_INDIRECT=1)
endif()
# How every page of the game is linked; a second argument EVERYWHERE instruments every function an
# indirect call could reach, whatever TIDEWAR_WEB_ASYNCIFY_ALL says.
function(tidewar_web_page target)
  set(asyncify ${TIDEWAR_WEB_ASYNCIFY})
  if(ARGV1 STREQUAL "EVERYWHERE")
    set(asyncify ${TIDEWAR_WEB_ASYNCIFY_EVERYWHERE})
  endif()
  target_link_libraries(${target} PRIVATE tidewar_warnings tidewar_host_sdl tidewar_util tidewar_core)
  set_target_properties(${target} PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  target_link_options(${target} PRIVATE
    ${asyncify}
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    # The game's end runs its exit handlers and tells the page (Module.onExit), which says goodbye.
    -sEXIT_RUNTIME=1
    # The page stays as written: Debian's emcc fails calling its HTML minifier (and it would gain little).
    -sMINIFY_HTML=0
    "-sEXPORTED_FUNCTIONS=_main,_tidewar_state,_tidewar_keep,_malloc,_free"
    # The kept files (settings, record, a battle in progress) in the browser's storage.
    -lidbfs.js
    # FS: the kept files, and the page's test reads back the sound effects the page decoded.
    "-sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString,stringToUTF8,lengthBytesUTF8,FS"
    # SDL's browser audio calls two of emscripten's JavaScript functions, which its own SDL port asks
    # for. Their names start with "$", so they come from a file, out of reach of the shell and Ninja.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/platform/web/sdl_library_funcs.json
    # SHELL: keeps each option with its value (CMake folds a repeated option into one otherwise).
    "SHELL:--shell-file ${TIDEWAR_WEB_SHELL}"
    # The packed files go through the page's preload plugins: the sound effects' is the shell's
    # (wavFromOpus), and the shell turns emscripten's own picture and sound decoding off.
    --use-preload-plugins
    "SHELL:--preload-file ${TIDEWAR_WEB_PAGE_ASSETS}/data@/tidewar/data"
    "SHELL:--preload-file ${TIDEWAR_WEB_PAGE_ASSETS}/audio@/tidewar/audio")
  add_dependencies(${target} tidewar_web_assets)
  # Any asset changed: the page is packed again.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${TIDEWAR_WEB_SHELL}
               ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/sdl_library_funcs.json ${TIDEWAR_WEB_PAGE_ASSET_FILES})
endfunction()
tidewar_web_page(tidewar)
tidewar_web_page(tidewar-measure)
tidewar_web_page(tidewar-measure-all EVERYWHERE)
# Beside the page, what makes it an app: the manifest and icons artgen draws, the script that registers
# the service worker, and the worker itself, written last with the digest of every file it keeps; the
# page is given the version of its files just before.
include(${CMAKE_SOURCE_DIR}/cmake/web_app_files.cmake)
# The page's files but the page itself, whose version index.html carries in their addresses.
set(TIDEWAR_WEB_VERSIONED_FILES tidewar.js tidewar.wasm tidewar.data app_install.js ${TIDEWAR_WEB_APP_FILES})
set(TIDEWAR_WEB_PAGE_FILES index.html ${TIDEWAR_WEB_VERSIONED_FILES})
# What the service worker keeps for offline visits: all of them but the icons only an install fetches.
set(TIDEWAR_WEB_KEPT_FILES ${TIDEWAR_WEB_PAGE_FILES})
list(REMOVE_ITEM TIDEWAR_WEB_KEPT_FILES ${TIDEWAR_WEB_APP_INSTALL_ICONS})
set(TIDEWAR_WEB_APP_SOURCES)
foreach(f ${TIDEWAR_WEB_APP_FILES})
  list(APPEND TIDEWAR_WEB_APP_SOURCES ${TIDEWAR_WEB_ASSETS}/web-app/${f})
endforeach()
set_property(TARGET tidewar APPEND PROPERTY LINK_DEPENDS ${TIDEWAR_WEB_APP_SOURCES}
             ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/files_version.cmake
             ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/app_install.js
             ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/service-worker.js)
add_custom_command(TARGET tidewar POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/tidewar.html ${CMAKE_BINARY_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${TIDEWAR_WEB_ASSETS}/web-app ${CMAKE_BINARY_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${TIDEWAR_WEB_PAGE_ASSETS}/web-app ${CMAKE_BINARY_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/app_install.js ${CMAKE_BINARY_DIR}
  COMMAND ${CMAKE_COMMAND} -DPAGE=${CMAKE_BINARY_DIR} "-DFILES=${TIDEWAR_WEB_VERSIONED_FILES}"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/page_version.cmake
  COMMAND ${CMAKE_COMMAND} -DPAGE=${CMAKE_BINARY_DIR} "-DFILES=${TIDEWAR_WEB_KEPT_FILES}"
          "-DVERSIONED=${TIDEWAR_WEB_VERSIONED_FILES}" -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/platform/web/service-worker.js
          -P ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/service_worker.cmake
  VERBATIM)
