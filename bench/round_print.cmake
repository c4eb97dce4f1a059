# The round chart's redraw and the printed trend page (included from bench/CMakeLists.txt).
add_executable(round_print_bench ${CMAKE_CURRENT_LIST_DIR}/round_print.cpp)
set_target_properties(round_print_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_libraries(round_print_bench PRIVATE tavlo_qtbenchmain tavlo_charts tavlo_benchfiles Qt6::PrintSupport
    benchmark::benchmark)
