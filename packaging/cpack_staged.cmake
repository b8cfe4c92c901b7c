# SPDX-FileCopyrightText: 2026 The Pulzan32 developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Run by cpack on the installed tree before it is packed: the directories the
# installation made take the builder's umask, so they are set to 0755 here.
file(CHMOD_RECURSE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}"
     DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                           WORLD_READ WORLD_EXECUTE)
