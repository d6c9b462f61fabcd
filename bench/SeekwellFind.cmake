# Times Seekwell's Find (folder walk, read and filter) over 2,000 C3D files against reading
# just their headers and parameter sections.
add_executable(bench_seekwell_find ${CMAKE_CURRENT_SOURCE_DIR}/SeekwellFind.cpp)
target_link_libraries(bench_seekwell_find PRIVATE seekwell_core kvq_testing kvq_base kvq_options)
