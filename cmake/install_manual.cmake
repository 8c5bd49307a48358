# Installs the manual page, compressed, naming the JSON report's reference
# and the schemas where this install puts them: the page as written names
# the package's places below /usr, which another prefix would not hold.
# Run by `cmake --install` with QUILLMARK_MANUAL_SOURCE, _WORK, _DOCDIR,
# _DATADIR and _MANDIR set.

# A directory as the manual's text writes it: absolute, with groff's
# escapes for a backslash and a hyphen.
function(quillmark_manual_place variable directory)
  if(NOT IS_ABSOLUTE "${directory}")
    set(directory "${CMAKE_INSTALL_PREFIX}/${directory}")
  endif()
  string(REPLACE "\\" "\\e" directory "${directory}")
  string(REPLACE "-" "\\-" directory "${directory}")
  set(${variable} "${directory}" PARENT_SCOPE)
endfunction()

quillmark_manual_place(docdir "${QUILLMARK_MANUAL_DOCDIR}")
quillmark_manual_place(datadir "${QUILLMARK_MANUAL_DATADIR}")
file(READ "${QUILLMARK_MANUAL_SOURCE}" page)
string(REPLACE "/usr/share/doc/quillmark/" "${docdir}/" page "${page}")
string(REPLACE "/usr/share/quillmark/" "${datadir}/quillmark/" page "${page}")
file(MAKE_DIRECTORY "${QUILLMARK_MANUAL_WORK}")
file(WRITE "${QUILLMARK_MANUAL_WORK}/quillmark.1" "${page}")
execute_process(COMMAND gzip -9 -n -c "${QUILLMARK_MANUAL_WORK}/quillmark.1"
                OUTPUT_FILE "${QUILLMARK_MANUAL_WORK}/quillmark.1.gz" COMMAND_ERROR_IS_FATAL ANY)
file(INSTALL "${QUILLMARK_MANUAL_WORK}/quillmark.1.gz"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/${QUILLMARK_MANUAL_MANDIR}/man1")
