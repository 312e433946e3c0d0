# The version of the page's files in PAGE: the first 16 hex digits of the SHA-256 of their names and
# digests, so that any file changed is a new version. The page asks for its files at addresses that name
# it (page_version.cmake), and its service worker looks for them there first (service_worker.cmake).
function(tidewar_files_version page files out)
  set(list "")
  foreach(f ${files})
    file(SHA256 ${page}/${f} digest)
    string(APPEND list "${f} ${digest}\n")
  endforeach()
  string(SHA256 version "${list}")
  string(SUBSTRING ${version} 0 16 version)
  set(${out} ${version} PARENT_SCOPE)
endfunction()
