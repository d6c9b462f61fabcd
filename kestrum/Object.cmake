# Kestrum's automation object: the in-process server libkestrum.so (C3D with IC3D, the module,
# its four exports, registration and the compiled-in type library), on the engine kestrum_engine.
if(NOT TARGET kestrum_engine)
    message(STATUS "kestrum: the engine is not there yet; libkestrum.so is not built")
    return()
endif()
set(KESTRUM_OBJECT_SOURCES
    CC3DObject.cpp CC3DObject.h
    CC3DObjectAnalog.cpp
    CC3DObjectData.cpp
    CC3DObjectEvents.cpp
    CC3DObjectFrames.cpp
    CC3DObjectGroups.cpp
    CC3DObjectParams.cpp
    CC3DObjectSupport.cpp CC3DObjectSupport.h
    CKestrumApp.cpp CKestrumApp.h
    IC3D.h
    KestrumExports.cpp
    KestrumStrings.cpp KestrumStrings.h
    KestrumTypeLib.cpp KestrumTypeLib.h)
add_library(kestrum SHARED ${KESTRUM_OBJECT_SOURCES})
target_include_directories(kestrum PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kestrum PRIVATE kestrum_engine kvq_com kvq_base kvq_options)
# Only the four entry points leave the library.
set_target_properties(kestrum PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/kestrum.map)
target_link_options(kestrum PRIVATE
    -Wl,--version-script=${CMAKE_CURRENT_SOURCE_DIR}/kestrum.map)
if(NOT KVQ_SANITIZE AND NOT KVQ_FUZZ)
    target_link_options(kestrum PRIVATE -Wl,--no-undefined)
endif()
kvq_qt_free(kestrum)

# The tests reach the object as a client does: through the library's exports and platform/com.
file(GLOB KESTRUM_OBJECT_TESTS CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/Object*Test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/ClientTest.cpp)
kvq_add_test(NAME kestrum_object_tests
    SOURCES ${KESTRUM_OBJECT_TESTS}
        tests/ObjectTestFixture.cpp tests/ObjectTestFixture.h
        # The string table, to compare the texts the object posts with every entry.
        KestrumStrings.cpp KestrumStrings.h
    LIBS kvq_com kvq_base ${CMAKE_DL_LIBS})
target_compile_definitions(kestrum_object_tests PRIVATE
    KESTRUM_LIBRARY_PATH="$<TARGET_FILE:kestrum>")
add_dependencies(kestrum_object_tests kestrum)

# The object's methods called through Invoke, compiled into the fuzzer itself.
kvq_add_fuzzer(NAME kestrum_invoke_fuzz
    SOURCES fuzz/C3DObjectInvokeFuzz.cpp ${KESTRUM_OBJECT_SOURCES}
    LIBS kestrum_engine kvq_com kvq_base)
