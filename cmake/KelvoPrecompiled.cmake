# SPDX-License-Identifier: GPL-3.0-or-later
# Precompiled headers for the batched (unity) builds the test command makes: the Qt and
# standard headers most files include are parsed once per build instead of once per
# batch. The developers' build (KELVO_UNITY off) uses none, so a file that forgets an
# include still fails to compile there.
#
# Four headers serve every target kelvo_warnings() names: QtCore and the standard library
# ("core"), plus QtGui and QtWidgets ("gui"), each with or without GoogleTest ("test_").
# A target takes the one its link closure allows, so a QtCore-only library never reads a
# Gui header through it and the `layers` test still sees what each object read. Each is
# built once, in a host target, and reused: the compiler accepts a header precompiled
# with the same options, and with no macro defined that the target lacks, so the hosts
# define only QT_CORE_LIB (every Qt target has it; the other modules' macros appear only
# in QtTest, which stays out) and every file compiles with -pthread, as GoogleTest's and
# Qt Multimedia's already do. A mismatch would not pass silently: -Winvalid-pch is an
# error under -Werror, and clang refuses the header.

set(kelvo_pch_core
  <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QJsonArray> <QJsonDocument>
  <QJsonObject> <QList> <QMap> <QObject> <QPointer> <QSet> <QString> <QStringList>
  <QTimer> <QUrl> <QUuid> <QVariant>
  <algorithm> <array> <cmath> <cstdint> <functional> <limits> <memory> <optional> <utility>
  <vector>)
set(kelvo_pch_gui ${kelvo_pch_core}
  <QAbstractButton> <QAccessible> <QApplication> <QColor> <QComboBox> <QHBoxLayout>
  <QImage> <QLabel> <QLineEdit> <QMenu> <QPainter> <QPainterPath> <QPushButton>
  <QScrollArea> <QScrollBar> <QToolButton> <QVBoxLayout> <QWidget>)
set(kelvo_pch_test_core ${kelvo_pch_core} <gmock/gmock.h> <gtest/gtest.h>)
set(kelvo_pch_test_gui ${kelvo_pch_gui} <gmock/gmock.h> <gtest/gtest.h>)

if(KELVO_UNITY)
  add_compile_options(-pthread)
  cmake_language(DEFER CALL kelvo_precompile_all)
endif()

# Every library and program of ours takes a precompiled header (kelvo_warnings calls this).
function(kelvo_precompile target)
  if(KELVO_UNITY)
    set_property(GLOBAL APPEND PROPERTY KELVO_PCH_TARGETS ${target})
  endif()
endfunction()

# The targets `target` links, directly or through others (imported ones included).
function(kelvo_link_closure target out)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(imported ${current} IMPORTED)
    set(links)
    if(NOT imported)
      get_target_property(links ${current} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interface)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link AND NOT link MATCHES "[$<>]" AND TARGET ${link})
        get_target_property(aliased ${link} ALIASED_TARGET)
        if(aliased)
          set(link ${aliased})
        endif()
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# libFuzzer's coverage instrumentation is for the code the fuzz targets reach: the tests'
# own code goes without it, which makes their batches about a tenth quicker to compile.
# KELVO_TEST_OPTIMIZE compiles the tests' own code (their files, not the code they test)
# at an optimisation level of its own: an assertion does not run faster for -O2, and
# GoogleTest's macros take the optimiser most of a batch's time. Both go by the
# precompiled header's level, since the compiler takes a header only with the
# instrumentation and the level it was built with (clang's __OPTIMIZE__ at -O0).
set(KELVO_TEST_OPTIMIZE "" CACHE STRING
    "Optimisation option for the tests' own code in a batched build (-O0, -O1; empty: the build type's)")
function(kelvo_uncovered_tests target level)
  if(NOT level MATCHES "^test_")
    return()
  endif()
  kelvo_test_casts(${target})
  if(KELVO_FUZZ)
    get_target_property(options ${target} COMPILE_OPTIONS)
    list(REMOVE_ITEM options -fsanitize=fuzzer-no-link)
    set_target_properties(${target} PROPERTIES COMPILE_OPTIONS "${options}")
  endif()
  if(KELVO_TEST_OPTIMIZE)
    target_compile_options(${target} PRIVATE ${KELVO_TEST_OPTIMIZE})
  endif()
endfunction()

function(kelvo_precompile_all)
  get_property(targets GLOBAL PROPERTY KELVO_PCH_TARGETS)
  set(source ${CMAKE_BINARY_DIR}/kelvo_pch_host.cpp)
  # Written only when it changes, so a configure with nothing changed rebuilds nothing.
  file(CONFIGURE OUTPUT ${source} CONTENT "// the precompiled headers' host: no code of its own\n"
       @ONLY)
  set(levels core gui)
  # The tests found GoogleTest in their own folder; its targets are seen here only so.
  find_package(GTest QUIET)
  if(GTest_FOUND)
    list(APPEND levels test_core test_gui)
  endif()
  foreach(level IN LISTS levels)
    set(host kelvo_pch_${level})
    add_library(${host} OBJECT ${source})
    set_target_properties(${host} PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
    target_link_libraries(${host} PRIVATE Qt6::Core)
    if(level MATCHES "gui")
      target_include_directories(${host} SYSTEM PRIVATE
        $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
    endif()
    if(level MATCHES "test")
      target_link_libraries(${host} PRIVATE GTest::gtest GTest::gmock)
    endif()
    kelvo_warnings(${host})
    target_precompile_headers(${host} PRIVATE ${kelvo_pch_${level}})
    kelvo_uncovered_tests(${host} ${level})
  endforeach()

  foreach(target IN LISTS targets)
    kelvo_link_closure(${target} closure)
    set(level)
    if("Qt6::Core" IN_LIST closure)
      set(level core)
      if("Qt6::Gui" IN_LIST closure)
        set(level gui)
      endif()
      if("GTest::gtest" IN_LIST closure AND GTest_FOUND)
        set(level test_${level})
      endif()
    endif()
    if(NOT level)
      continue()
    endif()
    target_precompile_headers(${target} REUSE_FROM kelvo_pch_${level})
    kelvo_uncovered_tests(${target} ${level})
    # Where moc has nothing to do its file is empty, and gcc takes longer to load a
    # precompiled header than to compile that.
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    set(moc_input FALSE)
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder})
      if(EXISTS ${source})
        file(STRINGS ${source} macro REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
        if(macro)
          set(moc_input TRUE)
          break()
        endif()
      endif()
    endforeach()
    if(NOT moc_input)
      get_target_property(binary ${target} BINARY_DIR)
      set_source_files_properties(${binary}/${target}_autogen/mocs_compilation.cpp
        TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()
