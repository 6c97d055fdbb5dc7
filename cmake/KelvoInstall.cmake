# SPDX-License-Identifier: GPL-3.0-or-later
# Kelvo as an installed desktop application: `cmake --install` lays out the program, its
# helpers, the shortcut samples, the menu entry, the icons and the AppStream metainfo
# under GNU's folders, and `cpack -G DEB` builds the Debian package from the same rules.
# Included before the sources, so they can find their way around the installed tree.
include(GNUInstallDirs)

# One reverse-DNS id names the menu entry, the metainfo, the icons and the window.
set(KELVO_APP_ID io.github.quorvel.Kelvo)
set(KELVO_COMMENT "Gentle reminders from a companion at the top of your screen")
set(KELVO_RELEASE_DATE 2026-12-15)
set(KELVO_SCREENSHOT_URL "" CACHE STRING
    "Web folder holding resources/screenshots/*.png for the AppStream metainfo; empty: none")
set(KELVO_HELPER_DIR ${CMAKE_INSTALL_LIBEXECDIR}/kelvo)
# Loadable modules, Kelvo's own: found by the program, never by the dynamic linker. A
# folder right under lib/ would make the package run ldconfig for nothing.
set(KELVO_MODULE_DIR lib/kelvo/modules)

# The program finds the rest relative to its own folder, so no prefix is built into it.
file(RELATIVE_PATH KELVO_HELPERS_FROM_BIN
     ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBEXECDIR}/kelvo)
file(RELATIVE_PATH KELVO_MODULES_FROM_BIN
     ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${KELVO_MODULE_DIR})
file(RELATIVE_PATH KELVO_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR})

function(kelvo_install_rules)
  set(desktop ${PROJECT_SOURCE_DIR}/resources/desktop)
  set(generated ${PROJECT_BINARY_DIR}/desktop)

  install(TARGETS kelvo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(TARGETS kelvo-shortcuts RUNTIME DESTINATION ${KELVO_HELPER_DIR})
  install(TARGETS kelvo-desktop-services LIBRARY DESTINATION ${KELVO_MODULE_DIR})
  install(TARGETS kelvo-sound RUNTIME DESTINATION ${KELVO_HELPER_DIR})
  # Under the names the runner runs, one folder per desktop, as Kelvo itself puts them
  # in the shortcuts folder's "samples": the pair is copied as it is.
  foreach(session gnome kde)
    foreach(state On Off)
      string(TOLOWER ${state} file)
      install(FILES ${PROJECT_BINARY_DIR}/resources/shortcuts/${session}-focus-${file}.sh
              DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvo/shortcuts/${session}
              RENAME "Kelvo Focus ${state}"
              PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                          WORLD_READ WORLD_EXECUTE)
    endforeach()
  endforeach()

  configure_file(${desktop}/kelvo.desktop.in ${generated}/${KELVO_APP_ID}.desktop @ONLY)
  install(FILES ${generated}/${KELVO_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

  # AppStream takes screenshots only from the web, so the metainfo lists them only when
  # KELVO_SCREENSHOT_URL says where resources/screenshots/ is published. A copy with a
  # stand-in address lets tools/check_install.sh validate the screenshot list as well.
  function(kelvo_metainfo base output)
    set(KELVO_METAINFO_SCREENSHOTS "")
    if(base)
      string(REGEX REPLACE "/+$" "" base "${base}")
      set(KELVO_METAINFO_SCREENSHOTS
          "  <screenshots>\n    <screenshot type=\"default\">\n      <caption>The Today page: the day’s priorities, progress and focus sessions</caption>\n      <image>${base}/today.png</image>\n    </screenshot>\n  </screenshots>\n")
    endif()
    configure_file(${desktop}/kelvo.metainfo.xml.in ${output} @ONLY)
  endfunction()
  kelvo_metainfo("${KELVO_SCREENSHOT_URL}" ${generated}/${KELVO_APP_ID}.metainfo.xml)
  kelvo_metainfo("https://example.org/kelvo" ${generated}/check/${KELVO_APP_ID}.metainfo.xml)
  install(FILES ${generated}/${KELVO_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/icons/hicolor
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

  # The Debian package's documentation: its copyright and its changelog, compressed the
  # reproducible way dpkg expects.
  configure_file(${desktop}/changelog.in ${generated}/changelog @ONLY)
  add_custom_command(OUTPUT ${generated}/changelog.gz
    COMMAND gzip -9nf -k ${generated}/changelog
    DEPENDS ${generated}/changelog VERBATIM)
  add_custom_target(kelvo_changelog ALL DEPENDS ${generated}/changelog.gz)
  install(FILES ${desktop}/copyright ${generated}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kelvo)

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME kelvo)
  set(CPACK_PACKAGE_VENDOR Quorvel)
  set(CPACK_PACKAGE_CONTACT "Quorvel <kelvo@quorvel.example>")
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "reminder companion that lives in the tray\n"
      "Kelvo reminds one person at a computer to drink water, stretch, rest the\n"
      "eyes, eat and end the day, and gives a heads-up before meetings. An animated\n"
      "companion slides out of a small panel at the top of the screen with a speech\n"
      "bubble, a reaction and an optional sound. All data stays in one file in the\n"
      "user's home folder.")
  string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
  # Libraries come from dpkg-shlibdeps; what Kelvo loads without linking is listed here:
  # its fonts, GStreamer's decoders for its sounds and clips, Qt's TIFF reader for
  # character frames, OpenSSL's libcrypto for signatures. The calendar service and the
  # keyring are optional features.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "fonts-noto-core, fonts-comfortaa, fonts-dejavu-core, fonts-noto-color-emoji, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, qt6-image-formats-plugins, libssl3 (>= 3.0.0)")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "evolution-data-server, gnome-keyring")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
  include(CPack)
endfunction()

cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL kelvo_install_rules)
