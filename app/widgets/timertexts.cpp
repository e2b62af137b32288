#include "timertexts.h"

// English until the string tables are in.
QString defaultTimerName(int number)
{
    return QStringLiteral("Timer %1").arg(number);
}

QString timerCompleteTitle()
{
    return QStringLiteral("Timer Complete");
}
