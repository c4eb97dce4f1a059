# The round chart's redraw and the printed trend page (included from bench/CMakeLists.txt).
add_executable(round_print_bench ${CMAKE_CURRENT_LIST_DIR}/round_print.cpp)
set_target_properties(round_print_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_libraries(round_print_bench PRIVATE tavlo_qtbenchmain tavlo_charts tavlo_benchfiles Qt6::PrintSupport
    benchmark::benchmark)

# The probe of a long continuous print: its preview's peak memory, progress and cancel.
add_executable(print_probe ${CMAKE_CURRENT_LIST_DIR}/print_probe.cpp)
set_target_properties(print_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_libraries(print_probe PRIVATE tavlo_charts tavlo_benchfiles tavlo_lang Qt6::PrintSupport)
target_compile_definitions(print_probe PRIVATE TAVLO_DIST_DIR="${TAVLO_DIST}")
add_dependencies(print_probe tavlo_languages)
