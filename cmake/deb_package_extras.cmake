# Run by CPack on the package's staged tree before the .deb is built: what Debian
# wants of a package and a plain make install does not need.
set(usr ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr)

# The compiler's version notes, which CPack's strip leaves, as dh_strip removes them.
foreach(program corvane corvane-cli)
  if(EXISTS ${usr}/bin/${program})
    execute_process(COMMAND strip --remove-section=.comment --remove-section=.note
                            ${usr}/bin/${program}
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "strip failed on ${program}")
    endif()
  endif()
endforeach()

# What lintian is told about the package (the genre table's spellings).
configure_file(${CPACK_CORVANE_SOURCE_DIR}/data/debian/lintian-overrides
               ${usr}/share/lintian/overrides/corvane COPYONLY)
