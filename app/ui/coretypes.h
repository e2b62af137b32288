/*
 * Registers core types with QML from outside, through one empty struct for each, so that views can
 * name them in properties and use their enums. Instances come from C++ alone: creating one in QML
 * fails with the text given here.
 */
#pragma once

// The types of core that the views name, registered in the QML module. Core
// itself knows nothing of QML.

#include "chainsummary.h"
#include "timerrow.h"
#include "exportmodel.h"
#include "maincontroller.h"
#include "appsettings.h"
#include "timerrowmodel.h"

#include <QtQml/qqml.h>

struct ChainSummaryForeign
{
    // Q_GADGET gives the struct the meta-object in which the QML macros record the registration;
    // QML_FOREIGN points it at the core type, so the struct itself needs no members.
    Q_GADGET
    QML_FOREIGN(ChainSummary)
    QML_NAMED_ELEMENT(ChainSummary)
    QML_UNCREATABLE("Owned by the main screen's state")
};

struct TimerRowForeign
{
    Q_GADGET
    QML_FOREIGN(TimerRow)
    QML_NAMED_ELEMENT(TimerRow)
    QML_UNCREATABLE("Rows are created by the main screen's state")
};

struct ExportModelForeign
{
    Q_GADGET
    QML_FOREIGN(ExportModel)
    QML_NAMED_ELEMENT(ExportModel)
    QML_UNCREATABLE("Opened by the main screen's export")
};

struct MainControllerForeign
{
    Q_GADGET
    QML_FOREIGN(MainController)
    QML_NAMED_ELEMENT(MainController)
    QML_UNCREATABLE("Created by the application root")
};

struct AppSettingsForeign
{
    Q_GADGET
    QML_FOREIGN(AppSettings)
    QML_NAMED_ELEMENT(AppSettings)
    QML_UNCREATABLE("Reached through the application's services")
};

struct TimerRowModelForeign
{
    Q_GADGET
    QML_FOREIGN(TimerRowModel)
    QML_NAMED_ELEMENT(TimerRowModel)
    QML_UNCREATABLE("Owned by the main screen's state")
};
