#pragma once

// The types of core that the views name, registered in the QML module. Core
// itself knows nothing of QML.

#include "chaintotals.h"
#include "countdowntimerwidgetstate.h"
#include "exportdialogstate.h"
#include "mainwidgetstate.h"
#include "settings.h"
#include "timerrowmodel.h"

#include <QtQml/qqml.h>

struct ChainSummaryForeign
{
    Q_GADGET
    QML_FOREIGN(ChainSummary)
    QML_NAMED_ELEMENT(ChainSummary)
    QML_UNCREATABLE("Owned by the main screen's state")
};

struct CountdownTimerWidgetStateForeign
{
    Q_GADGET
    QML_FOREIGN(CountdownTimerWidgetState)
    QML_NAMED_ELEMENT(CountdownTimerWidgetState)
    QML_UNCREATABLE("Rows are created by the main screen's state")
};

struct ExportDialogStateForeign
{
    Q_GADGET
    QML_FOREIGN(ExportDialogState)
    QML_NAMED_ELEMENT(ExportDialogState)
    QML_UNCREATABLE("Opened by the main screen's export")
};

struct MainWidgetStateForeign
{
    Q_GADGET
    QML_FOREIGN(MainWidgetState)
    QML_NAMED_ELEMENT(MainWidgetState)
    QML_UNCREATABLE("Created by the application root")
};

struct SettingsNotifierForeign
{
    Q_GADGET
    QML_FOREIGN(SettingsNotifier)
    QML_NAMED_ELEMENT(SettingsNotifier)
    QML_UNCREATABLE("Reached through the application's services")
};

struct TimerRowModelForeign
{
    Q_GADGET
    QML_FOREIGN(TimerRowModel)
    QML_NAMED_ELEMENT(TimerRowModel)
    QML_UNCREATABLE("Owned by the main screen's state")
};
