# Packaging: what "make install" lays out under the prefix, the manual page
# it installs, and the Debian package "make package" builds with CPack.
#   bin/kestrel
#   share/man/man1/kestrel.1.gz
#   share/doc/kestrel/README.md (and the pictures it shows)
include(GNUInstallDirs)

# The manual page: the version and the documentation directory written in,
# then gzipped as Debian installs manual pages (-n: no name or time inside,
# so the same source gives the same bytes).
set(KESTREL_DOC_DIR ${CMAKE_INSTALL_FULL_DOCDIR})
configure_file(${PROJECT_SOURCE_DIR}/docs/kestrel.1.in ${CMAKE_BINARY_DIR}/kestrel.1 @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/kestrel.1.gz
                   COMMAND ${GZIP_PROGRAM} -9 -n -k -f kestrel.1
                   DEPENDS ${CMAKE_BINARY_DIR}/kestrel.1
                   WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
                   VERBATIM)
add_custom_target(kestrel_manual ALL DEPENDS ${CMAKE_BINARY_DIR}/kestrel.1.gz)

install(TARGETS kestrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/kestrel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/demo-graph.svg ${PROJECT_SOURCE_DIR}/docs/demo-site.png
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

# The Debian package. Its dependencies are what dpkg-shlibdeps finds the
# program linked with (the ncurses runtime's libtinfo, toml++, libansilove,
# the C and C++ runtimes), so they follow the build; graphviz and lp are only suggested,
# for "kestrel graph" and the printed listings.
set(KESTREL_PACKAGE_CONTACT "Kestrel maintainers <maintainers@kestrel.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KESTREL_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen editor of QuickBBS menu files")
set(CPACK_PACKAGE_DESCRIPTION
    "Kestrel edits the menu files (*.MNU) of the QuickBBS bulletin-board system
in the terminal: the command list of each menu, its display text with
colours, and a simulation of a menu as a caller of a given security level
sees it. Its screens, keys and files are those of the PC text-mode program,
cell for cell; DOS drives of an emulator are mapped to Linux directories.
Subcommands check a whole menu tree for broken links, draw it as a Graphviz
graph, dump and render menus (as ANSI, web pages and PNG pictures), publish
the tree as a static web site, and turn menus into TOML and back.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ncurses-term")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "graphviz, cups-client | lpr")
set(CPACK_STRIP_FILES ON)
# The package installs where the build was configured to (the Makefile's
# "package" configures /usr), so that the manual page names the right
# documentation directory.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
include(CPack)
