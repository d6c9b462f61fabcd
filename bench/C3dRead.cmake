# Times Kinora's C3D reader on two large files written with the C3D builder.
add_executable(bench_c3d_read ${CMAKE_CURRENT_SOURCE_DIR}/C3dRead.cpp)
target_link_libraries(bench_c3d_read PRIVATE kinora_c3d kvq_testing kvq_base kvq_options)
