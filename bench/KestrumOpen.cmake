# Times Kestrum's engine opening the large synthetic C3D files in each open mode.
add_executable(bench_kestrum_open ${CMAKE_CURRENT_SOURCE_DIR}/KestrumOpen.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/KestrumBench.h)
target_link_libraries(bench_kestrum_open PRIVATE kestrum_engine kvq_testing kvq_options)
