# Times filling a report list with 65,535 rows of 22 columns and showing it.
if(NOT KVQ_QT)
    return()
endif()
add_executable(bench_list_fill ${CMAKE_CURRENT_SOURCE_DIR}/ListFill.cpp)
target_link_libraries(bench_list_fill PRIVATE kvq_common_ui kvq_ui kvq_options)
