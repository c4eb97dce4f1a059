# Precompiled headers. The standard headers, GoogleTest's in tests and the Qt Widgets headers in
# Qt code are parsed once per build, in a small host target, and reused by each target whose
# compile flags match the host's: GCC takes a precompiled header only from a compilation with
# the same position-independence, Qt modules and debug level, and the visibility preset changes
# what the headers declare, so there is one host per kind of target. The choice is made once
# every target exists (tavlo_use_precompiled_headers): a new library or test needs nothing of
# its own. -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them, to check that each file
# includes what it uses.

set(TAVLO_PCH_STD <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdio> <cstdlib>
    <cstring> <ctime> <filesystem> <fstream> <functional> <map> <memory> <mutex> <optional>
    <string> <string_view> <thread> <utility> <vector>)
set(TAVLO_PCH_QT <QAction> <QApplication> <QCheckBox> <QComboBox> <QDateEdit> <QDialog> <QFile>
    <QGridLayout> <QHBoxLayout> <QLabel> <QLineEdit> <QMdiArea> <QMdiSubWindow> <QMenu>
    <QMessageBox> <QPainter> <QPushButton> <QString> <QTimeEdit> <QTimer> <QVBoxLayout>
    <QWidget>)

# GCC 12 warns falsely (-Warray-bounds, -Wstringop-overflow on the copies inside std::string)
# in these files when a precompiled header comes first; they compile without one. A file that
# shows such a warning in the optimised build only goes here too.
set(TAVLO_PCH_SKIP
    reports/core/src/CumulativeTotals.cpp
    tests/lang/LanguageLibrariesTest.cpp
    tests/opcserver/AddressSpaceTest.cpp
    tests/reports/FileInfoDialogTest.cpp
    tests/reports/FileInfoEditTest.cpp)

# The host of the precompiled header for targets of one kind (test or lib), with or without
# Qt Widgets, of one visibility preset; made the first time a target asks for it.
function(tavlo_pch_host kind widgets visibility out)
    set(name tavlo_pch_${kind})
    set(headers ${TAVLO_PCH_STD})
    set(libs)
    if(kind STREQUAL "test")
        list(APPEND headers <gtest/gtest.h>)
        list(APPEND libs GTest::gtest)
    endif()
    if(widgets)
        string(APPEND name _qt)
        list(APPEND headers ${TAVLO_PCH_QT})
        list(APPEND libs Qt6::Widgets)
    endif()
    if(visibility)
        string(APPEND name _${visibility})
    endif()
    set(${out} ${name} PARENT_SCOPE)
    if(TARGET ${name})
        return()
    endif()
    set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
    if(kind STREQUAL "test")
        # Compiled as the tests are: a program, with their debug level.
        file(CONFIGURE OUTPUT ${source} CONTENT "int main() { return 0; }\n")
        add_executable(${name} EXCLUDE_FROM_ALL ${source})
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/pch)
        tavlo_test_debug_level(${name})
    else()
        file(CONFIGURE OUTPUT ${source} CONTENT "// The host of a precompiled header.\n")
        add_library(${name} OBJECT EXCLUDE_FROM_ALL ${source})
    endif()
    if(visibility)
        set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET ${visibility}
            VISIBILITY_INLINES_HIDDEN ON)
    endif()
    target_link_libraries(${name} PRIVATE ${libs})
    target_precompile_headers(${name} PRIVATE ${headers})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
endfunction()

# Gives every test program and every library the precompiled header of its kind. Targets that
# link Qt without Widgets (their few files use Qt Core or Gui alone) and programs of a single
# file compile as they are.
function(tavlo_use_precompiled_headers)
    if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
        return()
    endif()
    get_property(tests GLOBAL PROPERTY TAVLO_TEST_TARGETS)
    tavlo_targets_below(${PROJECT_SOURCE_DIR} targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(target IN_LIST tests)
            set(kind test)
        elseif(type MATCHES "^(STATIC|OBJECT|SHARED|MODULE)_LIBRARY$")
            set(kind lib)
        else()
            continue()
        endif()
        if(target MATCHES "^tavlo_pch_")
            continue()
        endif()
        # The Qt headers ask which of Gui and Widgets the target uses; Qt also makes the code
        # position-independent.
        tavlo_target_links(${target} "^Qt6::Widgets$" widgets)
        tavlo_target_links(${target} "^Qt6::" qt)
        if(qt AND NOT widgets)
            continue()
        endif()
        get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
        get_target_property(inlines ${target} VISIBILITY_INLINES_HIDDEN)
        if(NOT visibility)
            set(visibility "")
        elseif(NOT inlines)
            continue()
        endif()
        tavlo_pch_host(${kind} "${widgets}" "${visibility}" host)
        set_property(TARGET ${target} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM ${host})
        tavlo_pch_skip_files(${target})
    endforeach()
endfunction()

# Marks the sources of <target> that TAVLO_PCH_SKIP names.
function(tavlo_pch_skip_files target)
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
        file(RELATIVE_PATH file ${PROJECT_SOURCE_DIR} ${path})
        if(file IN_LIST TAVLO_PCH_SKIP)
            set_source_files_properties(${path} TARGET_DIRECTORY ${target}
                PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
    endforeach()
endfunction()
