/*
 * Holds the two fixed colour schemes and serves each role as a blend between the colours a switch
 * started from and the scheme now in force. setDark() freezes the colours on screen into m_from,
 * flips m_dark and runs the animation, whose steps move m_progress and announce colorsChanged; QML
 * then reads the roles again through roleColor(). A theme made in C++ reaches QML by way of a
 * property on the engine: provide() stores it and create() picks it up, so provide() has to run
 * before the engine's QML first uses Theme.
 */
#include "materialtheme.h"

#include "appearance.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace {

// The initializers must keep the order of RUDOZU_COLOR_ROLES, which declares the fields. A role
// left out here would still compile but become 0, a fully transparent black.
constexpr MaterialScheme lightScheme {
    .dark = false,
    .primary = 0xFF465D91,
    .onPrimary = 0xFFFFFFFF,
    .primaryContainer = 0xFFD9E2FF,
    .onPrimaryContainer = 0xFF001944,
    .secondary = 0xFF575E71,
    .onSecondary = 0xFFFFFFFF,
    .secondaryContainer = 0xFFDBE2F9,
    .onSecondaryContainer = 0xFF141B2C,
    .tertiary = 0xFF725573,
    .onTertiary = 0xFFFFFFFF,
    .tertiaryContainer = 0xFFFCD7FB,
    .onTertiaryContainer = 0xFF2A132C,
    .error = 0xFFBA1A1A,
    .onError = 0xFFFFFFFF,
    .errorContainer = 0xFFFFDAD6,
    .onErrorContainer = 0xFF410002,
    .surface = 0xFFFAF8FF,
    .onSurface = 0xFF1A1B20,
    .surfaceContainerHighest = 0xFFE1E2EC,
    .onSurfaceVariant = 0xFF44464F,
    .outline = 0xFF757780,
    .outlineVariant = 0xFFC5C6D0,
    .shadow = 0xFF000000,
    .scrim = 0xFF000000,
    .inverseSurface = 0xFF2F3036,
    .onInverseSurface = 0xFFF1F0F7,
    .inversePrimary = 0xFFAFC6FF,
};

constexpr MaterialScheme darkScheme {
    .dark = true,
    .primary = 0xFFAFC6FF,
    .onPrimary = 0xFF132F60,
    .primaryContainer = 0xFF2D4678,
    .onPrimaryContainer = 0xFFD9E2FF,
    .secondary = 0xFFBFC6DC,
    .onSecondary = 0xFF293042,
    .secondaryContainer = 0xFF404759,
    .onSecondaryContainer = 0xFFDBE2F9,
    .tertiary = 0xFFDFBBDE,
    .onTertiary = 0xFF412743,
    .tertiaryContainer = 0xFF593E5A,
    .onTertiaryContainer = 0xFFFCD7FB,
    .error = 0xFFFFB4AB,
    .onError = 0xFF690005,
    .errorContainer = 0xFF93000A,
    .onErrorContainer = 0xFFFFDAD6,
    .surface = 0xFF121318,
    .onSurface = 0xFFE2E2E9,
    .surfaceContainerHighest = 0xFF44464F,
    .onSurfaceVariant = 0xFFC5C6D0,
    .outline = 0xFF8F9099,
    .outlineVariant = 0xFF44464F,
    .shadow = 0xFF000000,
    .scrim = 0xFF000000,
    .inverseSurface = 0xFFE2E2E9,
    .onInverseSurface = 0xFF2F3036,
    .inversePrimary = 0xFF465D91,
};

// The dynamic property of the QML engine that carries the shell's theme.
constexpr char providedThemeProperty[] = "rudozuTheme";

// The cast to int cuts towards zero, so half a step is added in the direction of travel to round
// to the nearest value. From 70 to 175 at 0.5: 52.5 + 0.5 = 53, giving 123. At t = 1 the result is
// exactly `to`.
int mix(int from, int to, double t)
{
    return from + int((to - from) * t + (to >= from ? 0.5 : -0.5));
}

} // namespace

const MaterialScheme &MaterialTheme::light()
{
    return lightScheme;
}

const MaterialScheme &MaterialTheme::dark()
{
    return darkScheme;
}

MaterialTheme::MaterialTheme(QObject *parent)
    : QObject(parent)
{
    m_transition.setDuration(transitionMs);
    m_transition.setStartValue(0.0);
    m_transition.setEndValue(1.0);
    // All roles share one notify signal, so each animation step makes every bound colour be read
    // again.
    connect(&m_transition, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toDouble();
        Q_EMIT colorsChanged();
    });
}

void MaterialTheme::provide(QQmlEngine &engine, MaterialTheme *theme)
{
    // Stored as a plain QObject pointer, the type create() asks for when it reads the property
    // back. The engine does not own the theme, so the caller must keep it alive as long as QML may
    // use it.
    engine.setProperty(providedThemeProperty, QVariant::fromValue<QObject *>(theme));
}

MaterialTheme *MaterialTheme::create(QQmlEngine *engine, QJSEngine *)
{
    auto *theme = engine
        ? qobject_cast<MaterialTheme *>(engine->property(providedThemeProperty).value<QObject *>())
        : nullptr;
    if (!theme)
        return new MaterialTheme(nullptr);
    // The engine would otherwise take ownership of what create() returns and delete the caller's
    // theme. The fallback theme above is left to the engine on purpose, as nobody else holds it.
    QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
    return theme;
}

void MaterialTheme::follow(Appearance *appearance)
{
    // The current choice is applied at once without a fade; only later changes are animated.
    setDark(appearance->prefersDark(), false);
    connect(appearance, &Appearance::prefersDarkChanged, this,
        [this, appearance] { setDark(appearance->prefersDark()); });
}

void MaterialTheme::setDark(bool dark, bool animated)
{
    if (dark == m_dark)
        return;
    // Start from the colours on screen, also halfway through a transition.
    MaterialScheme shown = m_dark ? darkScheme : lightScheme;
// This has to run before m_dark and m_progress change, because roleColor() reads both. Switching
// back halfway from light to dark, primary's red is at 123 between 70 and 175, so the new blend
// starts at 123 and does not jump to 175.
#define RUDOZU_SNAPSHOT_ROLE(role) shown.role = roleColor(&MaterialScheme::role).rgba();
    RUDOZU_COLOR_ROLES(RUDOZU_SNAPSHOT_ROLE)
#undef RUDOZU_SNAPSHOT_ROLE
    m_from = shown;
    m_dark = dark;
    m_transition.stop();
    // At 0.0 the colorsChanged below still yields the snapshot, so nothing jumps before the
    // animation starts; at 1.0 it yields the new scheme at once.
    m_progress = animated ? 0.0 : 1.0;
    Q_EMIT darkChanged();
    Q_EMIT colorsChanged();
    if (animated)
        m_transition.start();
}

QColor MaterialTheme::roleColor(QRgb MaterialScheme::*role) const
{
    const QRgb to = (m_dark ? darkScheme : lightScheme).*role;
    // Once settled, m_from is out of use and the scheme's value is returned unmixed.
    if (m_progress >= 1.0)
        return QColor::fromRgba(to);
    const QRgb from = m_from.*role;
    // Alpha is not blended: this constructor makes an opaque colour, which fits because the roles
    // of both schemes are opaque.
    return QColor(mix(qRed(from), qRed(to), m_progress), mix(qGreen(from), qGreen(to), m_progress),
        mix(qBlue(from), qBlue(to), m_progress));
}

QPalette MaterialTheme::palette(const MaterialScheme &scheme)
{
    const auto colour = [](QRgb rgb) { return QColor::fromRgba(rgb); };
    QPalette palette;
    // Active and Inactive get the same colour, so a window looks the same when it loses focus.
    // Disabled differs only for the three text roles, drawn at 38 % opacity; backgrounds and lines
    // keep their full colour.
    const auto set = [&palette](QPalette::ColorRole role, const QColor &active) {
        palette.setColor(QPalette::Active, role, active);
        palette.setColor(QPalette::Inactive, role, active);
        QColor disabled = active;
        if (role == QPalette::Text || role == QPalette::WindowText || role == QPalette::ButtonText)
            disabled.setAlphaF(0.38f);
        palette.setColor(QPalette::Disabled, role, disabled);
    };
    set(QPalette::Window, colour(scheme.surface));
    set(QPalette::WindowText, colour(scheme.onSurface));
    set(QPalette::Base, colour(scheme.surface));
    set(QPalette::AlternateBase, colour(scheme.surfaceContainerHighest));
    set(QPalette::Text, colour(scheme.onSurface));
    set(QPalette::PlaceholderText, colour(scheme.onSurfaceVariant));
    set(QPalette::Button, colour(scheme.surfaceContainerHighest));
    set(QPalette::ButtonText, colour(scheme.onSurface));
    set(QPalette::BrightText, colour(scheme.onPrimary));
    set(QPalette::Light, colour(scheme.surface));
    set(QPalette::Midlight, colour(scheme.surfaceContainerHighest));
    set(QPalette::Mid, colour(scheme.outlineVariant));
    set(QPalette::Dark, colour(scheme.outline));
    set(QPalette::Shadow, colour(scheme.shadow));
    set(QPalette::Highlight, colour(scheme.primary));
    set(QPalette::HighlightedText, colour(scheme.onSurface));
    set(QPalette::Link, colour(scheme.primary));
    set(QPalette::LinkVisited, colour(scheme.primary));
    set(QPalette::ToolTipBase, colour(scheme.inverseSurface));
    set(QPalette::ToolTipText, colour(scheme.onInverseSurface));
    return palette;
}
