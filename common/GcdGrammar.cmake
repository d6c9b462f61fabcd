# The DST/GCD grammar (Qt-free): header, titles, keys, value lines and number formats that every
# reader and writer of these files shares.
add_library(kvq_gcd STATIC
    GcdGrammar.cpp GcdGrammar.h
    GcdKeywords.h
    GcdLineScanner.cpp GcdLineScanner.h
    GcdRanges.cpp GcdRanges.h
    GcdDocument.h
    GcdReadDriver.cpp GcdReadDriver.h
    GcdSave.cpp GcdSave.h
    GcdSectionBody.cpp GcdSectionBody.h
    GcdValues.cpp GcdValues.h)
target_include_directories(kvq_gcd PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kvq_gcd PUBLIC kvq_base kvq_options)
kvq_qt_free(kvq_gcd)

kvq_add_test(NAME kvq_gcd_tests
    SOURCES
        tests/GcdGrammarTest.cpp
        tests/GcdLineScannerTest.cpp
        tests/GcdReadDriverTest.cpp
        tests/GcdSectionBodyTest.cpp
        tests/GcdValuesTest.cpp
    LIBS kvq_gcd)
