# The Debian packages, one per install component:
#   brellix-cli  the lister brellix-dump, with no Qt at all;
#   brellix      the window and the PDF writer behind brellix-dump --pdf.
# Depends come from the binaries (dpkg-shlibdeps); the binaries are stripped.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "brellix")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${BRELLIX_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${BRELLIX_HOMEPAGE_ADDRESS}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
if(NOT CMAKE_STRIP)
  message(FATAL_ERROR "The packages need strip (binutils)")
endif()
set(CPACK_BRELLIX_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/StripPackagedPrograms.cmake"
                            "${CMAKE_CURRENT_LIST_DIR}/OpenPackagedFolders.cmake")
# Each package has a summary of its own; a shared one would be put in front of both.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BRELLIX_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "graphics")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE "xz")

set(CPACK_DEBIAN_CLI_PACKAGE_NAME "brellix-cli")
set(CPACK_DEBIAN_CLI_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_CLI_PACKAGE_SUGGESTS "brellix")
set(CPACK_DEBIAN_CLI_DESCRIPTION "TIFF tag structure lister for the command line
brellix-dump checks the header and the byte order of a TIFF file, walks its
chain of pages (image file directories) and lists every entry of a page with
its file position, tag number, label, value, type, count and value position,
as a table or as JSON.

This package holds the lister alone and needs no graphical libraries. The
brellix package adds the window and the PDF writer behind brellix-dump --pdf.")

set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME "brellix")
# The window and the report ask for Windows fonts (Arial, Courier New, Times
# New Roman), which fontconfig maps to the metric-compatible Liberation fonts.
# The PDF writer is started by brellix-dump with the lister's own arguments, so
# the two come in one version.
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_COMPONENT_WINDOW_DEPENDS cli)
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_WINDOW_PACKAGE_SUGGESTS "gnome-calculator | kcalc | mate-calc | galculator | qalculate-gtk | x11-apps, libtiff-tools")
set(CPACK_DEBIAN_WINDOW_DESCRIPTION "TIFF tag structure inspector with a Qt window
Brellix reader checks the header and the byte order of a TIFF file, walks its
chain of pages (image file directories) and lists one page at a time: every
entry with its file position, tag number, label, value, type, count and value
position, in decimal or hexadecimal. It prints the listing as a ruled report
and overwrites the text of an ASCII tag in place, checked against the file
first.

This package holds the window and the PDF writer behind brellix-dump --pdf;
brellix-dump itself is in brellix-cli.")

if(BRELLIX_BUILD_GUI)
  set(CPACK_COMPONENTS_ALL cli window)
else()
  set(CPACK_COMPONENTS_ALL cli)
endif()
include(CPack)
