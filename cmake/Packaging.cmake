# Installing Tarnwick and building its Debian package:
#   cmake --install build --prefix /usr      (or: cpack -G DEB --config build/CPackConfig.cmake)
# puts both executables in bin/, the desktop entry and the icon where desktops
# look for them, and the manual page of the command-line companion.
include(GNUInstallDirs)

install(TARGETS tarnwick tarnwick-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tarnwick.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tarnwick.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual page carries the version; Debian installs manual pages compressed.
configure_file(${PROJECT_SOURCE_DIR}/packaging/tarnwick-cli.1 ${PROJECT_BINARY_DIR}/packaging/tarnwick-cli.1 @ONLY)
find_program(TW_GZIP gzip)
if(TW_GZIP)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/tarnwick-cli.1.gz
                     COMMAND ${TW_GZIP} -9 -n -c ${PROJECT_BINARY_DIR}/packaging/tarnwick-cli.1
                             > ${PROJECT_BINARY_DIR}/packaging/tarnwick-cli.1.gz
                     DEPENDS ${PROJECT_BINARY_DIR}/packaging/tarnwick-cli.1 VERBATIM)
  add_custom_target(tw_man_page ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/tarnwick-cli.1.gz)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/tarnwick-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  install(FILES ${PROJECT_BINARY_DIR}/packaging/tarnwick-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnwick)
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_CONTACT "Tarnwick developers <tarnwick@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Bring up and test I2C chips, with a command-line companion")
set(CPACK_PACKAGE_DESCRIPTION
    "Tarnwick drives an I2C adapter on a PC parallel port, or a simulated bus with chip models, and gives one window per chip family plus generic tools and an EEPROM programmer. tarnwick-cli does the same from scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Only what the executables need: the Qt libraries come in through dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "")
include(CPack)
