# The benchmarks of the reports (included from bench/CMakeLists.txt).

# Statistics of a whole file against a bare loop reading the same values.
add_executable(statistics_bench ${CMAKE_CURRENT_LIST_DIR}/reports_statistics.cpp)
set_target_properties(statistics_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_libraries(statistics_bench PRIVATE tavlo_reports_core tavlo_benchfiles
    benchmark::benchmark)

# The cumulative report's statistics against its layout alone.
add_executable(report_bench ${CMAKE_CURRENT_LIST_DIR}/report_layout.cpp)
set_target_properties(report_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_libraries(report_bench PRIVATE tavlo_qtbenchmain tavlo_reports tavlo_benchfiles
    benchmark::benchmark)
