# What `cmake --install` puts where (GNUInstallDirs under the prefix), the
# man pages built from their scdoc sources, and the Debian package made by
# CPack from the same installation.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The folders an installation puts files in. Those that do not exist yet
# (below DESTDIR) are noted in install_folders.txt beside the install
# manifest before anything is installed, without DESTDIR as the manifest
# lists its files, so that scripts/uninstall removes them again and nothing
# else: what it removes is exactly what was put.
set(LARDER_INSTALL_FOLDERS
    ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_MANDIR}/man5
    ${CMAKE_INSTALL_DATADIR}/bash-completion/completions ${CMAKE_INSTALL_DOCDIR}/examples
    ${CMAKE_INSTALL_DATADIR}/larder/sample)
install(CODE "
  set(record \"${CMAKE_BINARY_DIR}/install_folders.txt\")
  set(made)
  if(EXISTS \"\${record}\")
    file(STRINGS \"\${record}\" made)
  endif()
  foreach(folder ${LARDER_INSTALL_FOLDERS})
    set(path \"\${CMAKE_INSTALL_PREFIX}/\${folder}\")
    while(NOT EXISTS \"\$ENV{DESTDIR}\${path}\")
      list(APPEND made \"\${path}\")
      get_filename_component(path \"\${path}\" DIRECTORY)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES made)
  list(JOIN made \"\\n\" text)
  file(WRITE \"\${record}\" \"\${text}\\n\")
")

install(TARGETS larder larder-book RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Man pages: docs/man/NAME.SECTION.scd, compressed as Debian keeps them.
find_program(SCDOC scdoc)
find_program(GZIP gzip)
if(SCDOC AND GZIP)
  set(man_outputs)
  foreach(page larder.1 larder-book.1 larder-book.5)
    string(REGEX MATCH "[0-9]$" section ${page})
    set(source ${CMAKE_SOURCE_DIR}/docs/man/${page}.scd)
    set(output ${CMAKE_BINARY_DIR}/man/${page}.gz)
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND sh -c "'${SCDOC}' <'${source}' | '${GZIP}' -9n >'${output}'"
      DEPENDS ${source}
      COMMENT "Man page ${page}"
      VERBATIM)
    list(APPEND man_outputs ${output})
    install(FILES ${output} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${man_outputs})
else()
  message(WARNING "scdoc or gzip not found: no man pages (scripts/bootstrap installs scdoc)")
endif()

install(FILES ${CMAKE_SOURCE_DIR}/tools/larder-book/larder-book.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME larder-book)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/larder.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME larder)

# The documentation, with the package's copyright and changelog. The README
# is the users' one (packaging/README); the developers' stays in the sources.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/README ${CMAKE_SOURCE_DIR}/docs/book-format.md
              ${CMAKE_SOURCE_DIR}/docs/architecture.md ${CMAKE_SOURCE_DIR}/docs/terminal.md
              ${CMAKE_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(GZIP)
  set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
  add_custom_command(
    OUTPUT ${changelog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND sh -c "'${GZIP}' -9n <'${CMAKE_SOURCE_DIR}/packaging/changelog' >'${changelog}'"
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
    VERBATIM)
  add_custom_target(changelog ALL DEPENDS ${changelog})
  install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# The sample cookbook, built, and its source as an example.
install(DIRECTORY ${CMAKE_BINARY_DIR}/sample/ DESTINATION ${CMAKE_INSTALL_DATADIR}/larder/sample
        FILES_MATCHING PATTERN "ISSUE" PATTERN "LOGO.2" PATTERN "*.DOC")
install(FILES ${CMAKE_SOURCE_DIR}/books/sample/cookbook.book
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The Debian package: the installation under /usr, its dependencies worked
# out from the binaries (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME larder)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The programs are stripped as Debian strips them (dh_strip): the symbols
# and the sections no program needs (.comment, .note) go.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/strip_package.cmake)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reader for electronic cookbooks from diskette")
# The synopsis is the summary above; CPack indents these lines under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Larder shows the cookbooks that came on diskette in a terminal as their\n"
    "authors laid them out: colours, drawing characters, menus, keys and\n"
    "sounds, with the book's index search, printing through lp or into text\n"
    "files, and a bookmark. A shelf lists the books in the folders below one.\n"
    ".\n"
    "The package also holds larder-book, which builds books from a text\n"
    "source, checks them and writes the source of existing books, and a\n"
    "sample cookbook.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Larder developers <larder@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sound library is opened at the first tone (silent without it), so the
# binaries' links do not name it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libasound2)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS cups-client)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
