# cmake --install build --prefix P installs a working game: the executable with data/ and audio/ beside
# it under P/lib/tidewar, a `tidewar` command on P/bin, a desktop entry and icons under P/share.
set(TIDEWAR_LIB_DIR lib/tidewar)
set(TIDEWAR_BIN_TO_LIB ../lib/tidewar)
configure_file(${CMAKE_SOURCE_DIR}/packaging/tidewar.sh.in ${CMAKE_BINARY_DIR}/packaging/tidewar @ONLY)

install(TARGETS tidewar tidewar-script RUNTIME DESTINATION ${TIDEWAR_LIB_DIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/data ${CMAKE_BINARY_DIR}/audio DESTINATION ${TIDEWAR_LIB_DIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/tidewar DESTINATION bin)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tidewar.desktop DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/icons/tidewar.png DESTINATION share/icons/hicolor/256x256/apps OPTIONAL)
install(FILES ${CMAKE_BINARY_DIR}/icons/tidewar-48.png DESTINATION share/icons/hicolor/48x48/apps
        RENAME tidewar.png OPTIONAL)
