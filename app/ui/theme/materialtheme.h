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

// The sizes and strengths the views draw with, beside the colours: X(type,
// token, value). QML reads them as constants (Theme.fontTitleLarge, ...);
// a view file writes no font size, radius, gap or opacity of its own.
//
// Type scale, pixel sizes named after the Material 3 roles; the two "Dense"
// steps are this program's own, one pixel or two under the role they follow:
//   fontDisplayMedium 45    the countdown's digits at their full width
//   fontTitleLarge 22       dialog titles, the list's name, wheel numbers
//   fontTitleLargeDense 20  the drawer's heading, the tutorial's skip button
//   fontTitleMedium 16      a setting's name, a timer's name
//   fontBodyLarge 16        longer text on a dialog's surface
//   fontBodyMedium 14       dialog text, snackbar, drawer entries
//   fontLabelLarge 14       short labels beside controls
//   fontBodyMediumDense 13  the chain's totals, the line under the title
//   fontBodySmall 12        error lines, version and copyright, durations
//   fontLabelMedium 12      shortcut hints
// Icons: iconSmall 16 (inline, beside text), iconMedium 24 (buttons, entries).
// Radii (Material 3 shape scale): radiusHairline 2 (markers, tick boxes),
//   radiusExtraSmall 4 (text buttons, focus rings, snackbar), radiusSmall 8
//   (the countdown box, the wheel's band), radiusMedium 12 (cards),
//   radiusLarge 16, radiusExtraLarge 28 (dialogs, the floating button).
// Spacing steps: spacingHairline 2, spacingExtraSmall 4, spacingSmallish 6,
//   spacingSmall 8, spacingMedium 12, spacingLarge 16, spacingExtraLarge 24;
//   dialogMargin 24 is kept free between a dialog and each side of the window.
// State layers: a tint of the content colour over a control, at
//   stateHoverOpacity 0.08 while hovered and statePressOpacity 0.12 while
//   pressed or stateFocusOpacity 0.12 while it has the keyboard's focus
//   (StateLayer.qml holds the one rule). disabledOpacity 0.38 for disabled
//   content, scrimOpacity 0.32 behind a modal dialog, shadowOpacity 0.07 for
//   each ring of a shadow (Shadow.qml), shadeOpacity 0.83 for the tutorial's
//   shade around what it shows, handleOpacity 0.5 for the drag handle's icon.
// onShade is the colour of text and rings drawn on the tutorial's shade:
//   white in both schemes, as the shade is dark in both.
#define RUDOZU_SIZE_TOKENS(X)                                                                      \
    X(int, fontDisplayMedium, 45)                                                                  \
    X(int, fontTitleLarge, 22)                                                                     \
    X(int, fontTitleLargeDense, 20)                                                                \
    X(int, fontTitleMedium, 16)                                                                    \
    X(int, fontBodyLarge, 16)                                                                      \
    X(int, fontBodyMedium, 14)                                                                     \
    X(int, fontLabelLarge, 14)                                                                     \
    X(int, fontBodyMediumDense, 13)                                                                \
    X(int, fontBodySmall, 12)                                                                      \
    X(int, fontLabelMedium, 12)                                                                    \
    X(int, iconSmall, 16)                                                                          \
    X(int, iconMedium, 24)                                                                         \
    X(int, radiusHairline, 2)                                                                      \
    X(int, radiusExtraSmall, 4)                                                                    \
    X(int, radiusSmall, 8)                                                                         \
    X(int, radiusMedium, 12)                                                                       \
    X(int, radiusLarge, 16)                                                                        \
    X(int, radiusExtraLarge, 28)                                                                   \
    X(int, spacingHairline, 2)                                                                     \
    X(int, spacingExtraSmall, 4)                                                                   \
    X(int, spacingSmallish, 6)                                                                     \
    X(int, spacingSmall, 8)                                                                        \
    X(int, spacingMedium, 12)                                                                      \
    X(int, spacingLarge, 16)                                                                       \
    X(int, spacingExtraLarge, 24)                                                                  \
    X(int, dialogMargin, 24)                                                                       \
    X(double, stateHoverOpacity, 0.08)                                                             \
    X(double, statePressOpacity, 0.12)                                                             \
    X(double, stateFocusOpacity, 0.12)                                                             \
    X(double, disabledOpacity, 0.38)                                                               \
    X(double, scrimOpacity, 0.32)                                                                  \
    X(double, shadowOpacity, 0.07)                                                                 \
    X(double, shadeOpacity, 0.83)                                                                  \
    X(double, handleOpacity, 0.5)

// One fixed Material 3 colour scheme: a brightness and opaque ARGB roles.
struct MaterialScheme
{
    bool dark;
#define RUDOZU_DECLARE_ROLE(role) QRgb role;
    RUDOZU_COLOR_ROLES(RUDOZU_DECLARE_ROLE)
#undef RUDOZU_DECLARE_ROLE
};

// The application's colours and size tokens. QML reads the roles by name
// (Theme.primary, Theme.surface, ...) and the tokens likewise
// (Theme.fontBodyMedium, Theme.radiusExtraLarge, ...; listed above); a
// switch between light and dark blends the colours over 200 ms.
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
#define RUDOZU_TOKEN_PROPERTY(type, token, value) Q_PROPERTY(type token READ token CONSTANT FINAL)
    RUDOZU_SIZE_TOKENS(RUDOZU_TOKEN_PROPERTY)
#undef RUDOZU_TOKEN_PROPERTY
    Q_PROPERTY(QColor onShade READ onShade CONSTANT FINAL)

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

#define RUDOZU_TOKEN_GETTER(type, token, value)                                                    \
    [[nodiscard]] static constexpr type token()                                                    \
    {                                                                                              \
        return value;                                                                              \
    }
    RUDOZU_SIZE_TOKENS(RUDOZU_TOKEN_GETTER)
#undef RUDOZU_TOKEN_GETTER
    [[nodiscard]] static QColor onShade()
    {
        return QColor(Qt::white);
    }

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
