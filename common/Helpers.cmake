# Helpers every program compiles in (Qt-free): the cubic spline, path parts, the numeric-text
# test, the text of copied list rows and the range strips' model.
add_library(kvq_common STATIC
    CRangeBarModel.cpp CRangeBarModel.h
    ListRowsText.cpp ListRowsText.h
    NumberHelpers.cpp NumberHelpers.h
    PathParts.cpp PathParts.h
    Spline.cpp Spline.h)
target_include_directories(kvq_common PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kvq_common PUBLIC kvq_base kvq_options)
kvq_qt_free(kvq_common)

kvq_add_test(NAME kvq_common_tests
    SOURCES
        tests/CRangeBarModelTest.cpp
        tests/ListRowsTextTest.cpp
        tests/NumberHelpersTest.cpp
        tests/PathPartsTest.cpp
        tests/SplineTest.cpp
    LIBS kvq_common)
