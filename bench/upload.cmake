# Upload throughput against the recorder simulator.
add_executable(upload_bench ${CMAKE_CURRENT_LIST_DIR}/upload_throughput.cpp)
target_include_directories(upload_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/upload)
target_link_libraries(upload_bench PRIVATE tavlo_upload_testsupport benchmark::benchmark)
set_target_properties(upload_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
