# cmake -DPAGE=DIR -DFILES="a;b;c" -P page_version.cmake
# Writes the version of the page's files (files_version.cmake) into DIR/index.html in place of
# @TIDEWAR_FILES_VERSION@, so that the page asks for its files at new addresses whenever any changed.
include(${CMAKE_CURRENT_LIST_DIR}/files_version.cmake)
tidewar_files_version(${PAGE} "${FILES}" version)
file(READ ${PAGE}/index.html text)
string(REPLACE "@TIDEWAR_FILES_VERSION@" "${version}" text "${text}")
file(WRITE ${PAGE}/index.html "${text}")
