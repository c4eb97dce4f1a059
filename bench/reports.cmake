# The statistics benchmark (included from bench/CMakeLists.txt).
add_executable(reports_bench ${CMAKE_CURRENT_LIST_DIR}/reports_statistics.cpp)
set_target_properties(reports_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_libraries(reports_bench PRIVATE tavlo_reports_core tavlo_mkfixture benchmark::benchmark)
