# The process chart's benchmark (included from bench/CMakeLists.txt).
add_executable(process_bench ${CMAKE_CURRENT_LIST_DIR}/process_draw.cpp)
set_target_properties(process_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_libraries(process_bench PRIVATE tavlo_qtbenchmain tavlo_charts tavlo_benchfiles benchmark::benchmark)
