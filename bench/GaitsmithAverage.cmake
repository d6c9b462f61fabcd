# Times Gaitsmith's averaging of 200 generated files of 100 sections each.
add_executable(bench_gaitsmith_average ${CMAKE_CURRENT_SOURCE_DIR}/GaitsmithAverage.cpp)
target_link_libraries(bench_gaitsmith_average PRIVATE gaitsmith_core kvq_base kvq_options)
