# What the Debian package holds beyond the programs' own install rules, and how CPack
# makes it: `scripts/package` runs it into build/packages/.

set(ORLITH_PACKAGE_RELEASE 1)
set(ORLITH_PACKAGE_VERSION ${PROJECT_VERSION}-${ORLITH_PACKAGE_RELEASE})
set(ORLITH_PACKAGE_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/orlith)

# AppStream metainfo, for software centres.
configure_file(${PROJECT_SOURCE_DIR}/assets/org.example.orlith.metainfo.xml.in
    ${CMAKE_BINARY_DIR}/org.example.orlith.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/org.example.orlith.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The copyright and the changelog every Debian package carries, compressed as Debian
# wants it: the same bytes at every build.
install(FILES ${PROJECT_SOURCE_DIR}/assets/debian/copyright DESTINATION ${ORLITH_PACKAGE_DOCDIR})
configure_file(${PROJECT_SOURCE_DIR}/assets/debian/changelog.in
    ${CMAKE_BINARY_DIR}/package/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/package/changelog.Debian.gz
    COMMAND gzip -9nf -k changelog.Debian
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/package
    DEPENDS ${CMAKE_BINARY_DIR}/package/changelog.Debian)
add_custom_target(orlith_package_changelog ALL
    DEPENDS ${CMAKE_BINARY_DIR}/package/changelog.Debian.gz)
install(FILES ${CMAKE_BINARY_DIR}/package/changelog.Debian.gz DESTINATION ${ORLITH_PACKAGE_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orlith)
set(CPACK_PACKAGE_VENDOR "The Orlith developers")
set(CPACK_PACKAGE_CONTACT "The Orlith developers <orlith@example.org>")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/CompressManPages.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ORLITH_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ORLITH_HOME_PAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "watch directories on FTP servers for changes")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Orlith keeps a list of connections to FTP servers and checks one monitored
connection per interval, in turn. It compares each listing with the one it
saw last time and reports every added, modified or deleted file, directory
and link, through a tray icon, a balloon, a sound or a program of your own.

orlithctl is its command-line front end; orlith-watch.service runs the
checks as a systemd user service without the window.")
include(CPack)
