#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>

#include <QtQml/qqmlregistration.h>

// Whether a modal popup (a dialog, a drawer over the screen) shows in a
// window, for the views to tell the rest of the program (Main.qml's
// `modalOpen`). It watches the window's popup layer, `Overlay.overlay` in
// QML: each item shown there belongs to its popup, whose `modal` property
// says whether it takes the window's input.
class ModalPopups : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(ModalPopups)
    Q_PROPERTY(QQuickItem *overlay READ overlay WRITE setOverlay NOTIFY overlayChanged FINAL)
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged FINAL)

public:
    explicit ModalPopups(QObject *parent = nullptr);

    [[nodiscard]] QQuickItem *overlay() const { return m_overlay; }
    void setOverlay(QQuickItem *overlay);
    [[nodiscard]] bool isOpen() const { return m_open; }

Q_SIGNALS:
    void overlayChanged();
    void openChanged();

private Q_SLOTS:
    // Looks at the layer's items again, following each new one.
    void update();

private:
    QPointer<QQuickItem> m_overlay;
    bool m_open = false;
};
