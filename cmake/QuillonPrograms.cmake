# How a program of the family is installed. The programs live together in the private program
# folder beside libtharnex, under the names the launcher starts its siblings by; the PATH gets a
# quillon-NAME link to each, so no command can collide with another package's (Debian's
# libsilo-bin has a /usr/bin/browser). Each gets a manual page made from its --help.
find_program(HELP2MAN_PROGRAM help2man)
find_program(GZIP_PROGRAM gzip)
set(QUILLON_MAN_DIR ${CMAKE_BINARY_DIR}/man)
# Every program of the family, for the SEE ALSO of each page.
set(QUILLON_PROGRAM_NAMES vandor vandor-cli browser polisium locatrix chartout sysforge marchant)

# quillon_install_program(TARGET SUMMARY [INCLUDE file.h2m])
function(quillon_install_program target summary)
  cmake_parse_arguments(ARG "" "INCLUDE" "" ${ARGN})
  install(TARGETS ${target} RUNTIME DESTINATION ${QUILLON_PROGRAM_DIR})
  file(RELATIVE_PATH link_target /${CMAKE_INSTALL_BINDIR} /${QUILLON_PROGRAM_DIR}/${target})
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(CREATE_LINK \"${link_target}\" \"\${bin}/quillon-${target}\" SYMBOLIC)")

  if(NOT HELP2MAN_PROGRAM OR NOT GZIP_PROGRAM)
    message(STATUS "help2man or gzip not found: no manual page for ${target}")
    return()
  endif()
  # The page's own sections, then where the program is installed and its siblings.
  set(include ${QUILLON_MAN_DIR}/quillon-${target}.h2m)
  set(text "")
  if(ARG_INCLUDE)
    file(READ ${ARG_INCLUDE} text)
  endif()
  string(APPEND text "\n[PROGRAM FOLDER]\n.TP\n.I ${CMAKE_INSTALL_PREFIX}/${QUILLON_PROGRAM_DIR}/\n"
         "The programs of the family under their own names (${target} here), which is how they find\n"
         "one another; the command on the PATH is \\fBquillon\\-${target}\\fR.\n"
         "\n[SEE ALSO]\n")
  set(others "")
  foreach(name IN LISTS QUILLON_PROGRAM_NAMES)
    if(NOT name STREQUAL target)
      string(REPLACE "-" "\\-" shown ${name})
      list(APPEND others ".BR quillon\\-${shown} (1)")
    endif()
  endforeach()
  list(JOIN others ",\n" see_also)
  string(APPEND text "${see_also}\n")
  file(WRITE ${include} "${text}")
  set(page ${QUILLON_MAN_DIR}/quillon-${target}.1)
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND ${HELP2MAN_PROGRAM} --no-info --section=1 --name "${summary}" --include ${include}
            --output ${page} $<TARGET_FILE:${target}>
    COMMAND ${GZIP_PROGRAM} -9nf ${page}
    DEPENDS ${target} ${include} ${ARG_INCLUDE}
    COMMENT "Writing the manual page of ${target}"
    VERBATIM)
  add_custom_target(${target}-man ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
