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

int buttonTextRoom(QAbstractButton* button)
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
    int room = button->style()->subElementRect(contents, &option, button).width();
    if (contents == QStyle::SE_PushButtonContents && !button->icon().isNull())
        room -= button->iconSize().width() + 4;
    return room;
}

int placeholderRoom(QLineEdit* edit)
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
    return contents.width() - margins.left() - margins.right() - 4;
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

void ScreenTextCheck::checkWidget(QWidget* widget, QStringList& faults)
{
    widget->ensurePolished();
    if (!widget->toolTip().isEmpty())
        checkText(widget, QStringLiteral("tool tip"), widget->toolTip(), faults);
    if (widget->isWindow() && showsTitle(widget)) {
        // A warning box has the empty title of the design; desktops name it after the
        // program.
        if (widget->windowTitle().isEmpty() && !qobject_cast<QMessageBox*>(widget))
            faults << QStringLiteral("%1, window title: none").arg(where(widget));
        checkText(widget, QStringLiteral("window title"), widget->windowTitle(), faults);
    }

    if (auto* label = qobject_cast<QLabel*>(widget)) {
        const QString text = label->text();
        if (text.isEmpty())
            return;
        checkText(widget, QStringLiteral("text"), text, faults);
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
        } else {
            checkWidth(widget, QStringLiteral("text"), text, room.width(), faults);
        }
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        const auto* tool = qobject_cast<QToolButton*>(button);
        if (button->text().isEmpty()
            || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly
                && !tool->icon().isNull()))
            return;
        checkText(widget, QStringLiteral("text"), button->text(), faults);
        checkWidth(widget, QStringLiteral("text"), button->text(), buttonTextRoom(button), faults);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        if (edit->placeholderText().isEmpty())
            return;
        checkText(widget, QStringLiteral("placeholder"), edit->placeholderText(), faults);
        checkWidth(widget, QStringLiteral("placeholder"), edit->placeholderText(),
                   placeholderRoom(edit), faults);
    } else if (auto* box = qobject_cast<QTextEdit*>(widget)) {
        checkText(widget, QStringLiteral("placeholder"), box->placeholderText(), faults);
        if (box->isReadOnly())
            checkText(widget, QStringLiteral("text"), box->toPlainText(), faults);
    } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && action->isVisible())
                checkText(widget, QStringLiteral("menu entry"), entryText(action->text()), faults);
        }
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
        for (int index = 0; index < tabs->count(); ++index)
            checkText(widget, QStringLiteral("tab"), tabs->tabText(index), faults);
    }
}

QStringList ScreenTextCheck::faultsIn(QWidget* window)
{
    QStringList faults;
    if (!window->isVisible())
        return faults;
    checkWidget(window, faults);
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->isVisible() && child->window() == window)
            checkWidget(child, faults);
    }
    return faults;
}

QStringList ScreenTextCheck::faultsOnScreen()
{
    QStringList faults;
    for (QWidget* window : QApplication::topLevelWidgets())
        faults << faultsIn(window);
    return faults;
}
