# SPDX-License-Identifier: MIT
# Debian's cross compiler for `triplet` (g++-<triplet> from the archive). What
# is built for the tests runs under qemu-user with that machine's C library.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${processor})
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${triplet})
# Libraries and packages of the target only; headers may come from /usr/include
# as well, where GoogleTest's headers live for every machine.
set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# qemu-user ships qemu-<cpu>, qemu-user-static qemu-<cpu>-static.
find_program(BAROALT_QEMU NAMES qemu-${qemu_cpu} qemu-${qemu_cpu}-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BAROALT_QEMU} -L /usr/${triplet})
