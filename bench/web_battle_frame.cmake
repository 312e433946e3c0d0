# The benchmarks' battle frame in the measuring pages, for bench/web_figures.sh: included by the page's
# build after its `tidewar-measure` and `tidewar-measure-all` targets are made. The shipped page has none
# of it.
foreach(page tidewar-measure tidewar-measure-all)
  target_sources(${page} PRIVATE ${CMAKE_SOURCE_DIR}/bench/battle_frame.cpp ${CMAKE_SOURCE_DIR}/bench/web_battle_frame.cpp)
  target_include_directories(${page} PRIVATE ${CMAKE_SOURCE_DIR})
endforeach()
