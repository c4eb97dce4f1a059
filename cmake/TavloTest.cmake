# tavlo_test(NAME LABEL <area> SOURCES ... LIBS ... [SANITIZE] [TSAN] [QT])
#   One GoogleTest executable, its cases registered with CTest under the area label.
#   SANITIZE: the test also runs in the AddressSanitizer build (make test runs it there).
#   TSAN: the test also runs in the ThreadSanitizer build (make test runs it there).
#   QT: the test drives widgets; it runs on the offscreen platform.
function(tavlo_test name)
    cmake_parse_arguments(T "SANITIZE;TSAN;QT" "LABEL" "SOURCES;LIBS" ${ARGN})
    set(wanted TRUE)
    if(TAVLO_SANITIZE STREQUAL "address" AND NOT T_SANITIZE)
        set(wanted FALSE)
    elseif(TAVLO_SANITIZE STREQUAL "thread" AND NOT T_TSAN)
        set(wanted FALSE)
    endif()
    if(NOT wanted)
        # Defined but never built or run in this sanitizer build, so the caller's further
        # target settings still apply.
        add_executable(${name} EXCLUDE_FROM_ALL ${T_SOURCES})
        target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
        return()
    endif()
    add_executable(${name} ${T_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
    tavlo_test_debug_level(${name})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    # Every property takes a single value here: the discovery passes list values on broken.
    set(props LABELS ${T_LABEL} ENVIRONMENT TZ=UTC)
    if(T_QT)
        list(APPEND props ENVIRONMENT_MODIFICATION QT_QPA_PLATFORM=set:offscreen)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${props})
    set_property(GLOBAL APPEND PROPERTY TAVLO_TEST_TARGETS ${name})
    if(TAVLO_SANITIZE)
        set_property(GLOBAL APPEND PROPERTY TAVLO_SANITIZE_TARGETS ${name})
    endif()
endfunction()

# A failing test's trace needs the line tables alone (function names, files and lines); the
# code under test keeps its full debug information. Spares much of a test file's compile time.
function(tavlo_test_debug_level name)
    target_compile_options(${name} PRIVATE $<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
endfunction()

function(tavlo_finish_sanitize_target)
    get_property(targets GLOBAL PROPERTY TAVLO_SANITIZE_TARGETS)
    add_custom_target(sanitize_tests)
    if(targets)
        add_dependencies(sanitize_tests ${targets})
    endif()
endfunction()
