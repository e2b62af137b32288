#pragma once

// What the tests can make of a file's permission bits on this system.

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// Whether the tests run as the superuser (root on Linux), who may mount file
// systems; never on Windows.
inline bool isSuperuser()
{
#ifdef Q_OS_UNIX
    return ::geteuid() == 0;
#else
    return false;
#endif
}

// Whether taking a permission bit away keeps the tests themselves from
// reading or writing: not for the superuser, and not on Windows, where the
// bits Qt sets do not restrict what a file's owner may do.
inline bool permissionBitsHold()
{
#ifdef Q_OS_UNIX
    return !isSuperuser();
#else
    return false;
#endif
}
