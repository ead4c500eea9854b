#include "ScreenTextCheck.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolButton>

namespace {

// Words that may stand in a Chinese text, and why.
const QList<QPair<QString, QString>>& allowedWords()
{
    static const QList<QPair<QString, QString>> words{
        {QStringLiteral("Lumadock"), QStringLiteral("the program's name")},
        {QStringLiteral("kg"), QStringLiteral("the unit of the carbon figures in the help")},
    };
    return words;
}

// The text as it reads, line breaks kept.
QString plainText(const QString& text)
{
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// A menu entry's text without its mnemonic and shortcut.
QString entryText(const QString& text)
{
    QString entry = text.section(QLatin1Char('\t'), 0, 0);
    return entry.remove(QRegularExpression(QStringLiteral("&(?=[^&])")));
}

// The widget's place: the object names from its window down to it, and its class.
QString where(QWidget* widget)
{
    QStringList names;
    for (QWidget* part = widget; part; part = part->isWindow() ? nullptr : part->parentWidget()) {
        const QString name = part->objectName();
        names.prepend(name.isEmpty() ? QString::fromLatin1(part->metaObject()->className()) : name);
    }
    return names.join(QLatin1Char('/')) + QStringLiteral(" (")
           + QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(')');
}

// Top-level windows that a desktop names in its task bar, window list or title bar; tool
// tips and menus carry no title.
bool showsTitle(QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    return type != Qt::ToolTip && type != Qt::Popup && type != Qt::SplashScreen;
}

QRect buttonTextRoom(QAbstractButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton*>(button))
        contents = QStyle::SE_RadioButtonContents;
    else if (auto* push = qobject_cast<QPushButton*>(button); push && push->isFlat())
        option.features |= QStyleOptionButton::Flat;
    QRect room = button->style()->subElementRect(contents, &option, button);
    if (contents == QStyle::SE_PushButtonContents && !button->icon().isNull())
        room.setLeft(room.left() + button->iconSize().width() + 4);
    return room;
}

QRect placeholderRoom(QLineEdit* edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->contentsRect();
    option.lineWidth = edit->hasFrame()
                           ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                           : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option,
                                                         edit);
    const QMargins margins = edit->textMargins();
    // The line edit keeps two pixels free on each side of its text.
    return contents.adjusted(margins.left() + 2, margins.top(), -margins.right() - 2,
                             -margins.bottom());
}

// The part of a widget that its parents and its window leave on view, in its coordinates.
QRect onView(QWidget* widget)
{
    QRect area = widget->rect();
    QPoint offset;
    for (QWidget* part = widget; !part->isWindow(); part = part->parentWidget()) {
        offset += part->pos();
        area &= part->parentWidget()->rect().translated(-offset);
    }
    return area;
}

// Whether one widget lies inside the other.
bool nested(QWidget* a, QWidget* b)
{
    return a->isAncestorOf(b) || b->isAncestorOf(a);
}

} // namespace

const QList<QPair<QString, QString>>& ScreenTextCheck::englishByDesign()
{
    static const QString watchError = QStringLiteral(
        "error tip of the screen-watching window, English in the design");
    static const QString meetingWarning = QStringLiteral(
        "warning box of a failed meeting operation, English in the design");
    static const QList<QPair<QString, QString>> texts{
        {QStringLiteral("ConfPwd Error"), watchError},
        {QStringLiteral("ServerReplyIllegal"), watchError},
        {QStringLiteral("ServerReplyInvalid"), watchError},
        {QStringLiteral("OpenConferenceError"), watchError},
        {QStringLiteral("Paas server connect error"),
         QStringLiteral("error tip of a lost meeting service, English in the design")},
        {QStringLiteral("ApplyShare failed"),
         QStringLiteral("error tip of a request to project that the controller refused, "
                        "English in the design")},
        {QStringLiteral("Conference current state is not In"),
         QStringLiteral("warning box of the share overlay, English in the design")},
        {QStringLiteral("LeaveConference Error"), meetingWarning},
        {QStringLiteral("EndConference Error"), meetingWarning},
        {QStringLiteral("MeetingError ControlError"), meetingWarning},
        {QStringLiteral("ModifyTerminalNameError"), meetingWarning},
        {QStringLiteral("MuteTerminalError"), meetingWarning},
        {QStringLiteral("TransferMasterError"), meetingWarning},
        {QStringLiteral("DropTerminalError"), meetingWarning},
        {QStringLiteral("Apply share Failed"), meetingWarning},
    };
    return texts;
}

QString ScreenTextCheck::readingFault(const QString& text)
{
    const QString plain = plainText(text).simplified();
    if (plain.isEmpty())
        return QString();
    for (const auto& designed : englishByDesign()) {
        if (plain == designed.first)
            return QString();
    }
    if (plain.contains(QRegularExpression(QStringLiteral("%\\d"))))
        return QStringLiteral("placeholder not filled");
    QString rest = plain;
    for (const auto& word : allowedWords())
        rest.remove(word.first);
    rest = rest.trimmed();
    static const QRegularExpression key(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (key.match(rest).hasMatch())
        return QStringLiteral("key or class name");
    static const QRegularExpression english(QStringLiteral("[A-Za-z]{2,}"));
    if (rest.contains(english))
        return QStringLiteral("English words");
    return QString();
}

void ScreenTextCheck::checkText(QWidget* widget, const QString& what, const QString& text,
                                QStringList& faults)
{
    const QString fault = readingFault(text);
    if (!fault.isEmpty())
        faults << QStringLiteral("%1, %2: %3: \"%4\"").arg(where(widget), what, fault, text);
}

void ScreenTextCheck::checkWidth(QWidget* widget, const QString& what, const QString& text,
                                 int available, QStringList& faults)
{
    const QFontMetrics metrics(widget->font());
    for (const QString& line : plainText(text).split(QLatin1Char('\n'))) {
        const int needed = metrics.horizontalAdvance(line);
        if (needed > available) {
            faults << QStringLiteral("%1, %2: %3 px wide in %4 px: \"%5\"")
                          .arg(where(widget), what)
                          .arg(needed)
                          .arg(available)
                          .arg(line);
        }
    }
}

void ScreenTextCheck::checkWidget(QWidget* widget, Language language, QStringList& faults,
                                  QList<TextPlace>& places)
{
    widget->ensurePolished();
    const auto read = [&](const QString& what, const QString& text) {
        if (language == Chinese)
            checkText(widget, what, text, faults);
    };
    const auto place = [&](const QString& what, const QString& text, Qt::Alignment alignment,
                           const QRect& room) {
        const QSize size = QFontMetrics(widget->font()).size(0, plainText(text));
        places << TextPlace{widget, what, text,
                            QStyle::alignedRect(widget->layoutDirection(), alignment, size, room),
                            room};
    };
    if (!widget->toolTip().isEmpty())
        read(QStringLiteral("tool tip"), widget->toolTip());
    if (widget->isWindow() && showsTitle(widget)) {
        // A warning box has the empty title of the design; desktops name it after the
        // program.
        if (widget->windowTitle().isEmpty() && !qobject_cast<QMessageBox*>(widget))
            faults << QStringLiteral("%1, window title: none").arg(where(widget));
        read(QStringLiteral("window title"), widget->windowTitle());
    }

    if (auto* label = qobject_cast<QLabel*>(widget)) {
        const QString text = label->text();
        if (text.isEmpty())
            return;
        read(QStringLiteral("text"), text);
        if (text.contains(QChar(0x2026)))
            faults << QStringLiteral("%1, text: elided: \"%2\"").arg(where(widget), text);
        const int margin = label->margin() + qMax(label->indent(), 0);
        const QRect room = label->contentsRect().adjusted(margin, label->margin(), -margin,
                                                          -label->margin());
        if (label->wordWrap()) {
            const QRect needed = QFontMetrics(label->font())
                                     .boundingRect(room, int(label->alignment()) | Qt::TextWordWrap,
                                                   plainText(text));
            if (needed.height() > room.height()) {
                faults << QStringLiteral("%1, text: %2 px high in %3 px: \"%4\"")
                              .arg(where(widget))
                              .arg(needed.height())
                              .arg(room.height())
                              .arg(text);
            }
            places << TextPlace{widget, QStringLiteral("text"), text, needed, room};
        } else {
            checkWidth(widget, QStringLiteral("text"), text, room.width(), faults);
            place(QStringLiteral("text"), text, label->alignment(), room);
        }
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        const auto* tool = qobject_cast<QToolButton*>(button);
        if (button->text().isEmpty()
            || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly
                && !tool->icon().isNull()))
            return;
        read(QStringLiteral("text"), button->text());
        const QRect room = buttonTextRoom(button);
        checkWidth(widget, QStringLiteral("text"), button->text(), room.width(), faults);
        const bool box = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
        place(QStringLiteral("text"), button->text(),
              box ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter, room);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        if (edit->placeholderText().isEmpty())
            return;
        read(QStringLiteral("placeholder"), edit->placeholderText());
        const QRect room = placeholderRoom(edit);
        checkWidth(widget, QStringLiteral("placeholder"), edit->placeholderText(), room.width(),
                   faults);
        place(QStringLiteral("placeholder"), edit->placeholderText(), edit->alignment(), room);
    } else if (auto* box = qobject_cast<QTextEdit*>(widget)) {
        read(QStringLiteral("placeholder"), box->placeholderText());
        if (box->isReadOnly())
            read(QStringLiteral("text"), box->toPlainText());
    } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && action->isVisible())
                read(QStringLiteral("menu entry"), entryText(action->text()));
        }
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
        for (int index = 0; index < tabs->count(); ++index)
            read(QStringLiteral("tab"), tabs->tabText(index));
    }
}

void ScreenTextCheck::checkPlaces(const QList<TextPlace>& places, QStringList& faults)
{
    // What of each text shows: the part of its widget's room that its parents leave on
    // view, in the window's coordinates.
    QList<QRect> shown;
    for (const TextPlace& text : places) {
        const QRect drawn = text.drawn & text.room;
        const QRect onScreen = drawn & onView(text.widget);
        if (onScreen != drawn) {
            faults << QStringLiteral("%1, %2: cut off by the widgets around it (%3 of %4 px "
                                     "wide, %5 of %6 px high on view): \"%7\"")
                          .arg(where(text.widget), text.what)
                          .arg(onScreen.width())
                          .arg(drawn.width())
                          .arg(onScreen.height())
                          .arg(drawn.height())
                          .arg(text.text);
        }
        QWidget* window = text.widget->window();
        shown << onScreen.translated(text.widget->mapTo(window, QPoint(0, 0)));
    }
    for (int first = 0; first < places.size(); ++first) {
        for (int second = first + 1; second < places.size(); ++second) {
            const TextPlace& a = places.at(first);
            const TextPlace& b = places.at(second);
            if (a.widget->window() != b.widget->window() || nested(a.widget, b.widget)
                || !shown.at(first).intersects(shown.at(second)))
                continue;
            faults << QStringLiteral("%1, %2: runs into %3: \"%4\" and \"%5\"")
                          .arg(where(a.widget), a.what, where(b.widget), a.text, b.text);
        }
    }
}

QStringList ScreenTextCheck::faultsIn(QWidget* window, Language language)
{
    QStringList faults;
    if (!window->isVisible())
        return faults;
    QList<TextPlace> places;
    checkWidget(window, language, faults, places);
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->isVisible() && child->window() == window)
            checkWidget(child, language, faults, places);
    }
    checkPlaces(places, faults);
    return faults;
}

QStringList ScreenTextCheck::faultsOnScreen(Language language)
{
    QStringList faults;
    for (QWidget* window : QApplication::topLevelWidgets())
        faults << faultsIn(window, language);
    return faults;
}
