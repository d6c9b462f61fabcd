# Times Kestrum's engine saving the large synthetic C3D file in each processor format.
add_executable(bench_kestrum_save ${CMAKE_CURRENT_SOURCE_DIR}/KestrumSave.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/KestrumBench.h)
target_link_libraries(bench_kestrum_save PRIVATE kestrum_engine kvq_testing kvq_options)
