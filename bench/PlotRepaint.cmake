# Times a full-range repaint of Kinora's C3D plots on the two large generated files.
if(NOT KVQ_QT)
    return()
endif()
add_executable(bench_plot_repaint ${CMAKE_CURRENT_SOURCE_DIR}/PlotRepaint.cpp)
target_link_libraries(bench_plot_repaint PRIVATE kinora_app kvq_testing kvq_base kvq_options)
