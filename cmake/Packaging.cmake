# Packaging: what "make install" lays out under the prefix, the manual page
# it installs, and the Debian package "make package" builds with CPack.
#   bin/kestrel
#   share/man/man1/kestrel.1.gz
#   share/doc/kestrel/README.md (and the pictures it shows)
#   share/doc/kestrel/LICENSE; in the Debian package (KESTREL_DEBIAN_PACKAGE)
#     copyright and changelog.Debian.gz in its place, and lintian's
#     overrides in share/lintian/overrides/kestrel
#   share/bash-completion/completions/kestrel
#   share/zsh/vendor-completions/_kestrel under /usr (Debian's place for
#     packages), else share/zsh/site-functions/_kestrel
include(GNUInstallDirs)

option(KESTREL_DEBIAN_PACKAGE "Lay out the documentation as a Debian package does" OFF)

# The shells' completion scripts, where bash-completion and zsh look.
set(KESTREL_BASH_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
    CACHE STRING "Where the bash completion script goes, under the prefix")
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(KESTREL_ZSH_DEFAULT_DIR ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
else()
  set(KESTREL_ZSH_DEFAULT_DIR ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)
endif()
set(KESTREL_ZSH_COMPLETION_DIR ${KESTREL_ZSH_DEFAULT_DIR}
    CACHE STRING "Where the zsh completion function goes, under the prefix")
set(KESTREL_BASH_COMPLETION_FILE ${CMAKE_INSTALL_PREFIX}/${KESTREL_BASH_COMPLETION_DIR}/kestrel)
set(KESTREL_ZSH_COMPLETION_FILE ${CMAKE_INSTALL_PREFIX}/${KESTREL_ZSH_COMPLETION_DIR}/_kestrel)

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
install(FILES ${PROJECT_SOURCE_DIR}/completions/kestrel.bash DESTINATION ${KESTREL_BASH_COMPLETION_DIR} RENAME kestrel)
install(FILES ${PROJECT_SOURCE_DIR}/completions/_kestrel DESTINATION ${KESTREL_ZSH_COMPLETION_DIR})

# The Maintainer of the Debian package: the project, at an address that
# can be set; by default the packager's, as Debian's own tools take it
# (DEBEMAIL, else EMAIL), else one that reaches no one.
if(DEFINED ENV{DEBEMAIL} AND "$ENV{DEBEMAIL}" MATCHES "^[^ <>@]+@[^ <>@]+$")
  set(KESTREL_DEFAULT_EMAIL "$ENV{DEBEMAIL}")
elseif(DEFINED ENV{EMAIL} AND "$ENV{EMAIL}" MATCHES "^[^ <>@]+@[^ <>@]+$")
  set(KESTREL_DEFAULT_EMAIL "$ENV{EMAIL}")
else()
  set(KESTREL_DEFAULT_EMAIL "authors@kestrel.invalid")
endif()
set(KESTREL_PACKAGE_EMAIL ${KESTREL_DEFAULT_EMAIL}
    CACHE STRING "The address of the Maintainer field of the Debian package (Kestrel authors)")
set(KESTREL_MAINTAINER "Kestrel authors <${KESTREL_PACKAGE_EMAIL}>")

if(KESTREL_DEBIAN_PACKAGE)
  # The licence as Debian's machine-readable copyright file: the holders of
  # LICENSE's notice, its permission text as the licence's paragraph.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE KESTREL_LICENSE)
  if(NOT KESTREL_LICENSE MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.*)$")
    message(FATAL_ERROR "LICENSE has no line \"Copyright (c) YEARS HOLDERS\" followed by the licence")
  endif()
  set(KESTREL_COPYRIGHT_HOLDERS "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" KESTREL_LICENSE_TEXT)
  string(REPLACE "\n\n" "\n.\n" KESTREL_LICENSE_TEXT "${KESTREL_LICENSE_TEXT}")
  string(REPLACE "\n" "\n " KESTREL_LICENSE_TEXT "${KESTREL_LICENSE_TEXT}")
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/copyright @ONLY CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: kestrel

Files: *
Copyright: @KESTREL_COPYRIGHT_HOLDERS@
License: Expat
 @KESTREL_LICENSE_TEXT@
")
  # The package's history, its entries written by hand at each release.
  configure_file(${PROJECT_SOURCE_DIR}/docs/changelog.Debian.in ${CMAKE_BINARY_DIR}/changelog.Debian @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.Debian.gz
                     COMMAND ${GZIP_PROGRAM} -9 -n -k -f changelog.Debian
                     DEPENDS ${CMAKE_BINARY_DIR}/changelog.Debian
                     WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
                     VERBATIM)
  add_custom_target(kestrel_debian_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
  install(FILES ${CMAKE_BINARY_DIR}/copyright ${CMAKE_BINARY_DIR}/changelog.Debian.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/docs/kestrel.lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kestrel)
else()
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# The Debian package. Its dependencies are what dpkg-shlibdeps finds the
# program linked with (the ncurses runtime's libtinfo, the C runtime), so
# they follow the build, and libansilove1, which the program loads when it
# draws a picture (dpkg-shlibdeps cannot see that); graphviz and lp are only
# suggested, for "kestrel graph" and the printed listings.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KESTREL_MAINTAINER})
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
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libansilove1 (>= 1.3)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ncurses-term")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "graphviz, cups-client | lpr")
set(CPACK_STRIP_FILES ON)
# The package installs where the build was configured to (the Makefile's
# "package" configures /usr), so that the manual page names the right
# documentation directory.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
include(CPack)
