# Kestrum's C3D engine: Qt-free, position-independent, linked into libkestrum.so.
add_library(kestrum_engine STATIC
    CAnalog.cpp CAnalog.h
    CC3dFile.cpp CC3dFile.h
    CC3dFileAnalog.cpp
    CC3dFileEdit.cpp
    CC3dFileForces.cpp
    CC3dFileNew.cpp
    CC3dFileParams.cpp
    CC3dFileRead.cpp
    CC3dFileText.h
    CC3dFileWrite.cpp
    CCalMatrix.h
    KestrumErrors.h
    CEvent.h
    CGroup.h
    CParam.cpp CParam.h
    CSampleBuffer.cpp CSampleBuffer.h
    CValue.h
    CVideo.cpp CVideo.h)
set_target_properties(kestrum_engine PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_include_directories(kestrum_engine PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kestrum_engine PUBLIC kvq_c3d kvq_base kvq_options)
kvq_qt_free(kestrum_engine)

file(GLOB KESTRUM_ENGINE_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/CC3dFile*Test.cpp)
set(KESTRUM_ENGINE_TEST_LIBS kestrum_engine)
# Kinora's reader serves the round-trip tests as a second, separate reader.
if(TARGET kinora_c3d)
    list(APPEND KESTRUM_ENGINE_TEST_LIBS kinora_c3d)
endif()
kvq_add_test(NAME kestrum_engine_tests
    SOURCES ${KESTRUM_ENGINE_TESTS} tests/CC3dFileFixture.h
    LIBS ${KESTRUM_ENGINE_TEST_LIBS})
if(TARGET kinora_c3d)
    target_compile_definitions(kestrum_engine_tests PRIVATE KESTRUM_HAVE_KINORA_C3D=1)
endif()

kvq_add_fuzzer(NAME kestrum_c3d_fuzz
    SOURCES fuzz/CC3dFileFuzz.cpp
    LIBS kestrum_engine
    SEEDS ${KVQ_CORPUS_DIR}/c3d)

kvq_add_fuzzer(NAME kestrum_save_fuzz
    SOURCES fuzz/CC3dFileSaveFuzz.cpp
    LIBS kestrum_engine
    SEEDS ${KVQ_CORPUS_DIR}/c3d)
