# Installation: the program into bin/, its own files into share/dirwarden/, and the desktop
# entry, icons, AppStream metainfo and man page where desktops and man look for them; the
# real-domain module into lib/dirwarden/; and the Debian packages of all that
# (scripts/package): dirwarden, and dirwarden-realdomain with the module alone, whose
# libraries a user of the embedded network never loads.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME dirwarden)
set(DIRWARDEN_MODULE_PACKAGE dirwarden-realdomain)
# Who makes the packages: "Name <address>", their Maintainer field and the changelog's
# signature. The packages cannot be made without one.
set(DIRWARDEN_MAINTAINER "" CACHE STRING "The packages' maintainer, as Name <address>")
if(DIRWARDEN_MAINTAINER AND NOT DIRWARDEN_MAINTAINER MATCHES "^[^<>]*[^ <>] <[^<>@ ]+@[^<>@ ]+>$")
  message(FATAL_ERROR "DIRWARDEN_MAINTAINER must read Name <address>, not ${DIRWARDEN_MAINTAINER}")
endif()

set(DIRWARDEN_APP_ID org.dirwarden.Dirwarden)
set(DIRWARDEN_ICON_SIZES 16 22 24 32 48 64 128 256)

# The program finds its files through this path from its own folder, so an installation can
# move as a whole. The build tree lays its files out the same way, for the program in bin/
# and the test programs beside it.
file(RELATIVE_PATH DIRWARDEN_DATA_RELATIVE ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/dirwarden)
cmake_path(SET data_stage NORMALIZE ${CMAKE_BINARY_DIR}/bin/${DIRWARDEN_DATA_RELATIVE})
# The real-domain module lies in a private folder of the library folder, found the same way
# (lib/dirwarden, or lib/<architecture>/dirwarden where libraries are kept by architecture).
set(DIRWARDEN_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/dirwarden)
file(RELATIVE_PATH DIRWARDEN_MODULE_DIR_RELATIVE ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBDIR}/dirwarden)
cmake_path(SET module_stage NORMALIZE ${CMAKE_BINARY_DIR}/bin/${DIRWARDEN_MODULE_DIR_RELATIVE})
set_target_properties(dirwarden-realdomain PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${module_stage})
target_compile_definitions(dw_platform PRIVATE
                           DIRWARDEN_DATA_RELATIVE="${DIRWARDEN_DATA_RELATIVE}"
                           DIRWARDEN_MODULE_RELATIVE="${DIRWARDEN_MODULE_DIR_RELATIVE}/dirwarden-realdomain.so"
                           DIRWARDEN_MODULE_PACKAGE="${DIRWARDEN_MODULE_PACKAGE}"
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

# Debian ships man pages and changelogs compressed, without a time stamp in the archive.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
function(dirwarden_gzip source output)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E copy ${source} ${output}.plain
                     COMMAND ${GZIP_EXECUTABLE} -9nf ${output}.plain
                     COMMAND ${CMAKE_COMMAND} -E rename ${output}.plain.gz ${output}
                     DEPENDS ${source} VERBATIM)
endfunction()
set(man_page ${CMAKE_BINARY_DIR}/doc/dirwarden.1.gz)
dirwarden_gzip(${CMAKE_SOURCE_DIR}/data/dirwarden.1 ${man_page})
set(doc_files ${man_page})
if(DIRWARDEN_MAINTAINER)
  configure_file(data/debian/changelog.in ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
  dirwarden_gzip(${CMAKE_BINARY_DIR}/doc/changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
  list(APPEND doc_files ${CMAKE_BINARY_DIR}/doc/changelog.gz)
endif()
add_custom_target(dirwarden_docs ALL DEPENDS ${doc_files})

install(TARGETS dirwarden RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS dirwarden-realdomain LIBRARY DESTINATION ${DIRWARDEN_MODULE_DIR}
        COMPONENT realdomain)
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
install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Each package carries the copyright file and the changelog in its own documentation folder.
foreach(component dirwarden realdomain)
  set(package dirwarden)
  if(component STREQUAL realdomain)
    set(package ${DIRWARDEN_MODULE_PACKAGE})
  endif()
  install(FILES data/debian/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
          COMPONENT ${component})
  if(DIRWARDEN_MAINTAINER)
    install(FILES ${CMAKE_BINARY_DIR}/doc/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
  endif()
endforeach()

# The Debian packages: their library dependencies are computed from what each holds by
# dpkg-shlibdeps. The X11 platform plugin is only recommended by the Qt libraries, yet
# without it the program cannot open a window on a desktop. The module is only good for the
# program it was built with.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL dirwarden realdomain)
set(CPACK_PACKAGE_NAME dirwarden)
set(CPACK_PACKAGE_VENDOR "The Dirwarden developers")
if(DIRWARDEN_MAINTAINER)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DIRWARDEN_MAINTAINER}")
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION admin)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_DIRWARDEN_PACKAGE_NAME dirwarden)
set(CPACK_DEBIAN_DIRWARDEN_PACKAGE_DEPENDS qt6-qpa-plugins)
# The password library is loaded when first needed, not linked, so the package tools do not
# see it: its package is named here.
get_filename_component(sodium_folder ${SODIUM_LIBRARY} DIRECTORY)
get_filename_component(sodium_file ${sodium_folder}/${DIRWARDEN_SODIUM_SONAME} REALPATH)
execute_process(COMMAND dpkg-query -S ${sodium_file} OUTPUT_VARIABLE sodium_owner
                ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
if(sodium_owner MATCHES "^([^:, ]+)")
  string(APPEND CPACK_DEBIAN_DIRWARDEN_PACKAGE_DEPENDS ", ${CMAKE_MATCH_1}")
else()
  message(WARNING "No package holds ${sodium_file}: the Debian package will not depend on it")
endif()
# The descriptions are broken into lines as the package tools show them.
string(CONCAT CPACK_DEBIAN_DIRWARDEN_DESCRIPTION
       "administer the accounts, shares and services of domains\n"
       "Dirwarden is a desktop program with which an administrator looks after\n"
       "the user accounts, groups, file shares, services, printers and sessions\n"
       "of NT-style and Active Directory domains. Without a domain to reach it\n"
       "runs on a simulated network of its own.\n\n"
       "The domains a Samba or Windows domain controller serves are administered\n"
       "through the ${DIRWARDEN_MODULE_PACKAGE} package.")
set(CPACK_DEBIAN_REALDOMAIN_PACKAGE_NAME ${DIRWARDEN_MODULE_PACKAGE})
set(CPACK_DEBIAN_REALDOMAIN_PACKAGE_DEPENDS "dirwarden (= ${PROJECT_VERSION})")
string(CONCAT CPACK_DEBIAN_REALDOMAIN_DESCRIPTION
       "real Active Directory and NT-style domains for Dirwarden\n"
       "This module lets Dirwarden administer the domains that a Samba or Windows\n"
       "domain controller serves, over LDAP and the network-management protocols,\n"
       "beside its embedded network. The program loads it when its configuration\n"
       "file names a domain.")
include(CPack)
