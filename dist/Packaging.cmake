# The Debian packages, one per install component:
#   libbrellix0     the shared library libbrellix.so.0 (component library);
#   libbrellix-dev  its headers, the libbrellix.so link, brellix.pc and the
#                   CMake package (component dev);
#   python3-brellix the Python module brellix (component python);
#   brellix-cli     the lister brellix-dump, with no Qt at all;
#   brellix         the window and the PDF writer behind brellix-dump --pdf.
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
                            "${CMAKE_CURRENT_LIST_DIR}/OpenPackagedFolders.cmake"
                            "${CMAKE_CURRENT_LIST_DIR}/LibraryDepends.cmake")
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

# The programs find libbrellix.so.0 in the build tree, where dpkg-shlibdeps
# knows no package of it: each program's package depends on the library of
# its own version instead (the component dependencies below), as the
# programs use the library's internals, which change from one version to
# the next.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${PROJECT_BINARY_DIR}/library")

set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME "libbrellix${BRELLIX_ABI_VERSION}")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION "libs")
# Depends from LibraryDepends.cmake; the ldconfig trigger, shlibs and symbols files from here.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SHLIBDEPS OFF)
set(brellix_control ${PROJECT_BINARY_DIR}/dist/control)
file(WRITE ${brellix_control}/triggers "activate-noawait ldconfig\n")
# Programs that use only the public API (version node BRELLIX_${BRELLIX_ABI_VERSION}) run with this
# version or a later one of the same soname.
file(WRITE ${brellix_control}/shlibs "libbrellix ${BRELLIX_ABI_VERSION} libbrellix${BRELLIX_ABI_VERSION} (>= ${PROJECT_VERSION})\n")
file(WRITE ${brellix_control}/symbols
     "libbrellix.so.${BRELLIX_ABI_VERSION} libbrellix${BRELLIX_ABI_VERSION} #MINVER#\n"
     "* Build-Depends-Package: libbrellix-dev\n"
     " (symver)BRELLIX_${BRELLIX_ABI_VERSION} ${PROJECT_VERSION}\n"
     " (symver)BRELLIX_PRIVATE_${PROJECT_VERSION} ${PROJECT_VERSION}\n")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${brellix_control}/shlibs ${brellix_control}/symbols ${brellix_control}/triggers)
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION "TIFF tag structure facts, check and byte map (shared library)
libbrellix reads TIFF and BigTIFF files as Brellix reader does: their pages
and every directory reached from them (SubIFDs, Exif, GPS and
Interoperability IFDs), each entry with its file position, tag, name, type,
count, value position, decoded values and their meaning; the structure
check's findings with code, severity, byte position, rule and hint; and the
map of what every byte of the file is.

This package holds the shared library; libbrellix-dev holds what programs
are built with.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME "libbrellix-dev")
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION "libdevel")
set(CPACK_COMPONENT_DEV_DEPENDS library)
set(CPACK_DEBIAN_DEV_DESCRIPTION "TIFF tag structure facts, check and byte map (development files)
libbrellix reads TIFF and BigTIFF files as Brellix reader does: their pages
and directories, each entry with its file position, tag, name, type, count,
value position, values and meaning, the structure check's findings and the
map of what every byte of the file is.

This package holds the C++20 headers (brellix/brellix.h), the link to the
shared library, the pkg-config file brellix.pc and the CMake package
Brellix (find_package(Brellix), target Brellix::brellix).")

set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME "python3-brellix")
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION "python")
set(CPACK_COMPONENT_PYTHON_DEPENDS library)
# The module's file name holds the interpreter's version; it is compiled and cleaned as Debian's modules are.
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
    "python3 (>= ${BRELLIX_PYTHON_VERSION}~), python3 (<< ${BRELLIX_PYTHON_NEXT_VERSION})")
set(CPACK_DEBIAN_PYTHON_PACKAGE_RECOMMENDS "python3-numpy")
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/python3-brellix.postinst ${brellix_control}/python/postinst COPYONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/python3-brellix.prerm ${brellix_control}/python/prerm COPYONLY)
set(CPACK_DEBIAN_PYTHON_PACKAGE_CONTROL_EXTRA ${brellix_control}/python/postinst ${brellix_control}/python/prerm)
set(CPACK_DEBIAN_PYTHON_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PYTHON_DESCRIPTION "TIFF tag structure facts, check and byte map for Python
The Python module brellix reads TIFF and BigTIFF files as Brellix reader does:
brellix.open(path) gives their pages and every directory reached from them,
each entry with its file position, tag, name, type, count, value position,
values (NumPy arrays where there are many) and meaning; brellix.check(path)
gives the structure check's findings and brellix.map(path) what every byte
is. The attributes are named as brellix-dump's JSON keys.")

set(CPACK_DEBIAN_CLI_PACKAGE_NAME "brellix-cli")
set(CPACK_COMPONENT_CLI_DEPENDS library)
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
set(CPACK_COMPONENT_WINDOW_DEPENDS cli library)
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

set(CPACK_COMPONENTS_ALL library dev cli)
if(TARGET brellix_python)
  list(APPEND CPACK_COMPONENTS_ALL python)
endif()
if(BRELLIX_BUILD_GUI)
  list(APPEND CPACK_COMPONENTS_ALL window)
endif()
include(CPack)
