# SPDX-License-Identifier: GPL-3.0-or-later
# Every source folder is one static library whose files are found by glob, so adding
# a file needs no CMake edit. Test folders mirror source folders.

include(${CMAKE_CURRENT_LIST_DIR}/KelvoPrecompiled.cmake)

# Turns on the warnings (errors with KELVO_WERROR), the cast checks and the precompiled Qt
# headers.
function(kelvo_warnings target)
  target_compile_definitions(${target} PRIVATE ${KELVO_CAST_CHECKS})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
                                           -Wcast-qual $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
  if(KELVO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  kelvo_precompile(${target})
endfunction()

# The tests' own code (the targets that link GoogleTest) without the cast checks every
# other target of ours compiles with. In a batched build the tests' precompiled headers
# go without them too (KelvoPrecompiled.cmake), as a header is taken only with the
# macros it was built with.
function(kelvo_test_casts target)
  get_target_property(definitions ${target} COMPILE_DEFINITIONS)
  if(definitions)
    list(REMOVE_ITEM definitions ${KELVO_CAST_CHECKS})
    set_target_properties(${target} PROPERTIES COMPILE_DEFINITIONS "${definitions}")
  endif()
endfunction()

if(KELVO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# In a batched (unity) build a file that includes X11's or GLib's headers is compiled on
# its own: X11's macros (None, Bool, Status, ...) and the global names of the GLib stack
# (JsonReader, ...) would clash with the files beside it.
function(kelvo_unity_rules target)
  if(NOT KELVO_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.cpp$" AND EXISTS "${source}")
      file(STRINGS "${source}" clash
           REGEX "#include [<\"](X11/|glib|gio/|libecal/|libsecret/|platform/eds/|platform/gbus/)"
           LIMIT_COUNT 1)
      if(clash)
        set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endif()
  endforeach()
endfunction()

# kelvo_library(NAME DIRS dir... LIBS lib... [EXCLUDE regex] [SEES folder...])
# The library's layer is what it links: the `layers` test lets it include the folders of
# the libraries it links, directly or not, and the Qt modules among them. SEES names the
# folders instead, for a library that links more than it may include.
function(kelvo_library name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DIRS;LIBS;SEES" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT sources)
    # A folder not written yet still gives a library, so dependants link. Written only when
    # it changes, so a configure with nothing changed recompiles and relinks nothing.
    set(placeholder ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(CONFIGURE OUTPUT ${placeholder} CONTENT "// no sources yet\n" @ONLY)
    set(sources ${placeholder})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  kelvo_warnings(${name})
  kelvo_unity_rules(${name})
  list(GET ARG_DIRS 0 folder)
  kelvo_layer(${name} ${folder} LIBS ${ARG_LIBS} SEES ${ARG_SEES})
endfunction()

# kelvo_layer(TARGET FOLDER [LIBS lib...] [SEES folder...])
# Declares a library's or program's row of the layer table the `layers` test reads.
function(kelvo_layer name folder)
  cmake_parse_arguments(ARG "" "" "LIBS;SEES" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY KELVO_LAYERS ${name})
  set_property(GLOBAL PROPERTY KELVO_LAYER_${name}_FOLDER ${folder})
  set_property(GLOBAL PROPERTY KELVO_LAYER_${name}_LIBS ${ARG_LIBS})
  set_property(GLOBAL PROPERTY KELVO_LAYER_${name}_SEES ${ARG_SEES})
endfunction()

# Writes the layer table, one row per library: its folder, what it links, and what it
# sees when that is not what it links (build/kelvo_layers.json, for tools/check_layers.py).
function(kelvo_write_layers)
  get_property(names GLOBAL PROPERTY KELVO_LAYERS)
  set(rows)
  foreach(name IN LISTS names)
    get_property(folder GLOBAL PROPERTY KELVO_LAYER_${name}_FOLDER)
    get_property(libs GLOBAL PROPERTY KELVO_LAYER_${name}_LIBS)
    get_property(sees GLOBAL PROPERTY KELVO_LAYER_${name}_SEES)
    list(TRANSFORM libs PREPEND "\"")
    list(TRANSFORM libs APPEND "\"")
    list(JOIN libs ", " libs)
    set(row "  \"${name}\": {\"folder\": \"${folder}\", \"links\": [${libs}]")
    if(sees)
      list(TRANSFORM sees PREPEND "\"")
      list(TRANSFORM sees APPEND "\"")
      list(JOIN sees ", " sees)
      string(APPEND row ", \"sees\": [${sees}]")
    endif()
    list(APPEND rows "${row}}")
  endforeach()
  list(JOIN rows ",\n" rows)
  file(WRITE ${CMAKE_BINARY_DIR}/kelvo_layers.json "{\n${rows}\n}\n")
endfunction()

# kelvo_subsystem(NAME [CORE_LIBS lib...] [LIBS lib...])
# A subsystem's two layers: src/<NAME>/core/ becomes kelvo_<NAME>_core (QtCore only: the
# `layers` test fails when one of its files includes a Gui or Widgets header), and
# src/<NAME>/ becomes kelvo_<NAME>, its views, over the UI kit and its own core.
# CORE_LIBS add QtCore-level libraries to the core (Qt6::Network, kelvo_crypto, a
# platform facility's interface, another subsystem's engine); LIBS add libraries to the
# views (another subsystem's engine, never its views). A subsystem with no views yet
# (only core/) has no views library.
function(kelvo_subsystem name)
  cmake_parse_arguments(ARG "" "" "CORE_LIBS;LIBS" ${ARGN})
  kelvo_library(kelvo_${name}_core DIRS ${name}/core
    LIBS kelvo_app kelvo_platform kelvo_model Qt6::Core ${ARG_CORE_LIBS})
  file(GLOB views CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(views)
    kelvo_library(kelvo_${name} DIRS ${name}
      LIBS kelvo_${name}_core kelvo_companion kelvo_ui ${ARG_LIBS})
  endif()
endfunction()
