# Times opening the large C3D file in Kinora's window up to its largest sample table shown,
# against the reader alone.
if(KVQ_QT)
    add_executable(bench_c3d_window ${CMAKE_CURRENT_SOURCE_DIR}/C3dWindow.cpp)
    target_link_libraries(bench_c3d_window PRIVATE kinora_app kvq_testing kvq_base kvq_options)
endif()
