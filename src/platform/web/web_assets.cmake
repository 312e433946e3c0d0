# The page's copy of the generated data/ and audio/ (TIDEWAR_WEB_ASSETS), made lighter for sending, in
# ${CMAKE_BINARY_DIR}/assets: the pictures recompressed with zopflipng (the same pixels, fewer bytes)
# or, where smaller still, as lossless WebP under the PNG's name (tools/webassets/png_webp.py; the page
# writes them back into PNG files before the game starts), each sound effect as its WAV header followed
# by its samples in Ogg Opus (tools/webassets/wav_opus.py; the page decodes them back into WAV files
# before the game starts), everything else as it is; and the web app's icons and poster recompressed beside them.
# Included by web_page.cmake, which packs the folder; TIDEWAR_WEB_PAGE_ASSET_FILES lists its files.
find_program(TIDEWAR_ZOPFLIPNG zopflipng REQUIRED)
find_program(TIDEWAR_CWEBP cwebp REQUIRED)
find_program(TIDEWAR_OPUSENC opusenc REQUIRED)
find_program(TIDEWAR_WEB_PYTHON3 python3 REQUIRED)
set(TIDEWAR_WEB_PAGE_ASSETS ${CMAKE_BINARY_DIR}/assets)
set(TIDEWAR_WAV_OPUS ${CMAKE_SOURCE_DIR}/tools/webassets/wav_opus.py)
set(TIDEWAR_PNG_WEBP ${CMAKE_SOURCE_DIR}/tools/webassets/png_webp.py)

file(GLOB asset_files CONFIGURE_DEPENDS RELATIVE ${TIDEWAR_WEB_ASSETS}
     ${TIDEWAR_WEB_ASSETS}/data/* ${TIDEWAR_WEB_ASSETS}/audio/*)
set(TIDEWAR_WEB_PAGE_ASSET_FILES)
foreach(file IN LISTS asset_files)
  set(from ${TIDEWAR_WEB_ASSETS}/${file})
  set(to ${TIDEWAR_WEB_PAGE_ASSETS}/${file})
  get_filename_component(dir ${to} DIRECTORY)
  if(file MATCHES "\\.png$")
    add_custom_command(OUTPUT ${to}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${TIDEWAR_WEB_PYTHON3} ${TIDEWAR_PNG_WEBP} ${TIDEWAR_ZOPFLIPNG} ${TIDEWAR_CWEBP} ${from} ${to}
      DEPENDS ${from} ${TIDEWAR_PNG_WEBP} VERBATIM)
  elseif(file MATCHES "\\.wav$")
    add_custom_command(OUTPUT ${to}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${TIDEWAR_WEB_PYTHON3} ${TIDEWAR_WAV_OPUS} ${TIDEWAR_OPUSENC} ${from} ${to}
      DEPENDS ${from} ${TIDEWAR_WAV_OPUS} VERBATIM)
  else()
    add_custom_command(OUTPUT ${to}
      COMMAND ${CMAKE_COMMAND} -E copy ${from} ${to}
      DEPENDS ${from} VERBATIM)
  endif()
  list(APPEND TIDEWAR_WEB_PAGE_ASSET_FILES ${to})
endforeach()
# The web app's pictures (its icons and the page's poster, cmake/web_app_files.cmake), recompressed the
# same way into assets/web-app; they are sent beside the page, not packed.
include(${CMAKE_SOURCE_DIR}/cmake/web_app_files.cmake)
set(TIDEWAR_WEB_APP_PICTURES)
foreach(f ${TIDEWAR_WEB_APP_FILES})
  if(f MATCHES "\\.png$")
    set(to ${TIDEWAR_WEB_PAGE_ASSETS}/web-app/${f})
    get_filename_component(folder ${to} DIRECTORY)
    add_custom_command(OUTPUT ${to}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${TIDEWAR_ZOPFLIPNG} -y ${TIDEWAR_WEB_ASSETS}/web-app/${f} ${to} > /dev/null
      DEPENDS ${TIDEWAR_WEB_ASSETS}/web-app/${f} VERBATIM)
    list(APPEND TIDEWAR_WEB_APP_PICTURES ${to})
  endif()
endforeach()
set(TIDEWAR_WEB_POSTER ${TIDEWAR_WEB_PAGE_ASSETS}/web-app/tidewar-poster.png)
add_custom_target(tidewar_web_assets DEPENDS ${TIDEWAR_WEB_PAGE_ASSET_FILES} ${TIDEWAR_WEB_APP_PICTURES})
