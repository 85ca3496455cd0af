# SPDX-License-Identifier: MIT
# A Debian package: `cpack -G DEB` in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME baroalt)
set(CPACK_PACKAGE_VENDOR "The baroalt developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "altitude and barometric pressure calculator")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${BAROALT_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The baroalt developers <baroalt@users.noreply.github.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_PACKAGE_DESCRIPTION
"A small, exact desktop calculator with a Japanese window that converts
between altitude above sea level and barometric pressure by the standard
barometric formula (temperature gradient 0.0065 K/m; unless given,
1013.25 hPa at sea level and 15 °C at the altitude typed), and a
command-line companion, baroalt-cli, that runs the same calculation for
scripts.")
# Libraries from the binaries themselves; the font the window is laid out
# for; Qt's own texts in Japanese.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, qt6-translations-l10n")
# Every time stamp in the package is the time of the newest entry of the
# Debian changelog, as Debian's own builds take it, unless SOURCE_DATE_EPOCH is
# set when cpack runs: the same sources give the same package whatever tools
# the machine has (git or not).
file(STRINGS ${PROJECT_SOURCE_DIR}/data/changelog.Debian.in trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ([0-9]+):([0-9]+):([0-9]+) \\+0000$")
  message(FATAL_ERROR "data/changelog.Debian.in: the newest entry's date is not 'Day, DD Mon YYYY HH:MM:SS +0000'")
endif()
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
# Days since 1970-01-01 of a date in the Gregorian calendar, with the year
# starting in March so that the leap day comes last.
set(year ${CMAKE_MATCH_3})
if(month LESS 2)
  math(EXPR year "${year} - 1")
endif()
math(EXPR day_of_year "(153 * ((${month} + 10) % 12) + 2) / 5 + ${CMAKE_MATCH_1} - 1")
math(EXPR days "${year} * 365 + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${day_of_year} - 719468")
math(EXPR BAROALT_PACKAGE_EPOCH "${days} * 86400 + ${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/PackageTime.cmake.in ${PROJECT_BINARY_DIR}/PackageTime.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/PackageTime.cmake)
include(CPack)
