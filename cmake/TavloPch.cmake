# Precompiled headers. The standard and GoogleTest headers every test includes and the Qt Widgets
# headers of every Qt file are parsed once per build, in a small host target, and reused by each
# target whose compile flags match the host's (GCC takes a precompiled header only from a
# compilation with the same position-independence, Qt modules and debug level; a visibility
# preset would change what the headers declare). The choice is made once every target exists
# (tavlo_use_precompiled_headers), so a new library or test needs nothing of its own.
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them, to check that each file includes
# what it uses.

set(TAVLO_PCH_STD <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdio> <cstdlib>
    <cstring> <ctime> <filesystem> <fstream> <functional> <map> <memory> <mutex> <optional>
    <string> <string_view> <thread> <utility> <vector>)
set(TAVLO_PCH_QT <QAction> <QApplication> <QCheckBox> <QComboBox> <QDateEdit> <QDialog> <QFile>
    <QGridLayout> <QHBoxLayout> <QLabel> <QLineEdit> <QMdiArea> <QMdiSubWindow> <QMenu>
    <QMessageBox> <QPainter> <QPushButton> <QString> <QTimeEdit> <QTimer> <QVBoxLayout>
    <QWidget>)

# GCC 12 warns falsely (-Warray-bounds on the copy inside std::string's operator+) in these
# files when a precompiled header comes first; they compile without one. A file that shows that
# warning in the optimised build only goes here too.
set(TAVLO_PCH_SKIP
    tests/lang/LanguageLibrariesTest.cpp
    tests/opcserver/AddressSpaceTest.cpp
    tests/reports/FileInfoDialogTest.cpp
    tests/reports/FileInfoEditTest.cpp)

# tavlo_pch_host(<name> EXECUTABLE|OBJECT LIBS ... HEADERS ...)
function(tavlo_pch_host name kind)
    cmake_parse_arguments(H "" "" "LIBS;HEADERS" ${ARGN})
    set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
    if(kind STREQUAL "EXECUTABLE")
        file(CONFIGURE OUTPUT ${source} CONTENT "int main() { return 0; }\n")
        add_executable(${name} EXCLUDE_FROM_ALL ${source})
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/pch)
    else()
        file(CONFIGURE OUTPUT ${source} CONTENT "// The host of a precompiled header.\n")
        add_library(${name} OBJECT EXCLUDE_FROM_ALL ${source})
    endif()
    target_link_libraries(${name} PRIVATE ${H_LIBS})
    target_precompile_headers(${name} PRIVATE ${H_HEADERS})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
endfunction()

# Gives every test program and every Qt Widgets library the precompiled headers of its kind:
# tests take GoogleTest (and Qt Widgets when they link it), the libraries Qt Widgets. The plain
# C++ libraries (their headers are light), programs of a single file and targets with a
# visibility preset (plug-ins, the settings libraries) compile as they are.
function(tavlo_use_precompiled_headers)
    if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
        return()
    endif()
    tavlo_pch_host(tavlo_pch_test EXECUTABLE LIBS GTest::gtest
        HEADERS ${TAVLO_PCH_STD} <gtest/gtest.h>)
    tavlo_pch_host(tavlo_pch_qttest EXECUTABLE LIBS GTest::gtest Qt6::Widgets
        HEADERS ${TAVLO_PCH_STD} <gtest/gtest.h> ${TAVLO_PCH_QT})
    tavlo_test_debug_level(tavlo_pch_test)
    tavlo_test_debug_level(tavlo_pch_qttest)
    tavlo_pch_host(tavlo_pch_qtlib OBJECT LIBS Qt6::Widgets HEADERS ${TAVLO_PCH_QT})

    foreach(file IN LISTS TAVLO_PCH_SKIP)
        get_filename_component(dir ${PROJECT_SOURCE_DIR}/${file} DIRECTORY)
        set_source_files_properties(${PROJECT_SOURCE_DIR}/${file} DIRECTORY ${dir}
            PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endforeach()

    get_property(tests GLOBAL PROPERTY TAVLO_TEST_TARGETS)
    tavlo_targets_below(${PROJECT_SOURCE_DIR} targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
        if(visibility OR target MATCHES "^tavlo_pch_")
            continue()
        endif()
        # The Qt headers ask which of Gui and Widgets the target uses; Qt also makes the code
        # position-independent.
        tavlo_target_links(${target} "^Qt6::Widgets$" widgets)
        tavlo_target_links(${target} "^Qt6::" qt)
        if(target IN_LIST tests)
            if(widgets)
                set(host tavlo_pch_qttest)
            elseif(NOT qt)
                set(host tavlo_pch_test)
            else()
                continue()
            endif()
        elseif(widgets AND (type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "OBJECT_LIBRARY"))
            set(host tavlo_pch_qtlib)
        else()
            continue()
        endif()
        set_property(TARGET ${target} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM ${host})
    endforeach()
endfunction()
