# The data list's page-down and redraw benchmark (included from bench/CMakeLists.txt).
add_executable(reports_bench ${CMAKE_CURRENT_LIST_DIR}/list_draw.cpp)
set_target_properties(reports_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_libraries(reports_bench PRIVATE tavlo_reports tavlo_mkfixture benchmark::benchmark)
target_compile_definitions(reports_bench PRIVATE TAVLO_DIST_DIR="${TAVLO_DIST}")
add_dependencies(reports_bench tavlo_languages)

# The cumulative report's statistics against its layout alone.
add_executable(report_bench ${CMAKE_CURRENT_LIST_DIR}/report_layout.cpp)
set_target_properties(report_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_libraries(report_bench PRIVATE tavlo_reports tavlo_mkfixture benchmark::benchmark)
target_compile_definitions(report_bench PRIVATE TAVLO_DIST_DIR="${TAVLO_DIST}")
add_dependencies(report_bench tavlo_languages)
