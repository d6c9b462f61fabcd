# Times reading every point of the large synthetic file through the Python script bridge against
# the same late-bound reads from C++; run build/.../bench/bench_kestrum_python [folder].
if(TARGET kestrum AND TARGET kvq_com_python)
    add_executable(bench_kestrum_dispatch ${CMAKE_CURRENT_SOURCE_DIR}/KestrumDispatch.cpp)
    target_link_libraries(bench_kestrum_dispatch PRIVATE kvq_com kvq_testing kvq_base kvq_options)
    add_dependencies(bench_kestrum_dispatch kestrum kvq_com_python)
    file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/bench_kestrum_python
        CONTENT "#!${KVQ_PYTHON_EXECUTABLE}
import os, sys
os.environ['PYTHONPATH'] = '${KVQ_PYTHON_DIR}'
os.execv('${KVQ_PYTHON_EXECUTABLE}', ['${KVQ_PYTHON_EXECUTABLE}',
         '${CMAKE_CURRENT_SOURCE_DIR}/KestrumPython.py',
         '--dispatch', '$<TARGET_FILE:bench_kestrum_dispatch>',
         '--library', '$<TARGET_FILE:kestrum>'] + sys.argv[1:])
"
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
            WORLD_READ WORLD_EXECUTE)
endif()
