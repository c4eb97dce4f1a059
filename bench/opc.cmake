# The OPC server's socket under polling load, against recsim's meters on a pseudo-terminal.
add_executable(opc_bench ${CMAKE_CURRENT_LIST_DIR}/opc_server.cpp)
target_link_libraries(opc_bench PRIVATE tavlo_opc_core tavlo_opc_testclient tavlo_recsim
    tavlo_testsupport)
target_compile_definitions(opc_bench PRIVATE TAVLO_PLUGIN_FOLDER="${TAVLO_DIST}/IO_Device")
set_target_properties(opc_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench
    AUTOMOC OFF)
add_dependencies(opc_bench Tallybus)

# Clients listing the largest address space, hanging up inside their listings or not: the
# greeting of a prober and the answers of a reader meanwhile.
add_executable(opc_hangup_bench ${CMAKE_CURRENT_LIST_DIR}/opc_hangups.cpp)
target_link_libraries(opc_hangup_bench PRIVATE tavlo_opc_fakes tavlo_opc_testclient
    tavlo_testsupport)
set_target_properties(opc_hangup_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY
    ${CMAKE_BINARY_DIR}/bench AUTOMOC OFF)
