# Run by CPack on the staged files before it makes the packages: the Depends
# of the library's package, from dpkg-shlibdeps run on the library as CPack
# runs it on the programs. (CPack's own run would also give the package a
# postinst calling ldconfig, where Debian wants the package's ldconfig
# trigger, which it has.)
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*/libbrellix.so.*.*.*")
if(NOT staged)
  return()
endif()
set(work "${CPACK_TEMPORARY_DIRECTORY}/../library-depends")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}/debian")
file(WRITE "${work}/debian/control" "")
execute_process(COMMAND dpkg-shlibdeps -O ${staged} WORKING_DIRECTORY "${work}"
                OUTPUT_VARIABLE found RESULT_VARIABLE failed ERROR_VARIABLE why OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE_RECURSE "${work}")
if(failed)
  message(FATAL_ERROR "dpkg-shlibdeps on ${staged}: ${why}")
endif()
string(REGEX REPLACE "^shlibs:Depends=" "" depends "${found}")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_DEPENDS "${depends}")
