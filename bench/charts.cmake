# The trend chart's drawing benchmark (included from bench/CMakeLists.txt).
add_executable(charts_bench ${CMAKE_CURRENT_LIST_DIR}/charts_draw.cpp)
set_target_properties(charts_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_libraries(charts_bench PRIVATE tavlo_qtbenchmain tavlo_charts tavlo_benchfiles benchmark::benchmark)
