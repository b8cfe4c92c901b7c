# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Configures and builds the clang build of the fuzz targets (run by the test
# fuzz.build): cmake -DSOURCE=... -DBINARY=... -DCXX=... -DGENERATOR=...
# [-DMAKE_PROGRAM=...] [-DLAUNCHER=ccache] -P build.cmake
set(args -S ${SOURCE} -B ${BINARY} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX})
if(MAKE_PROGRAM)
    list(APPEND args -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM})
endif()
if(LAUNCHER)
    list(APPEND args -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
if(NOT EXISTS ${BINARY}/CMakeCache.txt)
    execute_process(COMMAND ${CMAKE_COMMAND} ${args} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "configuring the fuzz targets failed")
    endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} -j2 RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "building the fuzz targets failed")
endif()
