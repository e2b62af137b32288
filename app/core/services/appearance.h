#pragma once

#include <QObject>

// The desktop's light/dark preference.
class Appearance : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    [[nodiscard]] virtual bool prefersDark() const = 0;
    // Waits for a preference still being asked for: called once, just
    // before the first frame, which is to have the right colours.
    virtual void settle() { }

Q_SIGNALS:
    void prefersDarkChanged();
};

// An appearance that tests and platforms without a desktop setting drive.
class FixedAppearance final : public Appearance
{
    Q_OBJECT

public:
    using Appearance::Appearance;
    [[nodiscard]] bool prefersDark() const override { return m_dark; }
    void setPrefersDark(bool dark)
    {
        if (dark == m_dark)
            return;
        m_dark = dark;
        Q_EMIT prefersDarkChanged();
    }

private:
    bool m_dark = false;
};
