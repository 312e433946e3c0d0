# `cpack -G DEB` in the build folder makes tidewar_VERSION_ARCH.deb from the same install as
# `cmake --install`, rooted at /usr. Its dependencies come from the libraries the binaries link.
set(TIDEWAR_PACKAGE_MAINTAINER "The Tidewar developers <developers@tidewar.invalid>" CACHE STRING
    "The Maintainer field of the Debian package: a name and a mail address")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tidewar)
set(CPACK_PACKAGE_VENDOR "The Tidewar developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-player naval battle game")
set(CPACK_PACKAGE_DESCRIPTION
"Drag your five ships out of the harbour onto a playground drawn in
perspective, then trade shots with a computer admiral who hunts along a
ship once he has hit it. A hit lets the shooter fire again; a miss passes
the turn. Sink the whole enemy fleet before he sinks yours.

Plays with the mouse, the keyboard or a gamepad, with sound effects, radio
announcements and tracker music.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Folders the install creates get 0755 whatever the umask of whoever builds the package.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TIDEWAR_PACKAGE_MAINTAINER}")
# Not "games": Debian keeps the commands of that section in /usr/games, and ours stays in /usr/bin where
# the install puts it. Software centres file the game under Game from its metainfo and desktop entry.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# The installed programs resolve every library symbol at start, so their whole symbol table can be made
# read-only, as Debian links its own packages.
target_link_options(tidewar PRIVATE -Wl,-z,now)
target_link_options(tidewar-script PRIVATE -Wl,-z,now)

include(CPack)
