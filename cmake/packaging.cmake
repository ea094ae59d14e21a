# What `cmake --install` puts where (the usual GNU folders), and the Debian
# package that CPack makes of it (`cpack -G DEB` in the build folder).
include(GNUInstallDirs)

set(EGYPTIAN_MAINTAINER "egyptian developers <egyptian@example.org>")

# The Debian changelog wants the date as RFC 2822 writes it, weekday first:
# the weekday of EGYPTIAN_RELEASE_DATE by Zeller's congruence.
string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" _egyptian_date "${EGYPTIAN_RELEASE_DATE}")
if(NOT _egyptian_date)
  message(FATAL_ERROR "EGYPTIAN_RELEASE_DATE must be YYYY-MM-DD: ${EGYPTIAN_RELEASE_DATE}")
endif()
math(EXPR _year "${CMAKE_MATCH_1}")
math(EXPR _month "1${CMAKE_MATCH_2} - 100")
math(EXPR _day "1${CMAKE_MATCH_3} - 100")
set(_zeller_year ${_year})
set(_zeller_month ${_month})
if(_month LESS 3)
  math(EXPR _zeller_year "${_year} - 1")
  math(EXPR _zeller_month "${_month} + 12")
endif()
math(EXPR _weekday "(${_day} + 13 * (${_zeller_month} + 1) / 5 + ${_zeller_year} + ${_zeller_year} / 4 - ${_zeller_year} / 100 + ${_zeller_year} / 400) % 7")
set(_weekday_names "Sat;Sun;Mon;Tue;Wed;Thu;Fri")
list(GET _weekday_names ${_weekday} _weekday_name)
math(EXPR _month_index "${_month} - 1")
set(_month_names "Jan;Feb;Mar;Apr;May;Jun;Jul;Aug;Sep;Oct;Nov;Dec")
list(GET _month_names ${_month_index} _month_name)
set(EGYPTIAN_CHANGELOG_DATE "${_weekday_name}, ${CMAKE_MATCH_3} ${_month_name} ${_year} 00:00:00 +0000")

# The manual page and the changelog carry the version and the date; Debian
# keeps both compressed, and -n leaves the time out of the files, so that the
# same sources give the same bytes.
configure_file(${PROJECT_SOURCE_DIR}/egyptian.1.in ${CMAKE_CURRENT_BINARY_DIR}/egyptian.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
set(EGYPTIAN_MANUAL ${CMAKE_CURRENT_BINARY_DIR}/egyptian.1.gz)
set(EGYPTIAN_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
foreach(compressed ${EGYPTIAN_MANUAL} ${EGYPTIAN_CHANGELOG})
  string(REGEX REPLACE "\\.gz$" "" plain ${compressed})
  add_custom_command(OUTPUT ${compressed} COMMAND gzip -9 -n -c ${plain} > ${compressed} DEPENDS ${plain})
endforeach()
add_custom_target(egyptian_manual ALL DEPENDS ${EGYPTIAN_MANUAL} ${EGYPTIAN_CHANGELOG})
if(EGYPTIAN_WITH_BATCH)
  set(EGYPTIAN_BATCH_MANUAL ${CMAKE_CURRENT_BINARY_DIR}/egyptian-batch.1.gz)
  add_custom_command(OUTPUT ${EGYPTIAN_BATCH_MANUAL}
    COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/egyptian-batch.1 > ${EGYPTIAN_BATCH_MANUAL}
    DEPENDS ${PROJECT_SOURCE_DIR}/egyptian-batch.1)
  add_custom_target(egyptian_batch_manual ALL DEPENDS ${EGYPTIAN_BATCH_MANUAL})
endif()

# `cmake --install <build> --strip` strips the binary; the package is always
# stripped. The documentation is the user's: the manual page, the licence
# terms as Debian reads them, and the changelog.
install(TARGETS egyptian RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${EGYPTIAN_MANUAL} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${EGYPTIAN_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(EGYPTIAN_WITH_BATCH)
  install(TARGETS egyptian-batch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${EGYPTIAN_BATCH_MANUAL} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME egyptian)
set(CPACK_PACKAGE_CONTACT "${EGYPTIAN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "minimal-length expansions of a fraction into unit fractions")
set(CPACK_PACKAGE_DESCRIPTION
    "An interactive console program that finds the smallest n for which\n\
1/x1 + ... + 1/xn = P/Q has solutions in positive integers under the\n\
constraints chosen (type, parity, bounds), then lists every solution of that\n\
length page by page and ends with a summary. It reads one answer per line\n\
from standard input, so that scripts can drive it. Integers are exact and of\n\
any size. egyptian-batch takes the problem on its command line and writes\n\
the results as text, CSV or JSON Lines, with an estimate of a search's cost.")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# dpkg-shlibdeps turns the libraries that the binary needs (NTL, GMP, FLINT,
# the C++ runtime) into the package's dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
