# Kinora's PRM reader (Qt-free): a C3D parameter section on its own, read into Kinora's groups
# and parameters.
add_library(kinora_prm STATIC
    CParFile.cpp CParFile.h)
target_include_directories(kinora_prm PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kinora_prm PUBLIC kinora_c3d kvq_c3d kvq_base kvq_options)
kvq_qt_free(kinora_prm)

kvq_add_test(NAME kinora_prm_tests
    SOURCES tests/CParFileTest.cpp
    LIBS kinora_prm)

kvq_add_fuzzer(NAME CParFileFuzz
    SOURCES fuzz/CParFileFuzz.cpp
    LIBS kinora_prm
    SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/seeds-prm)
