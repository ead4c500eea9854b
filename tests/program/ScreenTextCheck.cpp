/*
 * Checks the texts that the program's visible windows show. checkWidget reads each widget's texts,
 * reports reading faults in Chinese runs, reports text that needs more width or height than the
 * room its style gives, and records a TextPlace for each text laid out in a room. checkPlaces then
 * compares those places with what the parents leave on view and with one another. faultsOnMonitor
 * goes further on an X11 desktop: it waits until a framebuffer read of the monitor matches the
 * window's own painting, then looks for ink on the edges of each text's visible part and where two
 * texts' ink touches. Its results for a window that has not changed are kept in a static table.
 */
#include "ScreenTextCheck.h"

#include "DesktopProbe.h"
#include "X11WindowFrame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHash>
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
#include <QtMath>
#include <QtTest>

#include <optional>

namespace {

// Words that may stand in a Chinese text, and why.
const QList<QPair<QString, QString>>& allowedWords()
{
    // readingFault removes the first word of each pair from a text before looking for English; the
    // second is only the reason.
    static const QList<QPair<QString, QString>> words{
        {QStringLiteral("Lumadock"), QStringLiteral("the program's name")},
        {QStringLiteral("kg"), QStringLiteral("the unit of the carbon figures in the help")},
    };
    return words;
}

// The text as it reads, line breaks kept.
QString plainText(const QString& text)
{
    // Qt::mightBeRichText only guesses; text it takes for rich text goes through the HTML parser,
    // so tags and entities are neither counted as words nor measured.
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// A menu entry's text without its mnemonic and shortcut.
QString entryText(const QString& text)
{
    // Everything from the first tab on is the shortcut. An & is dropped only when the next
    // character is not an &, so "&Open\tCtrl+O" gives "Open" and "Save && Quit" gives "Save &
    // Quit".
    QString entry = text.section(QLatin1Char('\t'), 0, 0);
    return entry.remove(QRegularExpression(QStringLiteral("&(?=[^&])")));
}

// The widget's place: the object names from its window down to it, and its class.
QString where(QWidget* widget)
{
    QStringList names;
    // The walk stops at the widget's own window, so the path never runs into a parent window;
    // parts without an object name show their class name instead.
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
    // Every other type, dialogs and plain windows among them, counts as titled.
    return type != Qt::ToolTip && type != Qt::Popup && type != Qt::SplashScreen;
}

QRect buttonTextRoom(QAbstractButton* button)
{
    // Builds the option the style paints the button with, so that subElementRect returns the same
    // contents rectangle the button draws into.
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
    // For a push button with an icon, the text room is taken to start past the icon's width and a
    // further 4 px; check boxes and radio buttons keep their contents rectangle unchanged.
    if (contents == QStyle::SE_PushButtonContents && !button->icon().isNull())
        room.setLeft(room.left() + button->iconSize().width() + 4);
    return room;
}

QRect placeholderRoom(QLineEdit* edit)
{
    // Mirrors the frame option a line edit paints with: the line width follows whether the edit
    // has a frame, so SE_LineEditContents gives the room the edit draws its placeholder in.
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
    // Each step adds the part's position to the offset and intersects the area with its parent's
    // rectangle moved into the widget's coordinates; the window's own rectangle is the last one
    // applied. A widget 60 px wide at x 10 in a parent 50 px wide gives offset 10, the parent's
    // rectangle spans x -10 to 39, and 40 px stay on view.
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
    // A widget's text and its ancestor's or descendant's lie over one another by design, so such
    // pairs are never compared.
    return a->isAncestorOf(b) || b->isAncestorOf(a);
}

// A part of a widget (its coordinates) in the monitor's pixels.
QRect onMonitor(QWidget* widget, const QRect& part)
{
    return deviceArea(QRect(widget->mapToGlobal(part.topLeft()), part.size()));
}

// The part of the monitor that windows stacked above a window cover, in its pixels; null
// when the server does not show the window.
std::optional<QRegion> coveredAbove(QWidget* window)
{
    // The list is taken as the stacking order from bottom to top: the entries after the window's
    // own are the windows above it. If the window is listed more than once, the last viewable
    // entry is used.
    const QList<X11WindowFrame::TopLevel> stack = X11WindowFrame::topLevels();
    int own = -1;
    for (int index = 0; index < stack.size(); ++index) {
        if (stack.at(index).client == window->winId() && stack.at(index).viewable)
            own = index;
    }
    // A window that is not listed, or not viewable, gives nullopt, which the callers read as not
    // shown by the server.
    if (own < 0)
        return std::nullopt;
    QRegion covered;
    for (int index = own + 1; index < stack.size(); ++index) {
        // Only viewable frames cover; their rectangles are joined into one region.
        if (stack.at(index).frameViewable)
            covered += X11WindowFrame::frameOf(stack.at(index).frame);
    }
    return covered;
}

// A window's painting of a part of it (its coordinates), in the monitor's pixels.
QImage painting(QWidget* window, const QRect& part)
{
    // grab renders the window itself rather than reading the screen; converting to ARGB32 lets
    // alike and inked read pixels and alpha from one format.
    return window->grab(part).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A window's painting of a part of it while a widget shows another text in place of its own.
template <class Widget>
QImage paintingWith(QWidget* window, Widget* widget, QString (Widget::*read)() const,
                    void (Widget::*write)(const QString&), const QString& instead,
                    const QRect& part)
{
    // The other text is in place only for the grab; the widget's own text is written back before
    // returning.
    const QString kept = (widget->*read)();
    (widget->*write)(instead);
    const QImage painted = painting(window, part);
    (widget->*write)(kept);
    return painted;
}

// A window's painting of a part of it with a widget's text left out: the ground the
// widget gives its text there. A button keeps blanks as wide as its text, so that what it
// draws round its text (an icon, a focus frame) stays where it was.
QImage groundOf(QWidget* window, QWidget* widget, const QString& what, const QRect& part)
{
    // A line edit loses its placeholder and a label its text. Any other widget, or a button's text
    // other than "text", is painted as it stands.
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return paintingWith(window, edit, &QLineEdit::placeholderText,
                            &QLineEdit::setPlaceholderText, QString(), part);
    if (auto* label = qobject_cast<QLabel*>(widget))
        return paintingWith(window, label, &QLabel::text, &QLabel::setText, QString(), part);
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button || what != QLatin1String("text"))
        return painting(window, part);
    const QFontMetrics metrics(button->font());
    // The number of blanks is the text's width divided by a blank's width, rounded down: a 60 px
    // text with 4 px blanks gets 15. qMax keeps a zero-width blank from dividing by zero.
    const QString blanks(metrics.horizontalAdvance(button->text())
                             / qMax(1, metrics.horizontalAdvance(QLatin1Char(' '))),
                         QLatin1Char(' '));
    return paintingWith(window, button, &QAbstractButton::text, &QAbstractButton::setText, blanks,
                        part);
}

// A text on the monitor, in the picture read from it: the part of its room on view, its
// laid-out text, and the window's painting without it, which tells its ink from its
// ground: a pixel further from the ground than half way to the text's colour.
struct ShownText
{
    // The part of the text's room on view, in the picture's pixels.
    QRect view;
    // Where the text is laid out, in the same pixels; it may run past view.
    QRect drawn;
    // Where the ground image lies in the picture; its size is the ground's own.
    QRect groundArea;
    QImage ground;
    // The colour the widget draws the text in.
    QRgb colour;

    // A pixel outside groundArea has no ground to compare with and never counts as ink. Inside, it
    // must differ from the ground by more than half the distance from the text colour to the
    // ground, and by at least 48: a text 200 from its ground needs more than 100, a pale text 60
    // from it still needs more than 48.
    bool inked(const QImage& picture, int x, int y) const
    {
        if (!groundArea.contains(x, y))
            return false;
        // Where the window lets the desktop through, the ground is not its own.
        const QRgb beneath = ground.pixel(x - groundArea.x(), y - groundArea.y());
        if (qAlpha(beneath) < 255)
            return false;
        return colourDistance(picture.pixel(x, y), beneath)
               > qMax(48, colourDistance(colour, beneath) / 2);
    }
    // Whether ink lies on a line of pixels.
    bool inkedAlong(const QImage& picture, const QPoint& from, const QPoint& to) const
    {
        // Scans every pixel from one corner to the other, both ends included; points outside
        // groundArea count as no ink, so lines along an image's edge can be scanned.
        for (int y = from.y(); y <= to.y(); ++y) {
            for (int x = from.x(); x <= to.x(); ++x) {
                if (inked(picture, x, y))
                    return true;
            }
        }
        return false;
    }
    // Whether its ink and another text's lie side by side or on one another in a part.
    bool meets(const ShownText& other, const QImage& picture, const QRect& part) const
    {
        // For each ink pixel of this text in the part, the 3x3 block around it is searched for the
        // other text's ink, so texts that touch only at a corner still meet.
        for (int y = part.top(); y <= part.bottom(); ++y) {
            for (int x = part.left(); x <= part.right(); ++x) {
                if (inked(picture, x, y)
                    && other.inkedAlong(picture, QPoint(x - 1, y - 1), QPoint(x + 1, y + 1)))
                    return true;
            }
        }
        return false;
    }
};

// The colour a widget draws its text in.
QColor textColour(QWidget* widget, const QString& what)
{
    // A placeholder uses the palette's PlaceholderText colour, every other text the widget's
    // foreground role.
    if (what == QLatin1String("placeholder"))
        return widget->palette().color(QPalette::PlaceholderText);
    return widget->palette().color(widget->foregroundRole());
}

// The share of the opaque pixels of parts of a window's own painting that a picture of the
// monitor shows alike (both in the monitor's pixels, from the same corner).
double alike(const QImage& painted, const QImage& shown, const QList<QRect>& parts)
{
    // Both images start at the same corner, so the part rectangles index both. Pixels the painting
    // leaves partly transparent are skipped, since the desktop shows through there; a colour
    // distance under 24 counts as alike. With no opaque pixel at all the share is 1.
    int opaque = 0;
    int same = 0;
    for (const QRect& part : parts) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            for (int x = part.left(); x <= part.right(); ++x) {
                const QRgb own = reinterpret_cast<const QRgb*>(painted.constScanLine(y))[x];
                if (qAlpha(own) < 255)
                    continue;
                ++opaque;
                same += colourDistance(own,
                                       reinterpret_cast<const QRgb*>(shown.constScanLine(y))[x])
                        < 24;
            }
        }
    }
    return opaque ? double(same) / opaque : 1;
}

} // namespace

const QList<QPair<QString, QString>>& ScreenTextCheck::englishByDesign()
{
    // Each text is paired with its reason. readingFault compares the whole simplified text with
    // these, so they pass only as the full text, never as words inside a longer one.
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
    // simplified turns line breaks and runs of whitespace into single spaces, so a text of several
    // lines is compared as one; an empty text has no fault.
    const QString plain = plainText(text).simplified();
    if (plain.isEmpty())
        return QString();
    for (const auto& designed : englishByDesign()) {
        if (plain == designed.first)
            return QString();
    }
    // An unfilled argument marker such as "%1" is reported before any check on the words.
    if (plain.contains(QRegularExpression(QStringLiteral("%\\d"))))
        return QStringLiteral("placeholder not filled");
    // Allowed words are removed wherever they appear, case-sensitively: "Lumadock 设置" leaves "设置",
    // which has no Latin letters and passes, and "Lumadock" alone leaves nothing and passes too.
    QString rest = plain;
    for (const auto& word : allowedWords())
        rest.remove(word.first);
    rest = rest.trimmed();
    // A single identifier-shaped token, such as "okButton", "tr_title" or "OK", is reported as a
    // key or class name; a space, as in "Open file", takes the text on to the next check.
    static const QRegularExpression key(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (key.match(rest).hasMatch())
        return QStringLiteral("key or class name");
    // Two Latin letters in a row count as English, so one stray letter such as the "A" in "第2步 A"
    // passes.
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
    // Each line is measured on its own and nothing is wrapped: in 100 px, a 120 px line gives "120
    // px wide in 100 px".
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
    // Polishing first lets the style set the font and palette that the measurements below use.
    widget->ensurePolished();
    // Only Chinese runs read the words; widths, heights and places are checked in either language.
    const auto read = [&](const QString& what, const QString& text) {
        if (language == Chinese)
            checkText(widget, what, text, faults);
    };
    const auto place = [&](const QString& what, const QString& text, Qt::Alignment alignment,
                           const QRect& room) {
        // Flags 0 give the height of all lines and the width of the widest; alignedRect puts that
        // box in the room by alignment and layout direction. An 80x20 text centred in a 100x30
        // room at the origin lands at (10,5,80,20).
        const QSize size = QFontMetrics(widget->font()).size(0, plainText(text));
        places << TextPlace{
            widget, what,
            text,   QStyle::alignedRect(widget->layoutDirection(), alignment, size, room),
            room,   false};
    };
    // Tool tips are read but never placed, since they show in a window of their own.
    if (!widget->toolTip().isEmpty())
        read(QStringLiteral("tool tip"), widget->toolTip());
    if (widget->isWindow() && showsTitle(widget)) {
        // A warning box has the empty title of the design; desktops name it after the
        // program.
        if (widget->windowTitle().isEmpty() && !qobject_cast<QMessageBox*>(widget))
            faults << QStringLiteral("%1, window title: none").arg(where(widget));
        read(QStringLiteral("window title"), widget->windowTitle());
    }

    // An empty label, such as one showing only a picture, is left alone; a label text containing
    // U+2026 counts as elided.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        const QString text = label->text();
        if (text.isEmpty())
            return;
        read(QStringLiteral("text"), text);
        if (text.contains(QChar(0x2026)))
            faults << QStringLiteral("%1, text: elided: \"%2\"").arg(where(widget), text);
        // The margin and the indent come off each side and the margin off top and bottom; a
        // negative indent counts as zero.
        const int margin = label->margin() + qMax(label->indent(), 0);
        const QRect room = label->contentsRect().adjusted(margin, label->margin(), -margin,
                                                          -label->margin());
        // A wrapped label's width is fixed by its room, so only its height can run over.
        // boundingRect wraps the text in the room and becomes the place, marked as wrapping so its
        // bottom edge is also checked on the monitor.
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
            places << TextPlace{widget, QStringLiteral("text"), text, needed, room, true};
        } else {
            checkWidth(widget, QStringLiteral("text"), text, room.width(), faults);
            place(QStringLiteral("text"), text, label->alignment(), room);
        }
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        const auto* tool = qobject_cast<QToolButton*>(button);
        // A button with no text, or a tool button showing only its icon and having one, shows no
        // text to check.
        if (button->text().isEmpty()
            || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly
                && !tool->icon().isNull()))
            return;
        read(QStringLiteral("text"), button->text());
        const QRect room = buttonTextRoom(button);
        checkWidth(widget, QStringLiteral("text"), button->text(), room.width(), faults);
        // Check boxes and radio buttons put their text at the left beside the indicator,
        // vertically centred; other buttons centre it.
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
        // Text edits are read but neither measured nor placed; their text is read only when it is
        // read-only.
        read(QStringLiteral("placeholder"), box->placeholderText());
        if (box->isReadOnly())
            read(QStringLiteral("text"), box->toPlainText());
    } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
        // Separators and hidden entries are skipped; each entry is read without its mnemonic and
        // shortcut.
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
        // The laid-out text is first clipped to its room, since running past the room is what
        // checkWidth reports; here only what the ancestors hide counts.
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
        // Moving each visible part into its window's coordinates lets texts in different widgets
        // of one window be compared.
        shown << onScreen.translated(text.widget->mapTo(window, QPoint(0, 0)));
    }
    // Every pair is compared once; texts in different windows or in nested widgets are skipped.
    // Visible parts that merely share an edge do not intersect, so only an overlap of at least one
    // pixel counts.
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

QList<ScreenTextCheck::TextPlace> ScreenTextCheck::placesIn(QWidget* window, Language language,
                                                            QStringList& faults)
{
    QList<TextPlace> places;
    checkWidget(window, language, faults, places);
    // findChildren returns all descendants; only visible ones belonging to this window are
    // checked, and widgets inside another window are left to that window's own pass.
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->isVisible() && child->window() == window)
            checkWidget(child, language, faults, places);
    }
    return places;
}

QStringList ScreenTextCheck::faultsIn(QWidget* window, Language language)
{
    QStringList faults;
    // A hidden window has no faults.
    if (!window->isVisible())
        return faults;
    checkPlaces(placesIn(window, language, faults), faults);
    return faults;
}

QStringList ScreenTextCheck::faultsOnScreen(Language language, Monitor monitor)
{
    QStringList faults;
    // topLevelWidgets also lists hidden windows; faultsIn and faultsOnMonitor skip them.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        faults << faultsIn(window, language);
        // The monitor is read only on the X11 platform.
        if (monitor == ReadTheMonitor && onDesktop())
            faults << faultsOnMonitor(window);
    }
    return faults;
}

bool ScreenTextCheck::onDesktop()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

QStringList ScreenTextCheck::faultsOnMonitor(QWidget* window)
{
    QStringList faults;
    if (!window->isVisible())
        return faults;
    // Without a framebuffer file there is nothing to read, so the window gets this one fault.
    if (XwdFramebuffer::path().isEmpty())
        return {where(window) + QStringLiteral(": no framebuffer names what the monitor shows")};
    QStringList ignored;
    // English skips the reading checks; the width faults collected here were already reported by
    // faultsIn and are dropped.
    const QList<TextPlace> places = placesIn(window, English, ignored);
    if (places.isEmpty())
        return faults;
    const QRect screen = X11WindowFrame::rootGeometry();

    // A window read before, with the same texts in the same places and the same windows
    // above it, shows as it did.
    static QHash<QString, QStringList> read;
    QString shownBefore;
    if (const std::optional<QRegion> covered = coveredAbove(window)) {
        QStringList parts{where(window)};
        const auto described = [](const QRect& area) {
            return QStringLiteral("%1,%2 %3x%4")
                .arg(area.x())
                .arg(area.y())
                .arg(area.width())
                .arg(area.height());
        };
        for (const QRect& over : *covered)
            parts << QStringLiteral("above ") + described(over);
        for (const TextPlace& place : places) {
            parts << QStringList{where(place.widget), place.what,
                                 described(
                                     onMonitor(place.widget, place.room & onView(place.widget))),
                                 place.text}
                         .join(QLatin1Char(' '));
        }
        shownBefore = parts.join(QLatin1Char('\n'));
        if (read.contains(shownBefore))
            return read.value(shownBefore);
    }
    QPoint corner;

    // Each text's part on view on the monitor, the part of the monitor that holds them, the
    // window's own painting there and the monitor, looked at until the server shows the
    // window where the window has it and the monitor shows those parts alike.
    QList<int> seen;
    QList<QRect> parts;
    QImage shown;
    double share = 0;
    bool onServer = false;
    // qWaitFor keeps processing events and calling the check until it returns true or
    // kShownOnScreenMs pass.
    const bool showsAsPainted = QTest::qWaitFor(
        [&] {
            // A window that goes by itself meanwhile (a tip's time ran out) is not read.
            if (!window->isVisible())
                return true;
            // Flushing to the server first makes the stacking and the framebuffer reflect what the
            // window last asked for.
            QGuiApplication::sync();
            const std::optional<QRegion> covered = coveredAbove(window);
            onServer = covered.has_value();
            if (!onServer)
                return false;
            seen.clear();
            parts.clear();
            QRect area;
            for (int index = 0; index < places.size(); ++index) {
                const TextPlace& place = places.at(index);
                // Each part is clipped to the screen; a part that a window above covers even in
                // part is skipped, since the monitor shows that window there.
                const QRect part = onMonitor(place.widget, place.room & onView(place.widget))
                                   & screen;
                if (part.isEmpty() || covered->intersects(part))
                    continue;
                seen << index;
                parts << part;
                area |= part;
            }
            // With no text left to compare the wait ends at once, and the checks below have
            // nothing to look at.
            if (seen.isEmpty())
                return true;
            // Parts move to the corner of the joined area, so they index both the painting and the
            // monitor picture.
            for (QRect& part : parts)
                part.translate(-area.topLeft());
            // The area is in monitor pixels; dividing by the scale gives the logical rectangle to
            // grab. At scale 2, an area at (200,100) of 400x60 becomes (100,50) of 200x30.
            const QRectF logical(QPointF(area.topLeft()) / desktopScale(),
                                 QSizeF(area.size()) / desktopScale());
            const QImage painted = window
                                       ->grab(
                                           QRect(window->mapFromGlobal(logical.topLeft().toPoint()),
                                                 logical.size().toSize()))
                                       .toImage()
                                       .convertToFormat(QImage::Format_ARGB32);
            shown = XwdFramebuffer::read(area);
            // Images of different sizes, for instance after rounding, count as 0 alike, and the
            // wait goes on.
            share = shown.size() == painted.size() ? alike(painted, shown, parts) : 0;
            corner = area.topLeft();
            // The window counts as shown once 99% of its opaque pixels in the parts are alike.
            return share >= 0.99;
        },
        kShownOnScreenMs);
    if (!window->isVisible())
        return faults;
    if (!onServer)
        return {where(window) + QStringLiteral(": the X server does not show the window")};
    // After the time runs out, the last share is reported: 0.874 shows as 87%.
    if (!showsAsPainted) {
        return {QStringLiteral("%1: the monitor does not show the window as it paints itself "
                               "(%2% of its texts' rooms alike)")
                    .arg(where(window))
                    .arg(int(share * 100))};
    }

    // Each text against the window's painting of its place without it.
    const qreal scale = desktopScale();
    QList<ShownText> texts;
    for (int at = 0; at < seen.size(); ++at) {
        const TextPlace& place = places.at(seen.at(at));
        const QRect part = parts.at(at);
        // The laid-out text, clipped to the screen, moves to the same corner as the parts.
        const QRect drawn = (onMonitor(place.widget, place.drawn) & screen).translated(-corner);
        // The ground reaches at least one pixel past the text's place on every side, ceil(scale)
        // pixels (2 at scale 1.5), so the edge lines and 3x3 blocks inked reads around it have
        // ground beneath them.
        const int margin = qCeil(scale);
        const QRect groundArea = (part | drawn).adjusted(-margin, -margin, margin, margin)
                                 & shown.rect();
        // The ground area goes back to logical coordinates for the grab, as above.
        const QRectF logical(QPointF(groundArea.topLeft() + corner) / scale,
                             QSizeF(groundArea.size()) / scale);
        const QImage ground = groundOf(
            window, place.widget, place.what,
            QRect(window->mapFromGlobal(logical.topLeft().toPoint()), logical.size().toSize()));
        // groundArea takes the grabbed image's size, so inked never reads past the ground.
        const ShownText text{part, drawn, QRect(groundArea.topLeft(), ground.size()), ground,
                             textColour(place.widget, place.what).rgb()};
        texts << text;
        const QString fault = QStringLiteral("%1, %2: on the monitor, %3: \"%4\"");
        // Ink on an edge the laid-out text runs past: the text goes on beyond what shows.
        QStringList edges;
        // An edge is looked at only when the laid-out text runs past it; ink along that edge means
        // the text goes on beyond what shows. Only wrapped texts have their bottom edge checked.
        if (drawn.left() < part.left() && text.inkedAlong(shown, part.topLeft(), part.bottomLeft()))
            edges << QStringLiteral("left");
        if (drawn.right() > part.right()
            && text.inkedAlong(shown, part.topRight(), part.bottomRight()))
            edges << QStringLiteral("right");
        if (place.wraps && drawn.bottom() > part.bottom()
            && text.inkedAlong(shown, part.bottomLeft(), part.bottomRight()))
            edges << QStringLiteral("bottom");
        if (!edges.isEmpty()) {
            faults << fault.arg(where(place.widget), place.what,
                                QStringLiteral("ink at the %1 edge of its %2x%3 px on view")
                                    .arg(edges.join(QStringLiteral(" and ")))
                                    .arg(part.width())
                                    .arg(part.height()),
                                place.text);
        }
        // The full laid-out size in monitor pixels against the part on view: a text needing 130x20
        // in 120x24 reports "laid out 130x20 px in 120x24 px on view".
        const QSize needed = onMonitor(place.widget, place.drawn).size();
        if (needed.width() > part.width() || (place.wraps && needed.height() > part.height())) {
            faults << fault.arg(where(place.widget), place.what,
                                QStringLiteral("laid out %1x%2 px in %3x%4 px on view")
                                    .arg(needed.width())
                                    .arg(needed.height())
                                    .arg(part.width())
                                    .arg(part.height()),
                                place.text);
        }
    }

    // Ink where two texts' laid-out places meet, in the part of the monitor either shows.
    for (int first = 0; first < texts.size(); ++first) {
        for (int second = first + 1; second < texts.size(); ++second) {
            const TextPlace& a = places.at(seen.at(first));
            const TextPlace& b = places.at(seen.at(second));
            const ShownText& one = texts.at(first);
            const ShownText& other = texts.at(second);
            // Each place grows by a pixel on every side, so texts that touch without overlapping
            // still meet; nested widgets are skipped as before.
            const QRect meeting = one.drawn.adjusted(-1, -1, 1, 1)
                                  & other.drawn.adjusted(-1, -1, 1, 1);
            if (nested(a.widget, b.widget) || meeting.isEmpty())
                continue;
            // Only pixels within either text's view are searched, so ink in parts that something
            // hides is not counted.
            if (one.meets(other, shown, meeting & (one.view | other.view))) {
                faults << QStringLiteral("%1, %2: on the monitor, its ink meets %3's: \"%4\" and "
                                         "\"%5\"")
                              .arg(where(a.widget), a.what, where(b.widget), a.text, b.text);
            }
        }
    }
    // Only windows the server showed have a key; their faults are stored under it for the next
    // call.
    if (!shownBefore.isEmpty())
        read.insert(shownBefore, faults);
    return faults;
}
