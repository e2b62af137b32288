#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;
class Appearance;

// Every colour role of the two schemes: X(role).
#define RUDOZU_COLOR_ROLES(X)                                                                      \
    X(primary)                                                                                     \
    X(onPrimary)                                                                                   \
    X(primaryContainer)                                                                            \
    X(onPrimaryContainer)                                                                          \
    X(secondary)                                                                                   \
    X(onSecondary)                                                                                 \
    X(secondaryContainer)                                                                          \
    X(onSecondaryContainer)                                                                        \
    X(tertiary)                                                                                    \
    X(onTertiary)                                                                                  \
    X(tertiaryContainer)                                                                           \
    X(onTertiaryContainer)                                                                         \
    X(error)                                                                                       \
    X(onError)                                                                                     \
    X(errorContainer)                                                                              \
    X(onErrorContainer)                                                                            \
    X(surface)                                                                                     \
    X(onSurface)                                                                                   \
    X(surfaceContainerHighest)                                                                     \
    X(onSurfaceVariant)                                                                            \
    X(outline)                                                                                     \
    X(outlineVariant)                                                                              \
    X(shadow)                                                                                      \
    X(scrim)                                                                                       \
    X(inverseSurface)                                                                              \
    X(onInverseSurface)                                                                            \
    X(inversePrimary)

// One fixed Material 3 colour scheme: a brightness and opaque ARGB roles.
struct MaterialScheme
{
    bool dark;
#define RUDOZU_DECLARE_ROLE(role) QRgb role;
    RUDOZU_COLOR_ROLES(RUDOZU_DECLARE_ROLE)
#undef RUDOZU_DECLARE_ROLE
};

// The application's colours. QML reads the roles by name (Theme.primary,
// Theme.surface, ...); a switch between light and dark blends over 200 ms.
class MaterialTheme : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(MaterialTheme)
    Q_PROPERTY(bool dark READ isDark NOTIFY darkChanged FINAL)
#define RUDOZU_ROLE_PROPERTY(role) Q_PROPERTY(QColor role READ role NOTIFY colorsChanged FINAL)
    RUDOZU_COLOR_ROLES(RUDOZU_ROLE_PROPERTY)
#undef RUDOZU_ROLE_PROPERTY

public:
    static constexpr int transitionMs = 200;

    static const MaterialScheme &light();
    static const MaterialScheme &dark();

    // No default argument: QML would construct its own singleton instead of
    // calling create().
    explicit MaterialTheme(QObject *parent);

    // Hands `theme` to the QML singleton of `engine`; the caller keeps it.
    static void provide(QQmlEngine &engine, MaterialTheme *theme);
    // The theme provided to `engine`, or a light one of the engine's own.
    static MaterialTheme *create(QQmlEngine *engine, QJSEngine *);

    // Follows the desktop's light/dark choice from now on.
    void follow(Appearance *appearance);

    [[nodiscard]] bool isDark() const
    {
        return m_dark;
    }
    // Switches scheme; animated unless told otherwise (start-up must not fade).
    void setDark(bool dark, bool animated = true);
    // The scheme in force, whatever a transition still shows.
    [[nodiscard]] const MaterialScheme &scheme() const
    {
        return m_dark ? dark() : light();
    }

    // The toolkit's palette in the colours of `scheme`, for what Qt Quick
    // draws in its own style rather than in Material (the file dialogs'
    // frame, folder bar and rows): surfaces, text on them and the primary
    // colour as the highlight, under which the text stays the surface's own.
    [[nodiscard]] static QPalette palette(const MaterialScheme &scheme);

#define RUDOZU_ROLE_GETTER(role)                                                                   \
    [[nodiscard]] QColor role() const                                                              \
    {                                                                                              \
        return roleColor(&MaterialScheme::role);                                                   \
    }
    RUDOZU_COLOR_ROLES(RUDOZU_ROLE_GETTER)
#undef RUDOZU_ROLE_GETTER

Q_SIGNALS:
    void darkChanged();
    void colorsChanged();

private:
    [[nodiscard]] QColor roleColor(QRgb MaterialScheme::*role) const;

    bool m_dark = false;
    MaterialScheme m_from = light(); // where the running transition started
    double m_progress = 1.0; // 0 = m_from, 1 = the current scheme
    QVariantAnimation m_transition;
};
