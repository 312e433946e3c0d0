# cmake --install build --prefix P installs a working game: the executable with data/ and audio/ beside
# it under P/lib/tidewar, a `tidewar` command on P/bin, a desktop entry, its AppStream metainfo, the icons
# and the manual page under P/share. packaging/cpack.cmake turns the same install into a Debian package.
set(TIDEWAR_LIB_DIR lib/tidewar)
set(TIDEWAR_BIN_TO_LIB ../lib/tidewar)

# packaging/changelog lists the releases, newest first; its top entry must be this version, and its date
# is the release date the metainfo gives software centres.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog TIDEWAR_CHANGELOG_TOP LIMIT_COUNT 1)
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog TIDEWAR_CHANGELOG_SIGNED REGEX "^ -- " LIMIT_COUNT 1)
if(NOT TIDEWAR_CHANGELOG_TOP MATCHES "^tidewar \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with \"${TIDEWAR_CHANGELOG_TOP}\"; "
                      "its newest entry must be version ${PROJECT_VERSION}")
endif()
if(NOT TIDEWAR_CHANGELOG_SIGNED MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog: the newest entry has no dated \" -- \" line")
endif()
set(_day ${CMAKE_MATCH_1})
set(_year ${CMAKE_MATCH_3})
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND _months ${CMAKE_MATCH_2} _month)
math(EXPR _month "${_month} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" _month ${_month})
string(REGEX REPLACE "^([0-9])$" "0\\1" _day ${_day})
set(TIDEWAR_RELEASE_DATE ${_year}-${_month}-${_day})
configure_file(${CMAKE_SOURCE_DIR}/packaging/tidewar.sh.in ${CMAKE_BINARY_DIR}/packaging/tidewar @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/tidewar.desktop.in
               ${CMAKE_BINARY_DIR}/packaging/${TIDEWAR_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/tidewar.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${TIDEWAR_APP_ID}.metainfo.xml @ONLY)

# The manual page and the changelog are installed compressed, without a time stamp, so two builds give
# the same bytes.
find_program(TIDEWAR_GZIP gzip REQUIRED)
foreach(doc tidewar.6 changelog)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${doc}.gz
    COMMAND ${TIDEWAR_GZIP} -9nc ${CMAKE_SOURCE_DIR}/packaging/${doc} > ${CMAKE_BINARY_DIR}/packaging/${doc}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${doc} VERBATIM)
endforeach()
add_custom_target(tidewar_docs ALL
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/tidewar.6.gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)

install(TARGETS tidewar tidewar-script RUNTIME DESTINATION ${TIDEWAR_LIB_DIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/data ${CMAKE_BINARY_DIR}/audio DESTINATION ${TIDEWAR_LIB_DIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/tidewar DESTINATION bin)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${TIDEWAR_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${TIDEWAR_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/icons/tidewar.png DESTINATION share/icons/hicolor/256x256/apps OPTIONAL)
install(FILES ${CMAKE_BINARY_DIR}/icons/tidewar-48.png DESTINATION share/icons/hicolor/48x48/apps
        RENAME tidewar.png OPTIONAL)
install(FILES ${CMAKE_BINARY_DIR}/packaging/tidewar.6.gz DESTINATION share/man/man6)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION share/doc/tidewar RENAME copyright)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION share/doc/tidewar)
