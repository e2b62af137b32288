/*
 * Computes layout sizes, scroll positions and gesture decisions purely from the arguments. The
 * only state is the animations switch, which C++ code can reach through of() on the very instance
 * that QML uses.
 */
#include "screenrules.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <algorithm>
#include <cmath>
#include <memory>

ScreenRules::ScreenRules(QObject *parent)
    : QObject(parent)
{ }

void ScreenRules::setAnimations(bool enabled)
{
    if (enabled == m_animations)
        return;
    m_animations = enabled;
    Q_EMIT animationsChanged();
}

ScreenRules *ScreenRules::of(QQmlEngine &engine)
{
    // Asked of QML, which makes the engine's instance on first use.
    QQmlComponent reader(&engine);
    reader.setData(
        "import QtQml\nimport Rudozu\nQtObject { property QtObject rules: ScreenRules }", QUrl());
    // The reader object is deleted on return, but the singleton it points to belongs to the engine
    // and stays. If the reader cannot be created, the result is null.
    const std::unique_ptr<QObject> read(reader.create());
    return read ? qobject_cast<ScreenRules *>(read->property("rules").value<QObject *>()) : nullptr;
}

bool ScreenRules::isWide(qreal windowWidth)
{
    return windowWidth > kWideThreshold;
}

qreal ScreenRules::timeDisplayWidth(qreal offeredWidth)
{
    return std::clamp<qreal>(offeredWidth, kTimeDisplayMinWidth, kTimeDisplayMaxWidth);
}

qreal ScreenRules::timeDisplayScale(qreal offeredWidth)
{
    // An offered width of 120 gives 0.67; from 90 down the factor stays at 0.5.
    return std::clamp<qreal>(offeredWidth / kTimeDisplayMaxWidth, 0.5, 1.0);
}

qreal ScreenRules::centredScrollY(
    qreal itemY, qreal itemHeight, qreal viewHeight, qreal contentHeight)
{
    const qreal wanted = itemY + itemHeight / 2 - viewHeight / 2;
    // Content shorter than the view would make this negative, and std::clamp needs an upper bound
    // that is not below the lower. Item at 500, height 100, view 400, content 1000: wanted 350,
    // last 600, result 350.
    const qreal last = std::max<qreal>(0, contentHeight - viewHeight);
    return std::clamp<qreal>(wanted, 0, last);
}

QString ScreenRules::singleLine(const QString &text)
{
    QString line = text;
    for (QChar &c : line) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return line;
}

bool ScreenRules::canReorder(int rowCount)
{
    return rowCount > 1;
}

bool ScreenRules::canSwipe(int rowCount, bool isRunning)
{
    return rowCount > 1 && !isRunning;
}

bool ScreenRules::swipeRemoves(qreal offset, qreal width)
{
    // Without the width check, a row of width 0 would be removed at the slightest offset. At width
    // 300 an offset of 150 keeps the row, 151 or -151 removes it.
    return width > 0 && std::abs(offset) > width * kSwipeThreshold;
}
