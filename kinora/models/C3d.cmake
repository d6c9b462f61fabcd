# Kinora's C3D model and reader (Qt-free): CC3d with its groups, parameters, channels, points
# and events.
set(KINORA_C3D_DIR ${CMAKE_CURRENT_LIST_DIR})
add_library(kinora_c3d STATIC
    ${KINORA_C3D_DIR}/C3dText.h
    ${KINORA_C3D_DIR}/C3dTypes.h
    ${KINORA_C3D_DIR}/CAnalog.h
    ${KINORA_C3D_DIR}/CC3d.cpp ${KINORA_C3D_DIR}/CC3d.h
    ${KINORA_C3D_DIR}/CC3dRead.cpp
    ${KINORA_C3D_DIR}/CC3dValues.cpp
    ${KINORA_C3D_DIR}/CCalMatrix.h
    ${KINORA_C3D_DIR}/CEvent.h
    ${KINORA_C3D_DIR}/CGroup.h
    ${KINORA_C3D_DIR}/CParam.cpp ${KINORA_C3D_DIR}/CParam.h
    ${KINORA_C3D_DIR}/CParamEvent.h
    ${KINORA_C3D_DIR}/CVideo.cpp ${KINORA_C3D_DIR}/CVideo.h
    ${KINORA_C3D_DIR}/SampleBlock.h)
target_include_directories(kinora_c3d PUBLIC ${KINORA_C3D_DIR}/../..)
target_link_libraries(kinora_c3d PUBLIC kvq_c3d kvq_common kvq_base kvq_options)
kvq_qt_free(kinora_c3d)

kvq_add_test(NAME kinora_c3d_tests
    SOURCES
        ${KINORA_C3D_DIR}/tests/CC3dBadInputTest.cpp
        ${KINORA_C3D_DIR}/tests/CC3dCorpusTest.cpp
        ${KINORA_C3D_DIR}/tests/CC3dReadTest.cpp
        ${KINORA_C3D_DIR}/tests/CC3dValuesTest.cpp
        ${KINORA_C3D_DIR}/tests/CParamTest.cpp
    LIBS kinora_c3d)

kvq_add_fuzzer(NAME kinora_c3d_fuzz
    SOURCES ${KINORA_C3D_DIR}/fuzz/CC3dFuzz.cpp
    LIBS kinora_c3d
    SEEDS ${KVQ_CORPUS_DIR}/c3d)
