# Times the command-state refresh with ten document windows open (Qt offscreen).
if(KVQ_QT)
    add_executable(bench_cmdui_refresh ${CMAKE_CURRENT_SOURCE_DIR}/CmdUIRefresh.cpp)
    set_target_properties(bench_cmdui_refresh PROPERTIES AUTOMOC ON)
    target_link_libraries(bench_cmdui_refresh PRIVATE kvq_ui kvq_options)
endif()
