# Times Kinora's DST window from open to the first plot on a generated 50 MB GCD file, against
# the reader alone (Qt offscreen).
if(KVQ_QT)
    add_executable(bench_dst_open ${CMAKE_CURRENT_SOURCE_DIR}/DstOpen.cpp)
    target_link_libraries(bench_dst_open PRIVATE kinora_app kvq_options)
endif()
