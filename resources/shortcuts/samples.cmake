# SPDX-License-Identifier: GPL-3.0-or-later
# The Focus shortcut samples, one script per desktop and state, made from their own lines
# and the one block that keeps their state private (private_state.sh.in), so a fix to that
# block reaches all four. Sets `focus_samples_qrc`, the resource file listing them.
set(samples_source ${CMAKE_CURRENT_LIST_DIR})
set(samples_generated ${PROJECT_BINARY_DIR}/resources/shortcuts)
file(READ ${samples_source}/private_state.sh.in private_state_template)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${samples_source}/private_state.sh.in)
foreach(desktop gnome kde)
  string(CONFIGURE "${private_state_template}" private_state @ONLY)
  string(STRIP "${private_state}" private_state)
  foreach(state on off)
    configure_file(${samples_source}/${desktop}-focus-${state}.sh.in
                   ${samples_generated}/${desktop}-focus-${state}.sh @ONLY)
  endforeach()
endforeach()
configure_file(${samples_source}/samples.qrc ${samples_generated}/samples.qrc COPYONLY)
set(focus_samples_qrc ${samples_generated}/samples.qrc)
