# Times Kinora's DST/GCD reader on a generated 50 MB file.
add_executable(bench_gcd_read ${CMAKE_CURRENT_SOURCE_DIR}/GcdRead.cpp)
target_link_libraries(bench_gcd_read PRIVATE kinora_gcd kvq_base kvq_options)
