# The benchmarks' battle frame in the web page, for bench/web_figures.sh: included by the page's build
# after its `tidewar` target is made. The export is never called by the game or the page itself.
target_sources(tidewar PRIVATE ${CMAKE_SOURCE_DIR}/bench/battle_frame.cpp ${CMAKE_SOURCE_DIR}/bench/web_battle_frame.cpp)
target_include_directories(tidewar PRIVATE ${CMAKE_SOURCE_DIR})
