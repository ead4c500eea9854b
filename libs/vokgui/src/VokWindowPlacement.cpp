#include "VokWindowPlacement.h"

#include "VokLog.h"
#include "VokServerPlace.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

const char kPromptProperty[] = "vokPrompt";
// The fixed size a window was given by its own code, and the one it was fitted to.
const char kGivenSizeProperty[] = "vokGivenSize";
const char kFittedSizeProperty[] = "vokFittedSize";

// The start of a span of length within [low, low + room), or at low when it is longer.
int inside(int start, int length, int low, int room)
{
    if (length >= room)
        return low;
    return qBound(low, start, low + room - length);
}

QScreen* screenOf(const QRect& frame)
{
    if (QScreen* screen = QGuiApplication::screenAt(frame.center()))
        return screen;
    return QGuiApplication::primaryScreen();
}

bool isPlacedByOthers(const QWidget* window)
{
    switch (window->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop:
        return true;
    default:
        return window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    }
}

// The screen a window without a place of its own opens on: the active window's, else
// the primary one.
QScreen* screenOpenedOn(const QWidget* window)
{
    const QWidget* active = QApplication::activeWindow();
    if (active && active != window && active->isVisible())
        return screenOf(active->frameGeometry());
    return QGuiApplication::primaryScreen();
}

} // namespace

VokWindowPlacement::VokWindowPlacement(QObject* parent)
    : QObject(parent)
{
}

void VokWindowPlacement::install()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application
        || application->findChild<VokWindowPlacement*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    application->installEventFilter(new VokWindowPlacement(application));
}

void VokWindowPlacement::setPrompt(QWidget* window)
{
    window->setProperty(kPromptProperty, true);
}

bool VokWindowPlacement::isPrompt(const QWidget* window)
{
    return qobject_cast<const QDialog*>(window) || window->property(kPromptProperty).toBool();
}

QRect VokWindowPlacement::placed(const QRect& frame, const QRect& available, const QRect& screen)
{
    auto axis = [](int start, int length, int freeStart, int freeLength, int wholeStart,
                   int wholeLength) {
        if (length <= freeLength)
            return inside(start, length, freeStart, freeLength);
        return inside(start, length, wholeStart, wholeLength);
    };
    QRect result = frame;
    result.moveTo(axis(frame.x(), frame.width(), available.x(), available.width(), screen.x(),
                       screen.width()),
                  axis(frame.y(), frame.height(), available.y(), available.height(), screen.y(),
                       screen.height()));
    return result;
}

QSize VokWindowPlacement::fitted(const QSize& given, const QSize& least, const QSize& room)
{
    return given.boundedTo(room).expandedTo(least.boundedTo(given));
}

QWidget* VokWindowPlacement::widgetOf(const QWindow& handle)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowHandle() == &handle)
            return window;
    }
    return nullptr;
}

bool VokWindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    // Which windows the program shows and hides, and when: a window manager that falls
    // behind can be told a window is shown after it was hidden again.
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && !event->spontaneous()
        && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
        auto* window = static_cast<QWidget*>(watched);
        // The widget's own id can name a native window the toolkit replaced when the
        // widget's flags changed.
        const QWindow* handle = window->windowHandle();
        const WId id = handle && handle->handle() ? handle->winId() : window->internalWinId();
        Vok::logDebug(QStringLiteral("window %1 %2 0x%3")
                          .arg(event->type() == QEvent::Show ? QStringLiteral("shown")
                                                             : QStringLiteral("hidden"),
                               window->objectName(), QString::number(id, 16)));
    }
    // A window gets its show event just before the window system is asked to show it.
    if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        if (window->isWindow() && !isPlacedByOthers(window)) {
            place(window);
            // Mapped again, a window keeps its old place in the stack; a window manager
            // raises it, a bare server does not. Tool windows keep the order their owners
            // give them.
            if (window->windowType() != Qt::Tool)
                window->raise();
        }
    }
    // Once shown, the window manager has placed the window.
    if (event->type() == QEvent::Expose && watched->isWindowType()) {
        auto* handle = static_cast<QWindow*>(watched);
        QWidget* window = handle->isExposed() ? widgetOf(*handle) : nullptr;
        if (window && window->isWindow() && !isPlacedByOthers(window))
            takeServerPlace(window);
    }
    return false;
}

// A window manager can leave the toolkit believing a window shown again lies where it does
// not (at the screen's corner): the window takes the place the server has, so that what is
// placed from it, and a later move, start from the truth.
void VokWindowPlacement::takeServerPlace(QWidget* window)
{
    const std::optional<QPoint> server = VokServerPlace::clientTopLeft(*window->windowHandle());
    const QPoint believed = window->geometry().topLeft();
    if (server && *server != believed)
        window->move(window->pos() + *server - believed);
}

// A window of a fixed size larger than the screen's available area is made as much smaller
// as its layout lets it, so that its controls lie on the screen; on a larger screen it takes
// back the size its own code gave it. A size the window's code sets anew is the given one.
void VokWindowPlacement::fitToScreen(QWidget* window, const QRect& available)
{
    const QSize size = window->minimumSize();
    if (size != window->maximumSize() || !window->layout())
        return;
    QSize given = window->property(kGivenSizeProperty).toSize();
    if (!given.isValid() || size != window->property(kFittedSizeProperty).toSize())
        given = size;
    const QSize frameExtra = window->frameGeometry().size() - window->geometry().size();
    const QSize target = fitted(given, window->layout()->totalMinimumSize(),
                                available.size() - frameExtra);
    window->setProperty(kGivenSizeProperty, given);
    window->setProperty(kFittedSizeProperty, target);
    if (target != size)
        window->setFixedSize(target);
}

void VokWindowPlacement::place(QWidget* window)
{
    QRect frame = window->frameGeometry();
    const QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const bool centredOnParent = isPrompt(window) && parent && parent->isVisible();
    const bool centredOnScreen = !centredOnParent && !window->testAttribute(Qt::WA_Moved);
    if (centredOnParent)
        frame.moveCenter(parent->frameGeometry().center());
    else if (centredOnScreen)
        frame.moveCenter(screenOpenedOn(window)->availableGeometry().center());
    fitToScreen(window, screenOf(frame)->availableGeometry());
    if (frame.size() != window->frameGeometry().size()) {
        const QPoint centre = frame.center();
        frame.setSize(window->frameGeometry().size());
        if (centredOnParent || centredOnScreen)
            frame.moveCenter(centre);
    }
    const QScreen* screen = screenOf(frame);
    frame = placed(frame, screen->availableGeometry(), screen->geometry());
    if (frame.topLeft() != window->frameGeometry().topLeft()
        || !window->testAttribute(Qt::WA_Moved))
        window->move(frame.topLeft());
}
