# The data list's page-down and redraw benchmark (included from bench/CMakeLists.txt).
add_executable(datalist_bench ${CMAKE_CURRENT_LIST_DIR}/list_draw.cpp)
set_target_properties(datalist_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_libraries(datalist_bench PRIVATE tavlo_qtbenchmain tavlo_reports tavlo_benchfiles
    benchmark::benchmark)
