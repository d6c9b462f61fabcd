# Helpers every program compiles in (Qt-free): the cubic spline, path parts, the numeric-text
# test and the text of copied list rows.
add_library(kvq_common STATIC
    ListRowsText.cpp ListRowsText.h
    NumberHelpers.cpp NumberHelpers.h
    PathParts.cpp PathParts.h
    Spline.cpp Spline.h)
target_include_directories(kvq_common PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kvq_common PUBLIC kvq_base kvq_options)
kvq_qt_free(kvq_common)

kvq_add_test(NAME kvq_common_tests
    SOURCES
        tests/ListRowsTextTest.cpp
        tests/NumberHelpersTest.cpp
        tests/PathPartsTest.cpp
        tests/SplineTest.cpp
    LIBS kvq_common)
