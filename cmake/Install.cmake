# `cmake --install BUILD --prefix P` installs the program folder under P/lib/veldran (the game
# finds its data beside its own executable), launchers in P/bin, and the desktop entry, icon
# and manual page under P/share.  Install after building: the data files are build output.
set(VELDRAN_INSTALL_DIR lib/veldran)

install(TARGETS veldran veldran-tool RUNTIME DESTINATION ${VELDRAN_INSTALL_DIR})

set(VELDRAN_PROGRAM_FILES ${PROGRAM_DIR}/Teki.dat ${PROGRAM_DIR}/Waza.dat
    "${PROGRAM_DIR}/敵キャラデータ.csv" "${PROGRAM_DIR}/わざデータ.csv")
foreach(n RANGE 0 9)
  list(APPEND VELDRAN_PROGRAM_FILES ${PROGRAM_DIR}/bgm${n}.mid)
endforeach()
install(FILES ${VELDRAN_PROGRAM_FILES} DESTINATION ${VELDRAN_INSTALL_DIR})
# The pieces' recordings, where the build could make them (it needs a soundfont).
foreach(n RANGE 0 9)
  install(FILES ${PROGRAM_DIR}/bgm${n}.ogg DESTINATION ${VELDRAN_INSTALL_DIR} OPTIONAL)
endforeach()
foreach(code ${VELDRAN_LANGUAGES})
  install(FILES ${PROGRAM_DIR}/locale/${code}/LC_MESSAGES/veldran.mo
          DESTINATION ${VELDRAN_INSTALL_DIR}/locale/${code}/LC_MESSAGES)
endforeach()

# The launchers are symbolic links: the game resolves its own path, so it still finds the
# program folder when started through them.
foreach(program veldran veldran-tool)
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(REMOVE \"\${bin}/${program}\")
    file(CREATE_LINK ../${VELDRAN_INSTALL_DIR}/${program} \"\${bin}/${program}\" SYMBOLIC)
    message(STATUS \"Installing: \${bin}/${program} -> ../${VELDRAN_INSTALL_DIR}/${program}\")")
endforeach()

install(FILES ${VELDRAN_DESKTOP_ENTRY} DESTINATION share/applications)
# The manual page: English where no language is asked for (share/man/man6), every other
# language in its own folder (share/man/ja/man6 ...).
if("en" IN_LIST VELDRAN_LANGUAGES)
  install(FILES ${VELDRAN_LOCALIZED}/man/en/veldran.6 DESTINATION share/man/man6)
else()
  install(FILES ${VELDRAN_LOCALIZED}/man/ja/veldran.6 DESTINATION share/man/man6)
endif()
foreach(code ja ${VELDRAN_LANGUAGES})
  if(NOT code STREQUAL "en")
    install(FILES ${VELDRAN_LOCALIZED}/man/${code}/veldran.6 DESTINATION share/man/${code}/man6)
  endif()
endforeach()
# tools/gen_icon.py draws the icon with the other generated content.
foreach(size 32 64 128 256)
  install(FILES ${GEN_DIR}/icons/veldran-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME veldran.png)
endforeach()
