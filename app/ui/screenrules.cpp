#include "screenrules.h"

#include <QQmlEngine>

#include <algorithm>
#include <cmath>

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
    return engine.singletonInstance<ScreenRules *>(qmlTypeId("Rudozu", 1, 0, "ScreenRules"));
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
    return std::clamp<qreal>(offeredWidth / kTimeDisplayMaxWidth, 0.5, 1.0);
}

qreal ScreenRules::centredScrollY(
    qreal itemY, qreal itemHeight, qreal viewHeight, qreal contentHeight)
{
    const qreal wanted = itemY + itemHeight / 2 - viewHeight / 2;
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
    return width > 0 && std::abs(offset) > width * kSwipeThreshold;
}
