# The translation catalogues: every data/po/<code>.po compiled by msgfmt --check into the
# program folder as locale/<code>/LC_MESSAGES/veldran.mo, where the game finds its languages.
find_program(MSGFMT msgfmt REQUIRED)
file(GLOB VELDRAN_CATALOGUES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/po/*.po)
set(VELDRAN_COMPILED_CATALOGUES)
set(VELDRAN_LANGUAGES)
foreach(po ${VELDRAN_CATALOGUES})
  get_filename_component(code ${po} NAME_WE)
  set(mo ${PROGRAM_DIR}/locale/${code}/LC_MESSAGES/veldran.mo)
  add_custom_command(
    OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROGRAM_DIR}/locale/${code}/LC_MESSAGES
    COMMAND ${MSGFMT} --check -o ${mo} ${po}
    DEPENDS ${po}
    COMMENT "Compiling the catalogue ${code}.po"
    VERBATIM)
  list(APPEND VELDRAN_COMPILED_CATALOGUES ${mo})
  list(APPEND VELDRAN_LANGUAGES ${code})
endforeach()
add_custom_target(catalogues ALL DEPENDS ${VELDRAN_COMPILED_CATALOGUES})

# The desktop entry and the manual page in every language: the Japanese sources in
# data/desktop/ with each catalogue's entries of the contexts "desktop entry" and "manual
# page".  The manual page without a language (share/man/man6) is the English one.
find_program(PO4A_TRANSLATE po4a-translate REQUIRED)
set(VELDRAN_LOCALIZED ${CMAKE_BINARY_DIR}/localized)
set(VELDRAN_DESKTOP_ENTRY ${VELDRAN_LOCALIZED}/veldran.desktop)
add_custom_command(
  OUTPUT ${VELDRAN_DESKTOP_ENTRY}
  COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/tools/localize_desktop.py ${CMAKE_SOURCE_DIR}/data/desktop/veldran.desktop
          ${VELDRAN_DESKTOP_ENTRY} ${VELDRAN_CATALOGUES}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/localize_desktop.py ${CMAKE_SOURCE_DIR}/data/desktop/veldran.desktop ${VELDRAN_CATALOGUES}
  COMMENT "Writing the desktop entry in every language"
  VERBATIM)
set(VELDRAN_MANUAL_SOURCE ${CMAKE_SOURCE_DIR}/data/desktop/veldran.6)
set(VELDRAN_MANUAL_PAGES ${VELDRAN_LOCALIZED}/man/ja/veldran.6)
add_custom_command(
  OUTPUT ${VELDRAN_LOCALIZED}/man/ja/veldran.6
  COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/tools/translate_manual.py ${VELDRAN_MANUAL_SOURCE} ${VELDRAN_LOCALIZED}/man/ja/veldran.6
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/translate_manual.py ${VELDRAN_MANUAL_SOURCE}
  COMMENT "Writing the manual page in Japanese"
  VERBATIM)
foreach(po ${VELDRAN_CATALOGUES})
  get_filename_component(code ${po} NAME_WE)
  set(page ${VELDRAN_LOCALIZED}/man/${code}/veldran.6)
  add_custom_command(
    OUTPUT ${page}
    COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/tools/translate_manual.py ${VELDRAN_MANUAL_SOURCE} ${page} --po ${po}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/translate_manual.py ${VELDRAN_MANUAL_SOURCE} ${po}
    COMMENT "Writing the manual page in ${code}"
    VERBATIM)
  list(APPEND VELDRAN_MANUAL_PAGES ${page})
endforeach()
add_custom_target(localized_files ALL DEPENDS ${VELDRAN_DESKTOP_ENTRY} ${VELDRAN_MANUAL_PAGES})
