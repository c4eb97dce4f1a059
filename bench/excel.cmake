# The Excel export's benchmark (included from bench/CMakeLists.txt).
add_executable(excel_export_bench ${CMAKE_CURRENT_LIST_DIR}/excel_export.cpp)
set_target_properties(excel_export_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_libraries(excel_export_bench PRIVATE tavlo_reports_core tavlo_benchfiles
    PkgConfig::XLSXWRITER benchmark::benchmark)
