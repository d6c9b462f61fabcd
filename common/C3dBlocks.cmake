# C3D block decoding shared by every C3D reader and the writer (Qt-free): processor formats and
# their numbers, the header block and events, the parameter records.
add_library(kvq_c3d STATIC
    ${CMAKE_CURRENT_LIST_DIR}/C3dCursor.h
    ${CMAKE_CURRENT_LIST_DIR}/C3dFrames.cpp ${CMAKE_CURRENT_LIST_DIR}/C3dFrames.h
    ${CMAKE_CURRENT_LIST_DIR}/C3dHeader.cpp ${CMAKE_CURRENT_LIST_DIR}/C3dHeader.h
    ${CMAKE_CURRENT_LIST_DIR}/C3dNumbers.cpp ${CMAKE_CURRENT_LIST_DIR}/C3dNumbers.h
    ${CMAKE_CURRENT_LIST_DIR}/C3dParameters.cpp ${CMAKE_CURRENT_LIST_DIR}/C3dParameters.h
    ${CMAKE_CURRENT_LIST_DIR}/C3dSource.cpp ${CMAKE_CURRENT_LIST_DIR}/C3dSource.h)
target_include_directories(kvq_c3d PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(kvq_c3d PUBLIC kvq_base kvq_options)
kvq_qt_free(kvq_c3d)

kvq_add_test(NAME kvq_c3d_tests
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/tests/C3dFramesTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/C3dHeaderTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/C3dNumbersTest.cpp
        ${CMAKE_CURRENT_LIST_DIR}/tests/C3dParametersTest.cpp
    LIBS kvq_c3d)
