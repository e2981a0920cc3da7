# Installing (cmake --install) and the Debian package (cpack -G DEB). The program goes
# to bin/; the workbook reader's child program and the .xls decoder script that the
# child runs from its own folder, helpers no user starts, to lib/lanxu; the data
# template with the template workbooks to share/lanxu/data (each user's data folder is
# filled from it on the first start), the desktop entry and the icon to where the
# desktop's menu finds them.
install(TARGETS lanxu RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS lanxu_workbook_dump RUNTIME DESTINATION ${LANXU_INSTALL_HELPER_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/src/platform/workbook/lanxu_xls_dump.py DESTINATION ${LANXU_INSTALL_HELPER_DIR})
install(DIRECTORY ${LANXU_TEMPLATE_DIR}/ DESTINATION ${LANXU_INSTALL_DATA_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/app/lanxu.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/app/lanxu.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lanxu)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "岚序排课: weekly school timetables for the academic office")
set(CPACK_PACKAGE_DESCRIPTION
  "Builds a secondary school's weekly timetable from its rules and keeps the work around it: timetables by class, teacher and school, workbook import and export, substitutes, invigilation and score statistics.")
set(CPACK_PACKAGE_CONTACT "岚序排课 <lanxu@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded or run at run time, so the library scan cannot see them: the SQLite driver,
# the fonts, the .xls decoder's interpreter and module, Qt's own dialogs in Chinese.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6sql6-sqlite, fonts-noto-cjk, zlib1g, python3, python3-xlrd, qt6-translations-l10n")
include(CPack)
