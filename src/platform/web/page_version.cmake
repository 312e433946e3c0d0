# cmake -DPAGE=DIR -DFILES="a;b;c" -P page_version.cmake
# Writes the version of the page's files into DIR/index.html in place of @TIDEWAR_FILES_VERSION@: the
# first 16 hex digits of the SHA-256 of their names and digests, so that any file changed is a new
# version, and the page asks for its files at new addresses.
set(list "")
foreach(f ${FILES})
  file(SHA256 ${PAGE}/${f} digest)
  string(APPEND list "${f} ${digest}\n")
endforeach()
string(SHA256 version "${list}")
string(SUBSTRING ${version} 0 16 version)
file(READ ${PAGE}/index.html text)
string(REPLACE "@TIDEWAR_FILES_VERSION@" "${version}" text "${text}")
file(WRITE ${PAGE}/index.html "${text}")
