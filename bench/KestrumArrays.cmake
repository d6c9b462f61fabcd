# Times reading all point and analog data of the large synthetic C3D file through IC3D's array
# methods against the engine's own read.
if(TARGET kestrum AND TARGET kestrum_engine)
    add_executable(bench_kestrum_arrays ${CMAKE_CURRENT_SOURCE_DIR}/KestrumArrays.cpp)
    target_link_libraries(bench_kestrum_arrays PRIVATE kestrum_engine kvq_com kvq_testing kvq_base
        kvq_options ${CMAKE_DL_LIBS})
    target_compile_definitions(bench_kestrum_arrays PRIVATE
        KESTRUM_LIBRARY_PATH="$<TARGET_FILE:kestrum>")
    add_dependencies(bench_kestrum_arrays kestrum)
endif()
