# cmake -DPAGE=DIR -DTEMPLATE=service-worker.js -DFILES="a;b;c" -DVERSIONED="b;c" -P service_worker.cmake
# Writes DIR/service-worker.js from its template: the page's files with their SHA-256 digests, the
# build's name, the digest of that list, which names its cache, and the version the page names in the
# addresses of the VERSIONED ones (files_version.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/files_version.cmake)
tidewar_files_version(${PAGE} "${VERSIONED}" version)
set(list "")
set(json "")
foreach(f ${FILES})
  file(SHA256 ${PAGE}/${f} digest)
  string(APPEND list "${f} ${digest}\n")
  if(json)
    string(APPEND json ",\n  ")
  endif()
  string(APPEND json "\"${f}\": \"${digest}\"")
endforeach()
string(SHA256 build "${list}")
string(SUBSTRING ${build} 0 16 build)
file(READ ${TEMPLATE} text)
string(REPLACE "@TIDEWAR_BUILD@" "${build}" text "${text}")
string(REPLACE "@TIDEWAR_FILES_VERSION@" "${version}" text "${text}")
string(REPLACE "@TIDEWAR_FILES@" "{\n  ${json}\n}" text "${text}")
file(WRITE ${PAGE}/service-worker.js.new "${text}")
# Rewritten only when it changes, so that an unchanged build stays the same worker.
file(COPY_FILE ${PAGE}/service-worker.js.new ${PAGE}/service-worker.js ONLY_IF_DIFFERENT)
file(REMOVE ${PAGE}/service-worker.js.new)
