# Kinora's DST/GCD reader (Qt-free): the file object, its sections and their column ranges.
add_library(kinora_gcd STATIC
    CGcd.cpp CGcd.h
    CGcdData.cpp CGcdData.h)
target_include_directories(kinora_gcd PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kinora_gcd PUBLIC kvq_gcd kvq_base kvq_options)
kvq_qt_free(kinora_gcd)

kvq_add_test(NAME kinora_gcd_tests
    SOURCES
        tests/CGcdDataTest.cpp
        tests/CGcdTest.cpp
    LIBS kinora_gcd)

kvq_add_fuzzer(NAME CGcdFuzz
    SOURCES fuzz/CGcdFuzz.cpp
    LIBS kinora_gcd
    SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/seeds-gcd)
