# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The distribution's hardening flags, as Debian builds its own packages: the
# game reads files other users can write (a shared score table, pad mappings,
# sound files), so a fault in a reader must not become a way in.
#
# Where dpkg-buildflags exists, the flags are what it adds for
# DEB_BUILD_MAINT_OPTIONS=hardening=+all over hardening=-all, so that each
# release gets its own (source fortification, the stack protector, format
# checks, read-only relocations and immediate binding; more on newer
# releases) and nothing else of its defaults (-O2, -g, its prefix map) comes
# in. A packager's DEB_BUILD_MAINT_OPTIONS is read after hardening=+all, so
# "hardening=-bindnow" there still takes a feature out; and the flags go in
# front of CMAKE_CXX_FLAGS and the linker flags (where CXXFLAGS and LDFLAGS
# land), so a packager's own flag of the same kind comes later on the
# command line and wins. PULZAN_HARDENING=OFF leaves them all out.
#
# Only optimised builds take them (source fortification needs optimisation
# and warns without it), and not the sanitizer build, whose run-time checks
# would be bypassed by the fortified functions. PULZAN_HARDENING_FLAGS holds
# what was added, for the tests.
option(PULZAN_HARDENING "Build optimised builds with the distribution's hardening flags (from dpkg-buildflags)" ON)

# pulzan_dpkg_buildflags(VAR MAINT_OPTIONS FLAGS...): the flags dpkg-buildflags
# gives for each of FLAGS (CPPFLAGS, CXXFLAGS, LDFLAGS) under MAINT_OPTIONS,
# as one list.
function(pulzan_dpkg_buildflags var maint_options)
    set(all "")
    foreach(kind IN LISTS ARGN)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${maint_options}"
                    ${PULZAN_DPKG_BUILDFLAGS} --get ${kind}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE status ERROR_VARIABLE error)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed: ${error}")
        endif()
        separate_arguments(flags UNIX_COMMAND "${flags}")
        list(APPEND all ${flags})
    endforeach()
    set(${var} "${all}" PARENT_SCOPE)
endfunction()

# pulzan_hardening_flags(VAR FLAGS...): what hardening=+all adds for FLAGS.
# dpkg-buildflags reads only the last "hardening=" item of the options, so a
# packager's item is joined to ours as "hardening=+all,<theirs>".
function(pulzan_hardening_flags var)
    separate_arguments(items UNIX_COMMAND "$ENV{DEB_BUILD_MAINT_OPTIONS}")
    set(packager "")
    set(others "")
    foreach(item IN LISTS items)
        if(item MATCHES "^hardening=(.*)$")
            set(packager ",${CMAKE_MATCH_1}")
        else()
            string(APPEND others " ${item}")
        endif()
    endforeach()
    pulzan_dpkg_buildflags(hardened "hardening=+all${packager}${others}" ${ARGN})
    pulzan_dpkg_buildflags(plain "hardening=-all${others}" ${ARGN})
    if(plain)
        list(REMOVE_ITEM hardened ${plain})
    endif()
    set(${var} "${hardened}" PARENT_SCOPE)
endfunction()

set(PULZAN_HARDENING_FLAGS "" CACHE INTERNAL "The hardening flags this build added")
string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
if(PULZAN_HARDENING AND NOT PULZAN_SANITIZE AND build_type MATCHES "^(RELEASE|RELWITHDEBINFO|MINSIZEREL)$")
    find_program(PULZAN_DPKG_BUILDFLAGS dpkg-buildflags)
    if(PULZAN_DPKG_BUILDFLAGS)
        pulzan_hardening_flags(hardening_compile CPPFLAGS CXXFLAGS)
        pulzan_hardening_flags(hardening_link LDFLAGS)
        list(JOIN hardening_compile " " hardening_compile)
        list(JOIN hardening_link " " hardening_link)
        string(STRIP "${hardening_compile} ${CMAKE_CXX_FLAGS}" CMAKE_CXX_FLAGS)
        foreach(kind EXE SHARED MODULE)
            string(STRIP "${hardening_link} ${CMAKE_${kind}_LINKER_FLAGS}" CMAKE_${kind}_LINKER_FLAGS)
        endforeach()
        set(PULZAN_HARDENING_FLAGS "${hardening_compile} ${hardening_link}" CACHE INTERNAL
            "The hardening flags this build added")
        message(STATUS "Hardening flags from dpkg-buildflags: ${PULZAN_HARDENING_FLAGS}")
    else()
        message(STATUS "No dpkg-buildflags: built without the distribution's hardening flags")
    endif()
endif()
