# SPDX-License-Identifier: GPL-3.0-or-later
# Generates a resource file that embeds the bootstrap-icons SVG named for each symbol
# in symbols.map, under ":/symbols/<symbol name>.svg". Included by CMakeLists.txt.
find_path(KELVO_BOOTSTRAP_ICONS bell.svg
  PATHS /usr/share/bootstrap-icons/svg /usr/share/bootstrap-icons /usr/share/javascript/bootstrap-icons
  NO_DEFAULT_PATH)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/symbols.map)
if(KELVO_BOOTSTRAP_ICONS)
  file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/symbols.map symbol_lines REGEX "^[^#]")
  set(symbol_qrc "<RCC>\n  <qresource prefix=\"/symbols\">\n")
  foreach(line IN LISTS symbol_lines)
    string(REGEX MATCH "^([^ ]+) +([^ ]+)$" matched "${line}")
    if(NOT matched)
      continue()
    endif()
    set(svg ${KELVO_BOOTSTRAP_ICONS}/${CMAKE_MATCH_2}.svg)
    if(EXISTS ${svg})
      string(APPEND symbol_qrc "    <file alias=\"${CMAKE_MATCH_1}.svg\">${svg}</file>\n")
    else()
      message(WARNING "bootstrap-icons has no ${CMAKE_MATCH_2}.svg for symbol ${CMAKE_MATCH_1}")
    endif()
  endforeach()
  string(APPEND symbol_qrc "  </qresource>\n</RCC>\n")
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/symbols.qrc CONTENT "${symbol_qrc}")
  list(APPEND qrc_files ${CMAKE_CURRENT_BINARY_DIR}/symbols.qrc)
else()
  message(WARNING "bootstrap-icons not found: views draw no symbols (run tools/setup.sh)")
endif()
