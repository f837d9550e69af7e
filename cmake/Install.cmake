# Installation: the program into bin/, its own files into share/dirwarden/, and the desktop
# entry, icons, AppStream metainfo and man page where desktops and man look for them; and the
# Debian package of all that (scripts/package).
include(GNUInstallDirs)

set(DIRWARDEN_APP_ID org.dirwarden.Dirwarden)
set(DIRWARDEN_ICON_SIZES 16 22 24 32 48 64 128 256)

# The program finds its files through this path from its own folder, so an installation can
# move as a whole. The build tree lays its files out the same way, for the program in bin/
# and the test programs beside it.
file(RELATIVE_PATH DIRWARDEN_DATA_RELATIVE ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/dirwarden)
cmake_path(SET data_stage NORMALIZE ${CMAKE_BINARY_DIR}/bin/${DIRWARDEN_DATA_RELATIVE})
# The real-domain module lies in the library folder, found the same way.
file(RELATIVE_PATH DIRWARDEN_MODULE_DIR_RELATIVE ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBDIR}/dirwarden)
cmake_path(SET module_stage NORMALIZE ${CMAKE_BINARY_DIR}/bin/${DIRWARDEN_MODULE_DIR_RELATIVE})
set_target_properties(dirwarden-realdomain PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${module_stage})
target_compile_definitions(dw_platform PRIVATE
                           DIRWARDEN_DATA_RELATIVE="${DIRWARDEN_DATA_RELATIVE}"
                           DIRWARDEN_MODULE_RELATIVE="${DIRWARDEN_MODULE_DIR_RELATIVE}/dirwarden-realdomain.so"
                           DIRWARDEN_VERSION="${PROJECT_VERSION}")
target_compile_definitions(dirwarden-realdomain PRIVATE DIRWARDEN_VERSION="${PROJECT_VERSION}")

set(data_files demo-network.json notes.rtf icons/dirwarden.svg)
foreach(size IN LISTS DIRWARDEN_ICON_SIZES)
  list(APPEND data_files icons/dirwarden-${size}.png)
endforeach()
set(staged)
foreach(f IN LISTS data_files)
  add_custom_command(OUTPUT ${data_stage}/${f}
                     COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/${f} ${data_stage}/${f}
                     DEPENDS ${CMAKE_SOURCE_DIR}/data/${f} VERBATIM)
  list(APPEND staged ${data_stage}/${f})
endforeach()
add_custom_target(dirwarden_data ALL DEPENDS ${staged})
add_dependencies(dw_platform dirwarden_data)

install(TARGETS dirwarden RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS dirwarden-realdomain LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/dirwarden)
install(FILES data/demo-network.json data/notes.rtf DESTINATION ${CMAKE_INSTALL_DATADIR}/dirwarden)
install(DIRECTORY data/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/dirwarden/icons)
install(FILES data/${DIRWARDEN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${DIRWARDEN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/icons/dirwarden.svg RENAME ${DIRWARDEN_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS DIRWARDEN_ICON_SIZES)
  install(FILES data/icons/dirwarden-${size}.png RENAME ${DIRWARDEN_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES data/dirwarden.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package: its library dependencies are computed from the program by
# dpkg-shlibdeps. The X11 platform plugin is only recommended by the Qt libraries, yet
# without it the program cannot open a window on a desktop.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dirwarden)
set(CPACK_PACKAGE_VENDOR "The Dirwarden developers")
set(CPACK_PACKAGE_CONTACT "The Dirwarden developers <dirwarden@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Look after the accounts, groups and computers of NT-style and Active Directory domains")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Dirwarden is a desktop program with which an administrator looks after the user "
       "accounts, groups, file shares, services, printers and sessions of domains. Without a "
       "domain to reach it runs on a simulated network of its own.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION admin)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
include(CPack)
