# Every source folder is one static library whose files are found by glob, so adding
# a file needs no CMake edit. Test folders mirror source folders.

include(${CMAKE_CURRENT_LIST_DIR}/KelvoPrecompiled.cmake)

function(kelvo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
                                           -Wcast-qual $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
  if(KELVO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  kelvo_precompile(${target})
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

# kelvo_library(NAME DIRS dir... LIBS lib... [EXCLUDE regex])
function(kelvo_library name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DIRS;LIBS" ${ARGN})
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
    # A folder not written yet still gives a library, so dependants link.
    set(placeholder ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${placeholder} "// no sources yet\n")
    set(sources ${placeholder})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  kelvo_warnings(${name})
  kelvo_unity_rules(${name})
endfunction()

# kelvo_subsystem(NAME [CORE_LIBS lib...] [LIBS lib...])
# A subsystem's two layers: src/<NAME>/core/ becomes kelvo_<NAME>_core (QtCore only: the
# `layers` test fails when one of its files includes a Gui or Widgets header), and
# src/<NAME>/ becomes kelvo_<NAME>, its views, over the UI kit and its own core.
# CORE_LIBS add QtCore-level libraries to the core (Qt6::Network, kelvo_crypto, a
# platform facility's interface); LIBS add libraries to the views.
function(kelvo_subsystem name)
  cmake_parse_arguments(ARG "" "" "CORE_LIBS;LIBS" ${ARGN})
  kelvo_library(kelvo_${name}_core DIRS ${name}/core
    LIBS kelvo_app kelvo_platform kelvo_model Qt6::Core ${ARG_CORE_LIBS})
  kelvo_library(kelvo_${name} DIRS ${name}
    LIBS kelvo_${name}_core kelvo_companion kelvo_ui ${ARG_LIBS})
endfunction()
